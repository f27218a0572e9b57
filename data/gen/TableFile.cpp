/*
 * Reads one table file, JSON or quoted TSV, into typed rows and checks it against its kind.
 * readTable picks the format by file ending; both paths pass their heading through checkHeader,
 * which sets the kind, and only then read rows, because the cells are parsed by the kind's field
 * list. Cells come from jsonCell or textCell, always in field order, and both formats meet again
 * in addRow and addLeftOut, which hold the shared rules. The row totals are compared with the
 * named count at the very end. Any fault throws with the file and, where known, the row or line.
 */
#include "TableFile.h"

#include "GenSupport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace gen {

namespace {

const QStringList kTableKeys = {QStringLiteral("table"), QStringLiteral("kind"), QStringLiteral("named_rows"),
                                QStringLiteral("note"),  QStringLiteral("rows"), QStringLiteral("left_out")};

// Both formats come through here, so the rule that texts are not blank and counts are positive is
// kept in one place.
void addLeftOut(TableFile& t, const QString& where, LeftOut l) {
    if (l.rows.trimmed().isEmpty() || l.missing.trimmed().isEmpty())
        fail(where, QStringLiteral("a row left out names its rows and what is missing"));
    if (l.count < 1)
        fail(where, QStringLiteral("a row left out counts one row or more"));
    t.leftOut.push_back(std::move(l));
}

void readJsonLeftOut(TableFile& t, const QJsonValue& v) {
    if (v.isUndefined())
        return;
    if (!v.isArray())
        fail(t.path, QStringLiteral("\"left_out\" must be a list"));
    int n = 0;
    for (const QJsonValue& e : v.toArray()) {
        const QString where = t.path + QStringLiteral(" left_out %1").arg(++n);
        if (!e.isObject())
            fail(where, QStringLiteral("each entry is {\"rows\": ..., \"missing\": ..., \"count\": n}"));
        const QJsonObject o = e.toObject();
        onlyKeys(where, o, {QStringLiteral("rows"), QStringLiteral("missing"), QStringLiteral("count")});
        LeftOut l;
        l.rows = str(where, o, QStringLiteral("rows"), true);
        l.missing = str(where, o, QStringLiteral("missing"), true);
        // Without a count the entry keeps the default of LeftOut, one row.
        if (o.contains(QStringLiteral("count"))) {
            const QJsonValue c = o.value(QStringLiteral("count"));
            // JSON numbers arrive as doubles, so a fraction such as 1.5 is caught by comparing
            // with its floor. The upper bound keeps the conversion to int in range; zero and
            // negative counts are refused later by addLeftOut.
            if (!c.isDouble() || c.toDouble() != std::floor(c.toDouble()) || c.toDouble() > 1e6)
                fail(where, QStringLiteral("count must be a whole number"));
            l.count = int(c.toDouble());
        }
        addLeftOut(t, where, std::move(l));
    }
}

// Takes the named count as text because the TSV heading supplies text; the JSON path formats its
// number to match.
void checkHeader(TableFile& t, const Schema& schema, const QString& kind, const QString& named) {
    if (!isQualifiedName(t.name))
        fail(t.path, QStringLiteral("the table name must be Module.Name"));
    const QFileInfo fi(t.path);
    // The file is named after its table, with or without the module: "ArrImp.ArrX.json" or "ArrX.json".
    const QString base = fi.completeBaseName();
    // For the table ArrImp.ArrX, section gives "ArrX", the part after the first dot.
    // completeBaseName drops only the last ending, so "ArrImp.ArrX.json" is compared as
    // "ArrImp.ArrX".
    if (base != t.name && base != t.name.section(QLatin1Char('.'), 1))
        fail(t.path, QStringLiteral("the file must be named after its table, %1").arg(t.name));
    // Points into the schema, which must therefore outlive the TableFile.
    t.kind = schema.find(kind);
    if (!t.kind)
        fail(t.path, QStringLiteral("kind must be one of %1").arg(schema.names().join(QStringLiteral(", "))));
    bool ok = false;
    t.named = named.toInt(&ok);
    if (!ok || t.named < 0)
        fail(t.path, QStringLiteral("named_rows must be a whole number"));
}

// Fills the one Cell member that belongs to the field's type and leaves the others at their
// defaults. Nothing is converted: the text "5" in a number field fails.
Cell jsonCell(const QString& where, const Field& f, const QJsonValue& v) {
    Cell c;
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Code:
    case FieldType::Note:
    case FieldType::Date:
        // These four types are stored alike, and only being a text is tested; an empty text or the
        // form of a date is not judged here.
        if (!v.isString())
            fail(where, QStringLiteral("%1 must be a text").arg(f.name));
        c.text = v.toString();
        break;
    case FieldType::Number:
        if (!v.isDouble())
            fail(where, QStringLiteral("%1 must be a number").arg(f.name));
        c.number = v.toDouble();
        break;
    case FieldType::Int:
        // The limit of 2e9 lies just below the largest 32-bit int, 2147483647, so a value that
        // passes also fits an int.
        if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()) || std::abs(v.toDouble()) > 2e9)
            fail(where, QStringLiteral("%1 must be a whole number").arg(f.name));
        c.integer = qint64(v.toDouble());
        break;
    case FieldType::Bool:
        if (!v.isBool())
            fail(where, QStringLiteral("%1 must be true or false").arg(f.name));
        c.boolean = v.toBool();
        break;
    }
    return c;
}

