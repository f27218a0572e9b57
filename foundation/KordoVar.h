#pragma once
// Holder-list rows that bound the sections of the document tree, read from "Stv.slf".

namespace KordoVar {

extern int TNVED2017StartNo;
extern int TNVED2017EndNo;
extern int TNVED2022StartNo;
extern int TNVED2022EndNo;
extern int TNVED2025StartNo;
extern int TNVED2025EndNo;
// The row of the personal folder.
extern int MyFolderNo;

// Puts every global of this unit back to its start value.
void ResetForTests();

} // namespace KordoVar
