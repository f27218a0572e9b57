#pragma once
// Shared pieces of the build-time generators: failing with the file named, strict JSON reading,
// C++ literals for texts, and writing a file only when its text changed.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace gen {

// Stops the generator: the message names where the fault is.
[[noreturn]] void fail(const QString& where, const QString& what);

// The whole file as bytes; fails when it is missing or larger than 64 MiB.
QByteArray readBytes(const QString& path);
QJsonObject readObject(const QString& path);

void onlyKeys(const QString& where, const QJsonObject& o, const QStringList& allowed);
QString str(const QString& where, const QJsonObject& o, const QString& key, bool required = false,
            const QString& def = {});
bool flag(const QString& where, const QJsonObject& o, const QString& key);
// A text given as one string or as a list of pieces joined without separators.
QString pieces(const QString& where, const QJsonValue& v, const QString& key);

// A UTF-16 literal with its length, for a constant QStringView: {u"...", n}.
QString view(const QString& s);
// A QStringLiteral for a run-time QString.
QString qlit(const QString& s);
// An identifier made from a qualified name: "ArrImp.ArrX" -> "ArrImp_ArrX".
QString ident(const QString& qualified);
bool isIdentifier(const QString& s);
bool isQualifiedName(const QString& s);
bool isDate(const QString& s); // dd.mm.yyyy

// Writes text to path unless the file already holds it (keeps the time stamp, so nothing rebuilds).
void writeIfChanged(const QString& path, const QString& text);

} // namespace gen
