#pragma once
// The names of the pages that a subsystem builds as text and the viewer shows: the subsystem that
// builds them registers each name with the global that keeps the page's last text (the goods card
// registers its pages as the program installs it), and the viewer resolves a name here, reading
// the text at the moment it asks. The registry sits in the foundation because the subsystem that
// builds pages and the viewer do not know each other.

#include <QString>
#include <QStringList>

namespace GeneratedPageRegistry {

// Registers a page name (letter case counts) with the global of its text. A name registered again
// keeps its place and takes the new global.
void Register(const QString& name, const QString* text);
// The global of a registered name; null for any other name.
const QString* TextOf(const QString& name);
// The registered names in the order they were first registered.
const QStringList& Names();
// Forgets every name (tests).
void ResetForTests();

} // namespace GeneratedPageRegistry
