// The settings dialog's font buttons: the font dialog opens on the font the setting holds, and a
// size typed into it outside the sizes its list offers ends within them, in the font applied and
// in "Setup.ini".

#include "foundation/UGlVar.h"
#include "foundation/ui/SettingsValues.h"
#include "platform/ini/IniFile.h"
#include "shell/UIniFile.h"
#include "shell/ui/TfrmParam.h"
#include "tests/common/DemoHomeTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

struct FontSetting {
    const char* button;
    std::function<int()> size;      // the size applied
    const char* iniKey;             // its key in "Setup.ini"; null when the file keeps none
    std::function<QFont()> current; // the font the setting holds
};

const FontSetting Settings[] = {
    {"SpeedButton2", [] { return SettingsValues::FontFromRef(UGlVar::TreeRec.FolderFont).pointSize(); },
     "FolderFontSize", [] { return SettingsValues::FontFromRef(UGlVar::TreeRec.FolderFont); }},
    {"SpeedButton1", [] { return SettingsValues::FontFromRef(UGlVar::TreeRec.DocsFont).pointSize(); },
     "DocsFontSize", [] { return SettingsValues::FontFromRef(UGlVar::TreeRec.DocsFont); }},
    {"SpeedButton8", [] { return SettingsValues::FontFromRef(UGlVar::TreeRec.SelNodeFont).pointSize(); },
     nullptr, [] { return SettingsValues::FontFromRef(UGlVar::TreeRec.SelNodeFont); }},
    {"SpeedButton3", [] { return UGlVar::dvDocViewFontSize; }, "dvDocViewFontSize",
     [] {
         QFont f(UGlVar::dvDocViewFontName);
         f.setPointSize(UGlVar::dvDocViewFontSize);
         return f;
     }},
};

class FontSettings : public KordoTest::DemoHomeTest {
protected:
    // Clicks the button, types the size into the font dialog and confirms it; the family, bold
    // and size the dialog opened on.
    struct Opened {
        QString family;
        bool bold = false;
        bool italic = false;
        int size = 0;
        bool seen = false;
    };
    Opened typeSize(TfrmParam& dlg, const char* button, const QString& size) {
        Opened opened;
        QTimer::singleShot(0, [&] {
            auto* fd = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!fd)
                return;
            opened.seen = true;
            opened.family = fd->currentFont().family();
            opened.bold = fd->currentFont().bold();
            opened.italic = fd->currentFont().italic();
            opened.size = fd->currentFont().pointSize();
            for (QLineEdit* e : fd->findChildren<QLineEdit*>())
                if (qobject_cast<const QIntValidator*>(e->validator())) {
                    e->selectAll();
                    QTest::keyClicks(e, size);
                }
            fd->accept();
        });
        dlg.findChild<QPushButton*>(QLatin1StringView(button))->click();
        return opened;
    }
};

TEST_F(FontSettings, TypedSizesEndWithinTheListsRange) {
    start();
    const struct {
        const char* typed;
        int expected; // 0: not taken by the dialog's size field
    } sizes[] = {{"0", 0}, {"5", 6}, {"6", 6}, {"72", 72}, {"73", 72}, {"200", 72}};
    for (const FontSetting& setting : Settings) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(setting.button) + " " + size.typed);
            TfrmParam dlg(frm->shellState);
            ASSERT_TRUE(typeSize(dlg, setting.button, QString::fromLatin1(size.typed)).seen);
            const int applied = setting.size();
            if (size.expected) {
                EXPECT_EQ(applied, size.expected);
            }
            EXPECT_GE(applied, UIniFile::MinFontSize);
            EXPECT_LE(applied, UIniFile::MaxFontSize);
            ASSERT_TRUE(dlg.BtnOKClick());
            if (!setting.iniKey)
                continue;
            const QString file = home.filePath("Setup.ini");
            ASSERT_TRUE(UIniFile::SaveVarsToIniFile(file, {700, 600, 10, 20}));
            const platform::ini::IniFile ini(file);
            const QString section = QString::fromLatin1(setting.button) == "SpeedButton3" ? "DefVal" : "Tree";
            EXPECT_EQ(ini.readString(section, QString::fromLatin1(setting.iniKey), {}),
                      QString::number(applied));
        }
    }
}

TEST_F(FontSettings, TheFontDialogOpensOnTheFontTheSettingHolds) {
    start();
    UGlVar::TreeRec.FolderFont.Name = QStringLiteral("Times New Roman"); // stood in for by another
    UGlVar::TreeRec.FolderFont.Size = 14;
    UGlVar::TreeRec.FolderFont.Bold = true;
    UGlVar::TreeRec.DocsFont.Name = QStringLiteral("DejaVu Sans");
    UGlVar::TreeRec.DocsFont.Size = 9;
    UGlVar::TreeRec.DocsFont.Bold = false;
    for (const FontSetting& setting : Settings) {
        SCOPED_TRACE(setting.button);
        const QFont held = setting.current();
        TfrmParam dlg(frm->shellState);
        const Opened opened = typeSize(dlg, setting.button, QString());
        ASSERT_TRUE(opened.seen);
        // A family that is not installed is shown as the family that stands in for it.
        const QString shown =
            QFontDatabase::families().contains(held.family()) ? held.family() : QFontInfo(held).family();
        EXPECT_EQ(opened.family, shown);
        EXPECT_EQ(opened.bold, held.bold());
        EXPECT_EQ(opened.italic, held.italic());
        EXPECT_EQ(opened.size, held.pointSize());
        // Confirmed unchanged, the setting keeps its family name, also one that is stood in for.
        EXPECT_EQ(setting.current().family(), held.family());
        EXPECT_EQ(setting.current().pointSize(), held.pointSize());
    }
}

} // namespace
