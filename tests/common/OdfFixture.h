#pragma once
// Small ODF packages for the office tests, written with libzip, and readers for the results.

#include "tests/common/QStringPrinter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace officetest {

struct Entry {
    QString name;
    QByteArray data;
    bool stored = false;
};

// Writes a ZIP archive with the entries in the given order.
void writeZip(const QString& path, const QList<Entry>& entries);

// The entries of an archive in stored order, with their data and whether they are stored.
QList<Entry> readZip(const QString& path);
QByteArray entryData(const QList<Entry>& entries, const QString& name);

// content.xml around a body of paragraphs (the office:text children).
QByteArray contentXml(const QString& body);
// styles.xml with a master page whose header holds the given paragraphs.
QByteArray stylesXml(const QString& headerBody);
QByteArray manifestXml(const QString& rootMediaType);

// A whole text template: mimetype, manifest, content.xml, styles.xml and an image.
void writeTemplate(const QString& path, const QString& mediaType, const QString& body,
                   const QString& headerBody);

// The text of every paragraph and heading in document order as a reader sees it: ODF white
// space rules applied, <text:s/> as spaces, line breaks as "\n", tabs as "\t".
QStringList paragraphTexts(const QByteArray& xml);

} // namespace officetest
