#pragma once
// Fills an ODF text template (.ott or .odt) and writes the result as a new text document.
//
// The placeholders are replaced in content.xml (the body) and styles.xml (headers and footers),
// see OdfPlaceholders.h. The result is a valid ODF package: "mimetype" first and stored, every
// other entry copied; a template's media type becomes that of the document it makes (an .ott
// gives an .odt), in "mimetype" and in the manifest's root entry. The output is written to a
// temporary file beside it and renamed over the target only when complete.

#include "platform/office/OdfPlaceholders.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace platform::office {

struct FillResult {
    bool ok = false;
    QString error;        // why the fill failed; the output file is then left as it was
    QStringList unfilled; // placeholders not found in the template (not an error)
    int replacements = 0;
};

FillResult fillTemplate(const QString& templatePath, const QString& outputPath,
                        const QList<Placeholder>& placeholders);

// Every value replaces all occurrences of its key ("#Name").
bool fillTemplate(const QString& templatePath, const QString& outputPath,
                  const QMap<QString, QString>& values, QString* error, QStringList* unfilled = nullptr);

// The media type of the document that a package of this type makes: a template's type loses
// its "-template" ending, any other type stays.
QString documentMediaType(const QString& mediaType);

} // namespace platform::office
