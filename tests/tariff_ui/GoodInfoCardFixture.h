#pragma once
// The goods information card's tests: the main window on the demonstration data, the card opened
// through its goods-information command.

#include "foundation/UGlVar.h"
#include "platform/office/LibreOffice.h"
#include "shell/ui/TfrmKordo.h"
#include "tariff/ui/TariffCommands.h"
#include "tariff/ui/goodscard/TfrmGoodInfo.h"
#include "tests/common/DemoHomeTest.h"
#include "tests/common/ReestrTestServer.h"
#include "viewer/ui/ViewerCommands.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

// A control of the card, found by its name: the card's controls are its own.
template <class Control> Control* control(const QWidget* card, const char* name) {
    auto* c = card->findChild<Control*>(QString::fromLatin1(name));
    if (!c)
        ADD_FAILURE() << "the card has no control " << name;
    return c;
}

class GoodInfoCard : public KordoTest::DemoHomeTest {
protected:
    void SetUp() override {
        DemoHomeTest::SetUp();
        platform::office::setSofficeProgram(home.path() + QStringLiteral("/no-soffice"));
        TfrmKordo::Hooks hooks;
        KordoViewer::InstallViewerCommands(hooks);
        KordoTariff::InstallTariffCommands(hooks);
        frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")}, std::move(hooks));
        ASSERT_TRUE(frm->Started());
        showMainWindow();
    }
    void TearDown() override {
        if (frm) {
            UGlVar::HowCloseMainForm = UGlVar::tpcWithOutMessage;
            frm->close();
        }
        frm.reset();
        platform::office::setSofficeProgram(std::nullopt);
        DemoHomeTest::TearDown();
    }

    // Selects the node of the code and runs the goods-information command; the card it showed.
    TfrmGoodInfo* openCard(const QString& code) {
        EXPECT_TRUE(frm->Tree.FindKodTNVED10FromTree(code, false));
        frm->hooks.GoodInfo();
        auto* card = frm->findChild<TfrmGoodInfo*>();
        EXPECT_NE(card, nullptr);
        return card;
    }

    // A workbook the spreadsheet program makes from these CSV lines, in the format of the filter
    // (e.g. "ods"); an empty name, with the failure reported, when it could not.
    QString workbookFromCsv(const QByteArray& lines, const QString& filter, const QString& name) {
        platform::office::setSofficeProgram(std::nullopt);
        if (platform::office::findSoffice().isEmpty()) {
            ADD_FAILURE() << "LibreOffice is part of the build's packages";
            return {};
        }
        const QString csv = home.path() + u'/' + name + QStringLiteral(".csv");
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly) || f.write(lines) != lines.size()) {
            ADD_FAILURE() << "cannot write " << csv.toStdString();
            return {};
        }
        f.close();
        QString error;
        const QString book =
            platform::office::convertTo(csv, filter, home.path() + u'/' + name, 120000, &error);
        if (book.isEmpty())
            ADD_FAILURE() << error.toStdString();
        return book;
    }

    // Starts the register's stand-in; the program asks it until the test ends.
    void useRegisterStandIn() {
        QString error;
        ASSERT_TRUE(registerServer.start(&error)) << error.toStdString();
        registerEnv =
            std::make_unique<KordoTest::ReestrEnvironment>(registerServer.baseUrl(), registerServer.caFile());
    }
    KordoTest::ReestrTestServer registerServer;
    std::unique_ptr<KordoTest::ReestrEnvironment> registerEnv; // while the stand-in is used

    static void press(QWidget* w, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
    }
};