// The TSV counterpart of jsonCell: each cell is a text and has to be parsed by the type of its
// field. A failed parse is noted in ok and reported once, after the switch.
Cell textCell(const QString& where, const Field& f, const QString& s) {
    Cell c;
    bool ok = true;
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Code:
    case FieldType::Note:
    case FieldType::Date:
        c.text = s;
        break;
    case FieldType::Number:
        // A decimal comma is accepted: "12,5" becomes 12.5. Thousands separators are not:
        // "1,234.5" turns into "1.234.5" and fails.
        c.number = QString(s).replace(u',', u'.').toDouble(&ok);
        ok = ok && !s.isEmpty() && std::isfinite(c.number);
        break;
    case FieldType::Int:
        c.integer = s.toInt(&ok);
        break;
    case FieldType::Bool:
        ok = s == QLatin1String("true") || s == QLatin1String("false") || s == QLatin1String("1") ||
             s == QLatin1String("0");
        c.boolean = s == QLatin1String("true") || s == QLatin1String("1");
        break;
    }
    if (!ok)
        fail(where, QStringLiteral("%1 holds \"%2\", which is not a %3")
                        .arg(f.name, s,
                             f.type == FieldType::Bool  ? QStringLiteral("truth value")
                             : f.type == FieldType::Int ? QStringLiteral("whole number")
                                                        : QStringLiteral("number")));
    return c;
}

// Rows arrive with their cells already in field order, which is what lets the note indexes of the
// kind address them directly.
void addRow(TableFile& t, const QString& where, std::vector<Cell> row, bool noteUnknown) {
    if (noteUnknown) {
        if (t.kind->noteFields.empty())
            fail(where, QStringLiteral("note_unknown on a kind without a note"));
        // The note that is not known stays empty; a kind with several notes may know the others.
        const bool anEmptyNote = std::any_of(t.kind->noteFields.begin(), t.kind->noteFields.end(),
                                             [&row](int i) { return row[std::size_t(i)].text.isEmpty(); });
        if (!anEmptyNote)
            fail(where, QStringLiteral("a row whose note is not known must have an empty note"));
        // Counted apart from the rows: such a row is still held, with only its note open.
        ++t.noteUnknown;
    }
    t.rows.push_back(std::move(row));
}

// A row may be a list of cells in field order or an object keyed by field name; both end up as the
// same vector. An empty list of rows is accepted, a missing one is not.
void readJsonRows(TableFile& t, const QJsonValue& rowsValue) {
    if (!rowsValue.isArray())
        fail(t.path, QStringLiteral("\"rows\" must be a list"));
    const auto& fields = t.kind->fields;
    int n = 0;
    for (const QJsonValue& rv : rowsValue.toArray()) {
        const QString where = t.path + QStringLiteral(" row %1").arg(++n);
        std::vector<Cell> row;
        bool unknown = false;
        if (rv.isArray()) {
            const QJsonArray a = rv.toArray();
            // A list row has no names to check, so its length is the guard against a dropped or
            // added cell.
            if (a.size() != qsizetype(fields.size()))
                fail(where, QStringLiteral("a row must be a list of %1 cells").arg(fields.size()));
            for (std::size_t i = 0; i < fields.size(); ++i)
                row.push_back(jsonCell(where, fields[i], a[qsizetype(i)]));
        } else if (rv.isObject()) {
            const QJsonObject o = rv.toObject();
            QStringList allowed;
            for (const Field& f : fields)
                allowed << f.name;
            // Only the object form can carry this flag; a list row is always added as having its
            // notes known.
            allowed << QStringLiteral("note_unknown");
            onlyKeys(where, o, allowed);
            for (const Field& f : fields) {
                // Tested before reading the value, so that an absent field is reported as missing
                // and not as having the wrong type.
                if (!o.contains(f.name))
                    fail(where, QStringLiteral("\"%1\" is missing").arg(f.name));
                row.push_back(jsonCell(where, f, o.value(f.name)));
            }
            unknown = flag(where, o, QStringLiteral("note_unknown"));
        } else {
            fail(where, QStringLiteral("a row must be a list or an object"));
        }
        addRow(t, where, std::move(row), unknown);
    }
}

