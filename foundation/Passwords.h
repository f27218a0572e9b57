#pragma once
// The passwords of the data archive and of the dictionary database: constants of the build,
// kept here and nowhere else. The demonstration data set is built with the same values.

namespace Passwords {
// Password of the entries of "Data.001" (45 characters).
inline constexpr const char* UnZipHtml = "Kordo.Demo.Archive.Key/2026/Tashkent-Customs!";
// Password of the tables of the dictionary database.
inline constexpr const char* NsiGtk = "NsiGtk-Demo-2026";
} // namespace Passwords
