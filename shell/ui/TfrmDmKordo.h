#pragma once
// The database module: the dictionary database "NsiGtk" of the program folder, opened once at
// start-up and closed at exit. The dictionary windows and the rate lookups query it.

#include "platform/db/Database.h"

#include <QObject>
#include <QStringList>

class TfrmDmKordo : public QObject {
    Q_OBJECT
public:
    explicit TfrmDmKordo(QObject* parent = nullptr);
    ~TfrmDmKordo() override;

    // The connection's passwords (the tables' password is added after the open attempt).
    struct TSession {
        QStringList Passwords;
        void AddPassword(const QString& p) {
            if (!Passwords.contains(p))
                Passwords << p;
        }
    };

    // Points the database at the folder and opens it; false when the folder or its tables
    // cannot be opened (the reason stays in dbNsiGtk.errorString()).
    bool OpenNsiGtk(const QString& aliasPath);
    void CloseNsiGtk();

    platform::db::Database dbNsiGtk;
    TSession SessKordo;
    QString AliasPath;
};

// The one database module of the run; null before the main window makes it and after exit.
extern TfrmDmKordo* frmDmKordo;
