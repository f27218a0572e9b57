// Turns the act data files (tables and member descriptors, JSON in UTF-8) into C++ sources:
//   ActDataGen <tables dir> <members dir> <out header> <out source>
// Every text is copied character for character. The files are checked strictly: unknown keys,
// missing fields, malformed rows and tables holding more rows than the act names are errors.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& where, const QString& what) {
    throw std::runtime_error((where + QStringLiteral(": ") + what).toStdString());
}

// A C++ literal for QStringLiteral: printable ASCII as is, everything else escaped.
QString lit(const QString& s) {
    QString out = QStringLiteral("QStringLiteral(\"");
    for (char32_t c : s.toUcs4()) {
        if (c == U'"' || c == U'\\') {
            out += u'\\';
            out += QChar(char16_t(c));
        } else if (c >= 0x20 && c < 0x7f) {
            out += QChar(char16_t(c));
        } else if (c < 0x20 || c == 0x7f) {
            out += QStringLiteral("\\%1").arg(uint(c), 3, 8, QLatin1Char('0'));
        } else if (c <= 0xffff) {
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
        }
    }
    return out + QStringLiteral("\")");
}

QString ident(const QString& qualified) {
    return QString(qualified).replace(u'.', u'_');
}

QJsonObject readObject(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("cannot be read"));
    if (f.size() > 64 * 1024 * 1024)
        fail(path, QStringLiteral("is too large"));
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        fail(path, QStringLiteral("is not a JSON object: ") + err.errorString());
    return doc.object();
}

void onlyKeys(const QString& where, const QJsonObject& o, const QStringList& allowed) {
    for (const QString& k : o.keys())
        if (!allowed.contains(k))
            fail(where, QStringLiteral("unknown key \"%1\"").arg(k));
}

