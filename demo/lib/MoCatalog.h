#pragma once
// Reader of GNU gettext message catalogues (".mo" files): the translations of the
// country names that the demonstration database takes from the system's iso-codes.

#include <QByteArray>
#include <QHash>
#include <QString>

class MoCatalog {
public:
    // Parses a catalogue held in memory. False, with errorString, when the data are not a
    // well-formed catalogue; every offset is checked against the size of the data.
    bool load(const QByteArray& data);
    bool loadFile(const QString& path);
    QString errorString() const { return error; }

    // The translation of msgid; an empty text when the catalogue has none.
    QString translate(const QString& msgid) const { return map.value(msgid); }
    int count() const { return static_cast<int>(map.size()); }

private:
    QHash<QString, QString> map;
    QString error;
};
