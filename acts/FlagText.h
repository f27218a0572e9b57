#pragma once
// Sentences for the row flags of the conformity lists.

#include <QString>

namespace SotFun {

// "*" gives the declaration sentence; every other flag, the empty one included, the
// certification sentence.
QString GetStrFromFlag(const QString& pFlag);
// The same for the lists of the act of 30.01.2021, where the declaration flag is "***".
QString GetStrFromFlag_ArrPkm43_30012021(const QString& pFlag);

} // namespace SotFun
