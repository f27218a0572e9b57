#pragma once
// The database module: the dictionary database "NsiGtk" of the program folder, opened once at
// start-up and closed at exit, and the seven queries over it that the dictionary windows, the
// register window and the calculator's help use. Each query keeps the SQL text and parameters it
// was last given for the whole run.

#include "platform/db/Database.h"
#include "platform/db/Query.h"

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

    // Opens the units query when it is not open, for lookups of unit names; false with the
    // reason in qEdIzm.errorString().
    bool EnsureEdIzmOpen();

    platform::db::Database dbNsiGtk;
    TSession SessKordo;

    platform::db::Query qCountry{QStringLiteral("Select * From Country")};
    platform::db::Query qTnved{QStringLiteral("Select * From TNVED")};
    platform::db::Query qSprG1{QStringLiteral("Select * From G1")};
    platform::db::Query qSprG37c{QStringLiteral("Select * From G37c Where MU=1")};
    platform::db::Query qSprG36{QStringLiteral("Select * From G36")};
    platform::db::Query qEdIzm{QStringLiteral("Select * From EdIzm")};
    platform::db::Query qCpInfo{QStringLiteral("Select * From CPInfo")};
};

// The one database module of the run; null before the main window makes it and after exit.
extern TfrmDmKordo* frmDmKordo;
