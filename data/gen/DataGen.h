#pragma once
// The two verbs of datagen, the program that turns the files under data/ into C++. Each takes the
// command line from its verb on ("tables", "index", ...), prints its faults on stderr naming the
// file and the row or member, and returns the exit code.

#include <QStringList>

namespace gen {

// datagen tables table|index ...: the table library (TableGen.cpp).
int runTables(const QStringList& args);
// datagen acts ...: the act member descriptors and the aggregator's lists (ActMemberGen.cpp).
int runActs(const QStringList& args);

} // namespace gen