// Splits quoted TSV into lines of cells. A quoted cell may hold tabs and line breaks; "" is one ".
std::vector<std::vector<QString>> splitTsv(const QString& path, const QString& text, int& firstLine) {
    std::vector<std::vector<QString>> lines;
    std::vector<QString> cells;
    QString cell;
    bool quoted = false; // inside quotes
    // Remembers that the current cell was closed by a quote. It bars further text in that cell,
    // and it lets a quoted empty cell at the end of the text count as a cell.
    bool wasQuoted = false;
    int line = firstLine;
    const auto endCell = [&] {
        cells.push_back(cell);
        cell.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // A doubled quote adds one quote and skips the second, so "a""b" reads as a"b; a
                // single one closes the cell.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else {
                // Line breaks inside a cell still count, so that the line number in a later fault
                // matches the file.
                if (c == u'\n')
                    ++line;
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted cell only as its first character; in 5" it is kept as ordinary
        // text.
        if (c == u'"' && cell.isEmpty() && !wasQuoted) {
            quoted = true;
        } else if (c == u'\t') {
            // Tested before the check for text after a closing quote, since a tab or line break is
            // what may properly follow one.
            endCell();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue;
        } else if (c == u'\n') {
            // A blank line is not skipped: it becomes a line with one empty cell, which then has
            // to match the header's cell count.
            endCell();
            lines.push_back(std::move(cells));
            cells.clear();
            ++line;
        } else if (wasQuoted) {
            fail(path + QStringLiteral(" line %1").arg(line),
                 QStringLiteral("text after a closing quote; write \"\" for a quote inside a cell"));
        } else {
            cell += c;
        }
    }
    if (quoted)
        fail(path, QStringLiteral("a quoted cell is not closed"));
    // Takes in a last line that has no line break. After a final break all three are empty, so no
    // extra line appears; a text ending in "a" and a tab still gives two cells, the second empty.
    if (!cell.isEmpty() || wasQuoted || !cells.empty()) {
        endCell();
        lines.push_back(std::move(cells));
    }
    return lines;
}

