/*
 * Keeps the dictionary database's connection and makes itself known through frmDmKordo; the
 * destructor clears that pointer only while it still names this object.
 */
#include "shell/ui/TfrmDmKordo.h"

TfrmDmKordo* frmDmKordo = nullptr;

TfrmDmKordo::TfrmDmKordo(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmDmKordo"));
    frmDmKordo = this;
}

TfrmDmKordo::~TfrmDmKordo() {
    CloseNsiGtk();
    if (frmDmKordo == this)
        frmDmKordo = nullptr;
}

bool TfrmDmKordo::OpenNsiGtk(const QString& aliasPath) {
    AliasPath = aliasPath;
    dbNsiGtk.close();
    return dbNsiGtk.open(aliasPath);
}

void TfrmDmKordo::CloseNsiGtk() {
    dbNsiGtk.close();
}
