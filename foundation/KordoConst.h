#pragma once
// Fixed values of the holder list and its index lists.

#include <QString>

namespace KordoConst {

// Separator of the fields of a holder line.
inline const QString Razdelitel = QStringLiteral("|");
// A well-formed holder line has this many separators before its text.
inline constexpr int RazdelitelCount = 6;
// Ordinal numbers of the separators that end the first four fields.
inline constexpr int LevelRazdNo = 1;
inline constexpr int KindRazdNo = 2;
inline constexpr int FileRazdNo = 3;
inline constexpr int KodTNVEDRazdNo = 4;

// Names of the section bounds in "Stv.slf".
inline const QString StartTNVED2017NodeID = QStringLiteral("5");
inline const QString EndTNVED2017NodeID = QStringLiteral("6");
inline const QString StartTNVED2022NodeID = QStringLiteral("7");
inline const QString EndTNVED2022NodeID = QStringLiteral("8");
inline const QString StartTNVED2025NodeID = QStringLiteral("9");
inline const QString EndTNVED2025NodeID = QStringLiteral("10");
inline const QString MyFolderID = QStringLiteral("900");

// End line of the holder list: it and every line after it are dropped after loading.
inline const QString TerminatedString = QStringLiteral("1000|1000|1000|1000|1000|1000|1000");

} // namespace KordoConst