// Peels the heading lines off the front of the text, checks them, and leaves the rest to splitTsv.
// With headerOnly it stops after the heading, so column names and rows are not looked at.
void readTsv(TableFile& t, const Schema& schema, bool headerOnly) {
    QString text = QString::fromUtf8(gen::readBytes(t.path));
    QString kind;
    QString named;
    int lineNo = 1;
    // The lines "# key: value" at the top.
    while (text.startsWith(u'#')) {
        // Without a further line break the whole text is the line and the remainder becomes empty,
        // which ends the loop.
        qsizetype end = text.indexOf(u'\n');
        QString line = text.left(end < 0 ? text.size() : end);
        if (line.endsWith(u'\r'))
            line.chop(1);
        text = end < 0 ? QString() : text.mid(end + 1);
        // Counting on here leaves lineNo at the line after the heading: with three heading lines
        // it ends at 4, the line of the field names.
        const QString where = t.path + QStringLiteral(" line %1").arg(lineNo++);
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            fail(where, QStringLiteral("a heading line is \"# key: value\""));
        // Only the first colon separates, so a value may hold more of them. In "# kind: dated" the
        // colon is at 6, and the five characters from 1 on trim to "kind".
        const QString key = line.mid(1, colon - 1).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QLatin1String("table"))
            t.name = value;
        else if (key == QLatin1String("kind"))
            kind = value;
        else if (key == QLatin1String("named_rows"))
            named = value;
        else if (key == QLatin1String("left_out")) {
            // "# left_out: rows | what is missing"
            const qsizetype bar = value.indexOf(u'|');
            // Without a bar both texts are empty, which addLeftOut refuses. Each such line stands
            // for one row; the key may be repeated, while a repeated table, kind or named_rows
            // replaces the earlier value.
            addLeftOut(t, where,
                       LeftOut{bar < 0 ? QString() : value.left(bar).trimmed(),
                               bar < 0 ? QString() : value.mid(bar + 1).trimmed(), 1});
        } else if (key != QLatin1String("note"))
            fail(where, QStringLiteral("unknown key \"%1\"").arg(key));
    }
    if (t.name.isEmpty() || kind.isEmpty() || named.isEmpty())
        fail(t.path, QStringLiteral("the heading must give table, kind and named_rows"));
    // Has to come before the columns are matched, because it sets t.kind, whose fields are used
    // below.
    checkHeader(t, schema, kind, named);
    if (headerOnly)
        return;
    const int headerLine = lineNo;
    const auto lines = splitTsv(t.path, text, lineNo);
    if (lines.empty())
        fail(t.path, QStringLiteral("the header line of field names is missing"));
    const auto& fields = t.kind->fields;
    // Maps each field to its column in the file, -1 until found, so the columns may stand in any
    // order: for fields a, b and the header "b, a" it becomes {1, 0}.
    std::vector<int> column(fields.size(), -1);
    int unknownColumn = -1;
    const auto& header = lines.front();
    for (std::size_t c = 0; c < header.size(); ++c) {
        const QString& name = header[c];
        int found = -1;
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (fields[f].name == name)
                found = int(f);
        const QString where = t.path + QStringLiteral(" line %1").arg(headerLine);
        // A second note_unknown column does not enter this branch and falls to the next test,
        // which refuses it unless the kind has a field of that name.
        if (name == QLatin1String("note_unknown") && unknownColumn < 0) {
            unknownColumn = int(c);
        } else if (found < 0 || column[std::size_t(found)] >= 0) {
            fail(where,
                 QStringLiteral("the column \"%1\" is not a field of the kind or is given twice").arg(name));
        } else {
            column[std::size_t(found)] = int(c);
        }
    }
    for (std::size_t f = 0; f < fields.size(); ++f)
        if (column[f] < 0)
            fail(t.path, QStringLiteral("the column %1 is missing").arg(fields[f].name));
    // Index 0 is the line of field names, so the first data row is reported as row 1, as in JSON.
    // These are row numbers, not file lines.
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const QString where = t.path + QStringLiteral(" row %1").arg(l);
        const auto& cells = lines[l];
        if (cells.size() != header.size())
            fail(where, QStringLiteral("holds %1 cells, the header %2").arg(cells.size()).arg(header.size()));
        std::vector<Cell> row;
        // Walks the fields, not the columns, so the row comes out in field order whatever the
        // order in the file.
        for (std::size_t f = 0; f < fields.size(); ++f)
            row.push_back(textCell(where, fields[f], cells[std::size_t(column[f])]));
        bool unknown = false;
        if (unknownColumn >= 0) {
            const QString& u = cells[std::size_t(unknownColumn)];
            if (!u.isEmpty() && u != QLatin1String("1") && u != QLatin1String("0"))
                fail(where, QStringLiteral("note_unknown holds 1, 0 or nothing"));
            unknown = u == QLatin1String("1");
        }
        addRow(t, where, std::move(row), unknown);
    }
}

} // namespace

TableFile readTable(const QString& path, const Schema& schema, bool headerOnly) {
    TableFile t;
    t.path = path;
    if (path.endsWith(QLatin1String(".tsv"))) {
        readTsv(t, schema, headerOnly);
    } else if (path.endsWith(QLatin1String(".json"))) {
        const QJsonObject o = readObject(path);
        onlyKeys(path, o, kTableKeys);
        t.name = str(path, o, QStringLiteral("table"), true);
        if (!o.value(QStringLiteral("named_rows")).isDouble())
            fail(path, QStringLiteral("named_rows must be a number"));
        // A fraction survives the formatting, 2.5 as "2.5", and is then refused by toInt in
        // checkHeader; 120 becomes "120" and passes.
        checkHeader(t, schema, str(path, o, QStringLiteral("kind"), true),
                    QString::number(o.value(QStringLiteral("named_rows")).toDouble(), 'g', 12));
        // The result is dropped; the call is there to refuse a note that is not a text.
        str(path, o, QStringLiteral("note"));
        readJsonLeftOut(t, o.value(QStringLiteral("left_out")));
        if (!headerOnly)
            readJsonRows(t, o.value(QStringLiteral("rows")));
    } else {
        fail(path, QStringLiteral("a table file ends in .json or .tsv"));
    }
    // With headerOnly no rows were read, so neither total is tested.
    if (!headerOnly && t.held() > t.named)
        fail(path,
             QStringLiteral("holds %1 rows, more than the %2 the act names").arg(t.held()).arg(t.named));
    // Held and left-out rows together may not exceed the named count: with 10 named and 8 held, 2
    // left out pass and 3 fail. Fewer is accepted, so a table may be incomplete.
    if (!headerOnly && t.held() + t.leftOutRows() > t.named)
        fail(path, QStringLiteral("holds %1 rows and leaves out %2, more than the %3 the act names")
                       .arg(t.held())
                       .arg(t.leftOutRows())
                       .arg(t.named));
    return t;
}

} // namespace gen
