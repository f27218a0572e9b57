#pragma once
// Tests on a private program folder holding a copy of the demonstration data set.

#include "platform/ui/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

namespace KordoTest {

// The program folder the build made, with the demonstration "Data.001" and "NsiGtk" database.
QString demoProgramDir();

// The test application, fresh program globals, scripted messages, and KORDO_HOME pointing at a
// temporary folder with copies of the demonstration "Data.001" and "NsiGtk" database.
class DemoFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside the private program folder.
    QString file(const QString& name) const { return home.filePath(name); }

    QTemporaryDir home;
    platform::ui::ScriptedUi ui;
};

} // namespace KordoTest
