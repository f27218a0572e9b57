/*
 * Binds seven queries to one dictionary database and publishes the module through a global pointer
 * while it lives.
 */
#include "foundation/TfrmDmKordo.h"

TfrmDmKordo* frmDmKordo = nullptr;

TfrmDmKordo::TfrmDmKordo(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmDmKordo"));
    for (platform::db::Query* q : {&qCountry, &qTnved, &qSprG1, &qSprG37c, &qSprG36, &qEdIzm, &qCpInfo})
        q->setDatabase(&dbNsiGtk);
    frmDmKordo = this;
}

TfrmDmKordo::~TfrmDmKordo() {
    CloseNsiGtk();
    // A module created later may have taken the pointer over, so only its current holder clears
    // it.
    if (frmDmKordo == this)
        frmDmKordo = nullptr;
}

bool TfrmDmKordo::OpenNsiGtk(const QString& aliasPath) {
    CloseNsiGtk();
    return dbNsiGtk.open(aliasPath);
}

void TfrmDmKordo::CloseNsiGtk() {
    // Queries are closed before their database.
    for (platform::db::Query* q : {&qCountry, &qTnved, &qSprG1, &qSprG37c, &qSprG36, &qEdIzm, &qCpInfo})
        q->close();
    dbNsiGtk.close();
}

bool TfrmDmKordo::EnsureEdIzmOpen() {
    return qEdIzm.isActive() || qEdIzm.open();
}
