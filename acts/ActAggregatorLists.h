#pragma once
// The builders of each block of the aggregator, in call order.

#include <array>

namespace acts {

extern const std::array<const char*, 283> kImportMain;
extern const std::array<const char*, 7> kImportMayBe;
extern const std::array<const char*, 4> kImportInterest;
extern const std::array<const char*, 117> kExportMain;
extern const std::array<const char*, 6> kExportInterest;
extern const std::array<const char*, 12> kTransit;

} // namespace acts
