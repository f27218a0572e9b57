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
// Replaces target with a copy of source: the copy is written to a temporary file beside target
// and renamed over it, so target holds either its old content or the whole copy, never a part.
// The copy gets the source's permissions. False, with the reason in *error, when target was
// left as it was.
bool CopyFileOver(const QString& source, const QString& target, QString* error = nullptr);
// Creates path with the bytes: they are written to a temporary file beside path, which then
// takes the name only when no file of that name exists, so path never holds a part of them and
// an existing file is never replaced. False, with the reason in *error, when nothing was made.
bool WriteNewFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Deletes the entries of one folder that match the shell wildcard mask (letter case ignored),
// hidden ones included; folders are never deleted. The folder may end with "/" or "\".
// Returns how many were deleted. The process's current folder is not changed.
int DeleteFilesByMask(const QString& folder, const QString& mask);

} // namespace ptFileFun
