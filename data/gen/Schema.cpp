/*
 * Loads the row kinds from their JSON file into a Schema that table files are then checked
 * against. loadSchema validates one kind at a time and appends it only when it is complete, so
 * find, called on the half-built schema, doubles as the test for repeated names. The first fault
 * throws through fail, and no partial schema is returned.
 */
#include "Schema.h"

#include "GenSupport.h"

#include <QJsonArray>
#include <set>

namespace gen {

// Returns null for an unknown name. The pointer leads into the kinds vector, so it holds only
// while the Schema lives and its vector is not changed; TableFile keeps such a pointer.
const Kind* Schema::find(const QString& name) const {
    for (const Kind& k : kinds)
        if (k.name == name)
            return &k;
    return nullptr;
}

QStringList Schema::names() const {
    QStringList out;
    for (const Kind& k : kinds)
        out << k.name;
    return out;
}

Schema loadSchema(const QString& path) {
    static const std::map<QString, FieldType> types = {
        {QStringLiteral("text"), FieldType::Text},     {QStringLiteral("code"), FieldType::Code},
        {QStringLiteral("note"), FieldType::Note},     {QStringLiteral("date"), FieldType::Date},
        {QStringLiteral("number"), FieldType::Number}, {QStringLiteral("int"), FieldType::Int},
        {QStringLiteral("bool"), FieldType::Bool}};
    const QJsonObject o = readObject(path);
    onlyKeys(path, o, {QStringLiteral("note"), QStringLiteral("kinds")});
    Schema s;
    std::set<QString> rowTypes;
    int n = 0;
    // A missing "kinds", or one that is not a list, reads as an empty array here and is caught by
    // the test for an empty schema after the loop.
    for (const QJsonValue& kv : o.value(QStringLiteral("kinds")).toArray()) {
        const QString where = path + QStringLiteral(" kind %1").arg(++n);
        if (!kv.isObject())
            fail(where, QStringLiteral("is not an object"));
        const QJsonObject ko = kv.toObject();
        onlyKeys(where, ko,
                 {QStringLiteral("kind"), QStringLiteral("row"), QStringLiteral("record"),
                  QStringLiteral("dates"), QStringLiteral("fields"), QStringLiteral("note")});
        Kind k;
        k.name = str(where, ko, QStringLiteral("kind"), true);
        k.row = str(where, ko, QStringLiteral("row"), true);
        k.record = str(where, ko, QStringLiteral("record"));
        k.dates = str(where, ko, QStringLiteral("dates"), true);
        // The record name is not tested, since it may be empty or contain "::".
        if (!isIdentifier(k.name) || !isIdentifier(k.row))
            fail(where, QStringLiteral("kind and row must be identifiers"));
        // The current kind is not yet in the schema, so find can only hit an earlier one. Row
        // types need their own set because two differently named kinds could still claim the same
        // generated type.
        if (s.find(k.name) || !rowTypes.insert(k.row).second)
            fail(where, QStringLiteral("the kind or row type %1 is given twice").arg(k.name));
        if (k.dates != QLatin1String("act") && k.dates != QLatin1String("rate") &&
            k.dates != QLatin1String("none"))
            fail(where, QStringLiteral("dates must be act, rate or none"));
        std::set<QString> names;
        for (const QJsonValue& fv : ko.value(QStringLiteral("fields")).toArray()) {
            // An entry that is not a list becomes an empty array and fails the size test below.
            const QJsonArray f = fv.toArray();
            if (f.size() != 2 || !f[0].isString() || !f[1].isString() || !isIdentifier(f[0].toString()) ||
                !types.count(f[1].toString()))
                fail(where, QStringLiteral("a field must be [name, type] with a type of text, code, note, "
                                           "date, number, int or bool"));
            if (!names.insert(f[0].toString()).second)
                fail(where, QStringLiteral("the field %1 is given twice").arg(f[0].toString()));
            const FieldType t = types.at(f[1].toString());
            // The size before the push is the index this field is about to get: for fields a
            // (text) and b (note), b is recorded as 1.
            if (t == FieldType::Note)
                k.noteFields.push_back(int(k.fields.size()));
            k.fields.push_back({f[0].toString(), t});
        }
        if (k.fields.empty())
            fail(where, QStringLiteral("a kind needs fields"));
        s.kinds.push_back(k);
    }
    if (s.kinds.empty())
        fail(path, QStringLiteral("holds no kind"));
    return s;
}

} // namespace gen
