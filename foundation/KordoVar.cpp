/*
 * Defines the shared row numbers, each starting at 0; a new one also needs its line in
 * ResetForTests.
 */
#include "foundation/KordoVar.h"

namespace KordoVar {

int TNVED2017StartNo = 0;
int TNVED2017EndNo = 0;
int TNVED2022StartNo = 0;
int TNVED2022EndNo = 0;
int TNVED2025StartNo = 0;
int TNVED2025EndNo = 0;
int MyFolderNo = 0;

void ResetForTests() {
    TNVED2017StartNo = 0;
    TNVED2017EndNo = 0;
    TNVED2022StartNo = 0;
    TNVED2022EndNo = 0;
    TNVED2025StartNo = 0;
    TNVED2025EndNo = 0;
    MyFolderNo = 0;
}

} // namespace KordoVar