QString str(const QString& where, const QJsonObject& o, const QString& key, bool required = false,
            const QString& def = {}) {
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

// A text given as one string or as a list of pieces joined without separators.
QString pieces(const QString& where, const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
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

bool isDate(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$"));
    return re.match(s).hasMatch();
}

QString setOf(const QString& where, const QJsonObject& o, const QString& key, const QString& type,
              const QString& prefix) {
    const QJsonValue v = o.value(key);
    if (!v.isUndefined() && !v.isArray())
        fail(where, QStringLiteral("\"%1\" is not a list").arg(key));
    QStringList items;
    for (const QJsonValue& e : v.toArray()) {
        const QString name = e.toString();
        static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
        if (!e.isString() || !re.match(name).hasMatch() || !name.startsWith(prefix))
            fail(where, QStringLiteral("\"%1\" holds a bad enumerator").arg(key));
        items << QStringLiteral("CustType::") + name;
    }
    return QStringLiteral("CustType::%1{%2}").arg(type, items.join(QStringLiteral(", ")));
}

QString window(const QString& where, const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
        return QStringLiteral("{}");
    if (!v.isObject())
        fail(where, QStringLiteral("\"%1\" is not an object").arg(key));
    const QJsonObject w = v.toObject();
    onlyKeys(where + u'/' + key, w, {QStringLiteral("from"), QStringLiteral("before")});
    const QString from = str(where, w, QStringLiteral("from"));
    const QString before = str(where, w, QStringLiteral("before"));
    for (const QString& d : {from, before})
        if (!d.isEmpty() && !isDate(d))
            fail(where, QStringLiteral("\"%1\" holds a date not written dd.mm.yyyy").arg(key));
    return QStringLiteral("{%1, %2}").arg(lit(from), lit(before));
}

const QStringList kRecordTexts = {
    QStringLiteral("DocType"),      QStringLiteral("DocNo"),     QStringLiteral("DocDate"),
    QStringLiteral("DocTitle"),     QStringLiteral("MuNo"),      QStringLiteral("MuDate"),
    QStringLiteral("DocBaseType"),  QStringLiteral("DocBaseNo"), QStringLiteral("DocBaseDate"),
    QStringLiteral("DocBaseTitle"), QStringLiteral("DocRef"),    QStringLiteral("DocBaseRef"),
    QStringLiteral("G44DocName")};

QString record(const QString& where, const QJsonObject& r) {
    QStringList allowed = kRecordTexts;
    allowed << QStringLiteral("regimes") << QStringLiteral("effects") << QStringLiteral("payments")
            << QStringLiteral("kod_left_empty");
    onlyKeys(where, r, allowed);
    QStringList parts;
    parts << setOf(where, r, QStringLiteral("regimes"), QStringLiteral("TRegimTypeSet"), QStringLiteral("rt"))
          << setOf(where, r, QStringLiteral("effects"), QStringLiteral("TSpecialTypeSet"),
                   QStringLiteral("st"))
          << setOf(where, r, QStringLiteral("payments"), QStringLiteral("TPayNoSet"), QStringLiteral("Pay"));
    for (const QString& k : kRecordTexts)
        parts << lit(str(where, r, k));
    const QJsonValue e = r.value(QStringLiteral("kod_left_empty"));
    if (!e.isUndefined() && !e.isBool())
        fail(where, QStringLiteral("\"kod_left_empty\" is not true or false"));
    parts << (e.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    return QStringLiteral("acts::RecordConst{") + parts.join(QStringLiteral(",\n        ")) + u'}';
}

struct Table {
    QString name;
    QString kind;
    int named = 0;
    int held = 0;
};

QStringList sortedJson(const QString& dir) {
    QStringList files = QDir(dir).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (QString& f : files)
        f = QDir(dir).filePath(f);
    return files;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: ActDataGen <tables dir> <members dir> <out header> <out source>\n");
        return 2;
    }
    try {
        std::map<QString, Table> tables;
        QString arrays;
        for (const QString& path : sortedJson(args[1])) {
            const QJsonObject o = readObject(path);
            onlyKeys(path, o,
                     {QStringLiteral("table"), QStringLiteral("kind"), QStringLiteral("named_rows"),
                      QStringLiteral("note"), QStringLiteral("rows")});
            Table t;
            t.name = str(path, o, QStringLiteral("table"), true);
            static const QRegularExpression nameRe(
                QStringLiteral("^[A-Za-z][A-Za-z0-9_]*\\.[A-Za-z][A-Za-z0-9_]*$"));
            if (!nameRe.match(t.name).hasMatch())
                fail(path, QStringLiteral("the table name must be Module.Name"));
            if (tables.count(t.name))
                fail(path, QStringLiteral("the table %1 is given twice").arg(t.name));
            t.kind = str(path, o, QStringLiteral("kind"), true);
            if (t.kind != QLatin1String("dated") && t.kind != QLatin1String("flag") &&
                t.kind != QLatin1String("potrtov"))
                fail(path, QStringLiteral("kind must be dated, flag or potrtov"));
            if (!o.value(QStringLiteral("named_rows")).isDouble())
                fail(path, QStringLiteral("named_rows must be a number"));
            t.named = o.value(QStringLiteral("named_rows")).toInt();
            const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
            t.held = int(rows.size());
            if (t.held > t.named)
                fail(
                    path,
                    QStringLiteral("holds %1 rows, more than the %2 the act names").arg(t.held).arg(t.named));
            const QString id = ident(t.name);
            QStringList lines;
            int n = 0;
            for (const QJsonValue& rv : rows) {
                const QString where = path + QStringLiteral(" row %1").arg(++n);
                if (t.kind == QLatin1String("potrtov")) {
                    const QJsonObject r = rv.toObject();
                    onlyKeys(where, r,
                             {QStringLiteral("MinKod"), QStringLiteral("MaxKod"), QStringLiteral("SDate"),
                              QStringLiteral("EDate"), QStringLiteral("Rate"), QStringLiteral("IsProd"),
                              QStringLiteral("IsPackForSale"), QStringLiteral("IsSoftWare"),
                              QStringLiteral("IsSmallCar"), QStringLiteral("Prim")});
                    const auto b = [&](const char* k) {
                        const QJsonValue v = r.value(QLatin1String(k));
                        if (!v.isBool())
                            fail(where, QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(k)));
                        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
                    };
                    if (!r.value(QStringLiteral("Rate")).isDouble())
                        fail(where, QStringLiteral("\"Rate\" must be a number"));
                    lines << QStringLiteral("    {%1, %2, %3, %4, %5, %6, %7, %8, %9, %10}")
                                 .arg(lit(str(where, r, QStringLiteral("MinKod"), true)),
                                      lit(str(where, r, QStringLiteral("MaxKod"), true)),
                                      lit(str(where, r, QStringLiteral("SDate"), true)),
                                      lit(str(where, r, QStringLiteral("EDate"), true)),
                                      QString::number(r.value(QStringLiteral("Rate")).toDouble(), 'g', 17),
                                      b("IsProd"), b("IsPackForSale"), b("IsSoftWare"), b("IsSmallCar"))
                                 .arg(lit(str(where, r, QStringLiteral("Prim"), true)));
                    continue;
                }
                const QJsonArray r = rv.toArray();
                const int want = t.kind == QLatin1String("flag") ? 6 : 5;
                if (!rv.isArray() || r.size() != want)
                    fail(where, QStringLiteral("a row must be a list of %1 texts").arg(want));
                QStringList cells;
                for (const QJsonValue& c : r) {
                    if (!c.isString())
                        fail(where, QStringLiteral("every cell must be a text"));
                    cells << lit(c.toString());
                }
                lines << QStringLiteral("    {") + cells.join(QStringLiteral(", ")) + u'}';
            }
            const QString rowType =
                t.kind == QLatin1String("dated")  ? QStringLiteral("CustType::TDDMinMaxKodePrimRec")
                : t.kind == QLatin1String("flag") ? QStringLiteral("CustType::TDDMinMaxKodePrimFlagRec")
                                                  : QStringLiteral("CustType::TPotrTovRec");
            if (t.held > 0)
                arrays += QStringLiteral("const %1 rows_%2[] = {\n%3\n};\n")
                              .arg(rowType, id, lines.join(QStringLiteral(",\n")));
            tables[t.name] = t;
        }

        // The header: every table under its module and name.
        QString header =
            QStringLiteral("// Generated from data/acts by ActDataGen. Do not edit.\n#pragma once\n"
                           "#include \"foundation/CustType.h\"\n#include <span>\n\n");
        QString spans;
        QString infos;
        for (const auto& [name, t] : tables) {
            const QString module = name.section(u'.', 0, 0);
            const QString member = name.section(u'.', 1, 1);
            const QString rowType =
                t.kind == QLatin1String("dated")  ? QStringLiteral("CustType::TDDMinMaxKodePrimRec")
                : t.kind == QLatin1String("flag") ? QStringLiteral("CustType::TDDMinMaxKodePrimFlagRec")
                                                  : QStringLiteral("CustType::TPotrTovRec");
            header += QStringLiteral("namespace %1 { extern const std::span<const %2> %3; }\n")
                          .arg(module, rowType, member);
            spans +=
                QStringLiteral("namespace %1 { const std::span<const %2> %3%4; }\n")
                    .arg(module, rowType, member,
                         t.held > 0 ? QStringLiteral("{rows_%1}").arg(ident(name)) : QStringLiteral("{}"));
            const QString kind = t.kind == QLatin1String("dated")  ? QStringLiteral("Dated")
                                 : t.kind == QLatin1String("flag") ? QStringLiteral("Flag")
                                                                   : QStringLiteral("PotrTov");
            infos += QStringLiteral("        {%1, %2, acts::TableKind::%3, %4, %5, %6},\n")
                         .arg(lit(name), QString::number(t.named), kind,
                              kind == QLatin1String("Dated")
                                  ? name.section(u'.', 0, 0) + QStringLiteral("::") + member
                                  : QStringLiteral("{}"),
                              kind == QLatin1String("Flag")
                                  ? name.section(u'.', 0, 0) + QStringLiteral("::") + member
                                  : QStringLiteral("{}"),
                              kind == QLatin1String("PotrTov")
                                  ? name.section(u'.', 0, 0) + QStringLiteral("::") + member
                                  : QStringLiteral("{}"));
        }

        // The member descriptors.
        QString variants;
        QString members;
        std::set<QString> builders;
        int variantBlock = 0;
        for (const QString& path : sortedJson(args[2])) {
            const QJsonObject o = readObject(path);
            onlyKeys(path, o, {QStringLiteral("note"), QStringLiteral("members")});
            int n = 0;
            for (const QJsonValue& mv : o.value(QStringLiteral("members")).toArray()) {
                const QJsonObject m = mv.toObject();
                const QString where = path + QStringLiteral(" member %1").arg(++n);
                onlyKeys(where, m,
                         {QStringLiteral("builder"), QStringLiteral("check"), QStringLiteral("table"),
                          QStringLiteral("matcher"), QStringLiteral("check_window"),
                          QStringLiteral("builder_window"), QStringLiteral("lead_in"),
                          QStringLiteral("closing"), QStringLiteral("text"), QStringLiteral("record"),
                          QStringLiteral("variants"), QStringLiteral("note")});
                const QString builder = str(where, m, QStringLiteral("builder"), true);
                if (!builders.insert(builder).second)
                    fail(where, QStringLiteral("the builder %1 is described twice").arg(builder));
                const QString matcher = str(where, m, QStringLiteral("matcher"), true);
                static const std::map<QString, QString> kinds = {
                    {QStringLiteral("fallback"), QStringLiteral("Fallback")},
                    {QStringLiteral("exact"), QStringLiteral("Exact")},
                    {QStringLiteral("flag"), QStringLiteral("Flag")},
                    {QStringLiteral("own"), QStringLiteral("Own")}};
                if (!kinds.count(matcher))
                    fail(where, QStringLiteral("matcher must be fallback, exact, flag or own"));
                const QString table = str(where, m, QStringLiteral("table"));
                if (!table.isEmpty()) {
                    const auto it = tables.find(table);
                    if (it == tables.end())
                        fail(where, QStringLiteral("the table %1 has no data file").arg(table));
                    const bool wantFlag = matcher == QLatin1String("flag");
                    if (matcher != QLatin1String("own") &&
                        (it->second.kind == QLatin1String("flag")) != wantFlag)
                        fail(where, QStringLiteral("the matcher does not fit the table's kind"));
                } else if (matcher != QLatin1String("own")) {
                    fail(where, QStringLiteral("a table matcher needs a table"));
                }
                QString variantSpan = QStringLiteral("{}");
                const QJsonArray vs = m.value(QStringLiteral("variants")).toArray();
                if (!vs.isEmpty()) {
                    QStringList vlines;
                    for (const QJsonValue& vv : vs) {
                        const QJsonObject v = vv.toObject();
                        onlyKeys(where + QStringLiteral(" variant"), v,
                                 {QStringLiteral("window"), QStringLiteral("record"),
                                  QStringLiteral("payments"), QStringLiteral("text_after")});
                        const bool hasRecord = v.contains(QStringLiteral("record"));
                        const bool hasPay = v.contains(QStringLiteral("payments"));
                        vlines << QStringLiteral("    acts::RecordVariant{%1, %2, %3, %4, %5, %6}")
                                      .arg(window(where, v, QStringLiteral("window")),
                                           hasRecord ? QStringLiteral("true") : QStringLiteral("false"),
                                           hasRecord ? record(where + QStringLiteral(" variant record"),
                                                              v.value(QStringLiteral("record")).toObject())
                                                     : QStringLiteral("acts::RecordConst{}"),
                                           hasPay ? QStringLiteral("true") : QStringLiteral("false"),
                                           setOf(where, v, QStringLiteral("payments"),
                                                 QStringLiteral("TPayNoSet"), QStringLiteral("Pay")),
                                           lit(pieces(where, v, QStringLiteral("text_after"))));
                    }
                    variants += QStringLiteral("const acts::RecordVariant variants_%1[] = {\n%2\n};\n")
                                    .arg(variantBlock)
                                    .arg(vlines.join(QStringLiteral(",\n")));
                    variantSpan = QStringLiteral("variants_%1").arg(variantBlock++);
                }
                if (!m.value(QStringLiteral("record")).isObject())
                    fail(where, QStringLiteral("\"record\" is missing"));
                members +=
                    QStringLiteral("    acts::MemberDescriptor{%1, %2, %3, acts::MatcherKind::%4, %5, %6, "
                                   "%7, %8, %9,\n        %10,\n        %11},\n")
                        .arg(lit(builder), lit(str(where, m, QStringLiteral("check"), true)), lit(table),
                             kinds.at(matcher), window(where, m, QStringLiteral("check_window")),
                             window(where, m, QStringLiteral("builder_window")),
                             lit(str(where, m, QStringLiteral("lead_in"), false, QStringLiteral("Товар "))),
                             lit(str(where, m, QStringLiteral("closing"), false, QStringLiteral("]"))),
                             lit(pieces(where, m, QStringLiteral("text"))))
                        .arg(record(where + QStringLiteral(" record"),
                                    m.value(QStringLiteral("record")).toObject()),
                             variantSpan);
            }
        }

        QString source =
            QStringLiteral("// Generated from data/acts by ActDataGen. Do not edit.\n"
                           "#include \"acts/ActData.h\"\n#include \"acts/ActTables.h\"\n\nnamespace {\n") +
            arrays + variants + QStringLiteral("} // namespace\n\n") + spans +
            QStringLiteral("\nnamespace acts {\n\nstd::span<const TableInfo> AllTables()\n{\n"
                           "    static const TableInfo tables[] = {\n") +
            infos +
            QStringLiteral("        {QString(), 0, TableKind::Dated, {}, {}, {}}};\n"
                           "    return std::span<const TableInfo>(tables, std::size(tables) - 1);\n}\n\n"
                           "std::span<const MemberDescriptor> AllMembers()\n{\n"
                           "    static const MemberDescriptor members[] = {\n") +
            members +
            QStringLiteral(
                "        MemberDescriptor{}};\n"
                "    return std::span<const MemberDescriptor>(members, std::size(members) - 1);\n}\n\n"
                "} // namespace acts\n");

        const auto write = [](const QString& path, const QString& text) {
            QFile old(path);
            if (old.open(QIODevice::ReadOnly) && old.readAll() == text.toUtf8())
                return; // unchanged: keep the time stamp
            QSaveFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
                fail(path, QStringLiteral("cannot be written"));
        };
        QDir().mkpath(QFileInfo(args[3]).absolutePath());
        QDir().mkpath(QFileInfo(args[4]).absolutePath());
        write(args[3], header);
        write(args[4], source);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ActDataGen: %s\n", e.what());
        return 1;
    }
    return 0;
}
