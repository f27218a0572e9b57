#pragma once
// A private program folder holding a copy of the demonstration archive, opened with the
// archive password, and the one QApplication of these tests (offscreen).

#include "foundation/CustVars.h"
#include "foundation/Passwords.h"
#include "foundation/UComVar.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/zip/ZipArchive.h"
#include "viewer/ViewFrame.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

inline QApplication& viewerTestApp() {
    static int argc = 1;
    static char name[] = "viewer_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class DemoArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewerTestApp();
        ASSERT_TRUE(home.isValid());
        qputenv("KORDO_HOME", home.path().toUtf8());
        UComVar::ResetForTests();
        UGlVar::ResetForTests();
        CustVars::ResetForTests();
        ViewFrame::ResetForTests();
        UComVar::SetComVar();
        archivePath = home.path() + "/Data.001";
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORDO_DEMO_ARCHIVE), archivePath));
        UGlVar::RqDataFile = archivePath;
        zip.setPassword(QByteArray(Passwords::UnZipHtml));
        ASSERT_TRUE(zip.open(archivePath)) << qPrintable(zip.errorString());
    }
    void TearDown() override { qunsetenv("KORDO_HOME"); }

    QByteArray entry(const QString& name) const {
        const platform::zip::ExtractResult r = zip.extract(name);
        return r.ok() ? r.data : QByteArray();
    }

    QTemporaryDir home;
    QString archivePath;
    platform::zip::ZipReader zip;
    platform::ui::ScriptedUi ui;
};
