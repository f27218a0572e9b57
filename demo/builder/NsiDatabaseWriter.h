#pragma once
// Writes the demonstration dictionary database: the seven tables the dictionary forms read,
// filled from the tab-separated sources under demo/db and, for the countries, from the
// system's iso-codes (numeric and letter codes, Russian names in capitals; CountryNamesRu.tsv
// names the countries that its catalogue does not translate).

#include <QString>

namespace NsiDatabaseWriter {

struct Inputs {
    QString dbSourceDir; // demo/db
    QString isoJson;     // iso_3166-1.json of iso-codes
    QString isoMo;       // Russian catalogue of iso_3166-1
};

// Builds the database in a temporary file beside target and renames it over target.
// Throws std::runtime_error on any failure; target is then left as it was.
void write(const Inputs& in, const QString& target);

} // namespace NsiDatabaseWriter
