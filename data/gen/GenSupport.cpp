/*
 * Reads JSON input strictly, turns texts into C++ literals and writes generated files. The reading
 * helpers receive the path or place they work on and hand it to fail, which throws, so the first
 * fault unwinds to the caller with its place named. readObject builds on readBytes, and onlyKeys,
 * str, flag and pieces then check what the object holds. view and qlit share one escaping routine,
 * and writeIfChanged puts the finished text on disk.
 */
#include "GenSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include <stdexcept>

namespace gen {

void fail(const QString& where, const QString& what) {
    throw std::runtime_error((where + QStringLiteral(": ") + what).toStdString());
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("cannot be read"));
    // Checked before readAll, so an oversized file is refused without being loaded; exactly
    // 67108864 bytes still pass.
    if (f.size() > 64 * 1024 * 1024)
        fail(path, QStringLiteral("is too large"));
    return f.readAll();
}

QJsonObject readObject(const QString& path) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(readBytes(path), &err);
    if (err.error != QJsonParseError::NoError)
        fail(path,
             QStringLiteral("is not valid JSON at offset %1: %2").arg(err.offset).arg(err.errorString()));
    if (!doc.isObject())
        fail(path, QStringLiteral("is not a JSON object"));
    return doc.object();
}

// A misspelt optional key would otherwise look like an absent one and silently take its default.
void onlyKeys(const QString& where, const QJsonObject& o, const QStringList& allowed) {
    for (const QString& k : o.keys())
        if (!allowed.contains(k))
            fail(where, QStringLiteral("unknown key \"%1\"").arg(k));
}

// Only an absent key takes the default. A JSON null is a present value that is not a text and
// fails, while an empty text passes even when the key is required.
QString str(const QString& where, const QJsonObject& o, const QString& key, bool required,
            const QString& def) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined()) {
        if (required)
            fail(where, QStringLiteral("\"%1\" is missing").arg(key));
        return def;
    }
    if (!v.isString())
        fail(where, QStringLiteral("\"%1\" is not a text").arg(key));
    return v.toString();
}

bool flag(const QString& where, const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
        return false;
    if (!v.isBool())
        fail(where, QStringLiteral("\"%1\" is not true or false").arg(key));
    return v.toBool();
}

// An absent key and an empty list both give an empty text; ["ab", "cd"] gives "abcd", so a piece
// must carry its own spaces.
QString pieces(const QString& where, const QJsonValue& v, const QString& key) {
    if (v.isUndefined())
        return {};
    if (v.isString())
        return v.toString();
    if (!v.isArray())
        fail(where, QStringLiteral("\"%1\" is neither a text nor a list of texts").arg(key));
    QString out;
    for (const QJsonValue& p : v.toArray()) {
        if (!p.isString())
            fail(where, QStringLiteral("a piece of \"%1\" is not a text").arg(key));
        out += p.toString();
    }
    return out;
}

namespace {
// The body of a C++ string literal: printable ASCII as is, everything else escaped so that no
// escape can swallow the character after it.
QString escaped(const QString& s) {
    QString out;
    out.reserve(s.size() + 8);
    // Going by code point turns a surrogate pair into one value, which then gets a single
    // eight-digit escape.
    for (char32_t c : s.toUcs4()) {
        if (c == U'"' || c == U'\\') {
            out += u'\\';
            out += QChar(char16_t(c));
        } else if (c == U'?') {
            out += QStringLiteral("\\?"); // no trigraph can form
        } else if (c >= 0x20 && c < 0x7f) {
            out += QChar(char16_t(c));
        } else if (c < 0x20 || c == 0x7f) {
            // An octal escape ends after three digits, so the padding matters: a line feed
            // followed by 7 becomes \0127, read back as the same two characters.
            out += QStringLiteral("\\%1").arg(uint(c), 3, 8, QLatin1Char('0'));
        } else if (c <= 0xffff) {
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
        }
    }
    return out;
}
} // namespace

QString view(const QString& s) {
    // The length counts the UTF-16 units of the text itself, not of its escaped form: U+0416
    // counts 1 though its escape takes six characters.
    return QStringLiteral("{u\"%1\", %2}").arg(escaped(s)).arg(s.size());
}

QString qlit(const QString& s) {
    return QStringLiteral("QStringLiteral(\"%1\")").arg(escaped(s));
}

QString ident(const QString& qualified) {
    return QString(qualified).replace(u'.', u'_');
}

bool isIdentifier(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

bool isQualifiedName(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*\\.[A-Za-z][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Tests the form alone, not the calendar: 99.99.2020 matches.
bool isDate(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$"));
    return re.match(s).hasMatch();
}

void writeIfChanged(const QString& path, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return;
    // Closed before the replacement, because some platforms refuse to rename over an open file.
    old.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves the
    // old file whole. A folder that could not be made also shows up here, as a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0 || !f.commit())
        fail(path, QStringLiteral("cannot be written"));
}

} // namespace gen
