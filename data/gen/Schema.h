#pragma once
// The row kinds of data/kinds.json: for each kind its generated row type, the record type of the
// program it converts to, the rule its dates follow, and its fields in order.

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace gen {

enum class FieldType { Text, Code, Note, Date, Number, Int, Bool };

struct Field {
    QString name;
    FieldType type;
};

struct Kind {
    QString name;   // "dated"
    QString row;    // generated row type in namespace tables: "TDDMinMaxKodePrimRec"
    QString record; // program record type, or empty: "CustType::TDDMinMaxKodePrimRec"
    QString dates;  // "act", "rate" or "none"
    std::vector<Field> fields;
    std::vector<int> noteFields; // indexes of the note fields
};

struct Schema {
    std::vector<Kind> kinds; // in file order
    const Kind* find(const QString& name) const;
    QStringList names() const;
};

Schema loadSchema(const QString& path);

} // namespace gen
