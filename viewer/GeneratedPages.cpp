/*
 * Answers name queries from the registry, where a null pointer means an unregistered name, so a
 * page with empty text still counts; register answers are matched by name pattern alone.
 */
#include "viewer/GeneratedPages.h"

#include "foundation/GeneratedPageRegistry.h"

namespace UGlVar {

const QStringList& GeneratedPageNames() {
    return GeneratedPageRegistry::Names();
}

bool IsStringSourceInsteadFile(const QString& s) {
    return GeneratedPageRegistry::TextOf(s) != nullptr;
}

bool IsRegisterAnswerPage(const QString& s) {
    return s == QStringLiteral("ReestrTCInfoString") || s.startsWith(QStringLiteral("ReestrTC_"));
}

QString GetSpecificSourceString(const QString& s) {
    const QString* text = GeneratedPageRegistry::TextOf(s);
    return text ? *text : QString();
}

} // namespace UGlVar
