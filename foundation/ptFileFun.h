#pragma once
// File routines: names, one-shot text files, temporary names and clean-up by mask.

#include <QString>

namespace ptFileFun {

// The part of the path before its first "."; without any ".", the file-name part of the path.
QString GetFileNameWOExternal(const QString& path);
// Writes s as Windows-1251 bytes to the file, replacing it; returns the number of bytes
// written, 0 for an empty s (the file is then left alone) or any input-output failure.
int StringToFile(const QString& s, const QString& fileName);
// A random integer 0..99998 as decimal text.
QString GetRandomFileName();
// Deletes the entries of one folder that match the shell wildcard mask (letter case ignored),
// hidden ones included; folders are never deleted. The folder may end with "/" or "\".
// Returns how many were deleted. The process's current folder is not changed.
int DeleteFilesByMask(const QString& folder, const QString& mask);

} // namespace ptFileFun
