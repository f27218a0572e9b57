// Every window of the program on a 1024 x 768 screen, opened as the program opens it (through the
// main window's commands where it has one, else made with the main window as its owner): its frame,
// title bar and borders included, lies on the screen's available area. The test runs on a virtual
// X display (tests/app/window_frames.sh): under a window manager that draws frames, under one that
// puts every window elsewhere as it maps it, and without one. With KORDO_FRAMES_PICTURES=<folder>
// it saves a picture of the whole screen with each window, <folder>/<window>.png.

#include "ProgramWindows.h"

#include "calculator/ui/TfrmAvtoUtilSbor.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UserFileStore.h"
#include "foundation/ui/QtUi.h"
#include "shell/KordoCommands.h"
#include "shell/ui/TfrmSplash.h"
#include "tariff/ui/dialogs/TfrmSelLgota.h"
#include "tariff/ui/dialogs/TfrmSelRate.h"
#include "tariff/ui/dialogs/TfrmSubstCode.h"
#include "tariff/ui/dictionaries/TfrmSprCountry.h"
#include "tariff/ui/dictionaries/TfrmSprG1.h"
#include "tariff/ui/dictionaries/TfrmSprG36.h"
#include "tariff/ui/dictionaries/TfrmSprG37c.h"
#include "tariff/ui/dictionaries/TfrmTNVED.h"
#include "tariff/ui/goodscard/TfrmCountryInfo.h"
#include "tariff/ui/register/TfrmReestrTC.h"
#include "tariff/ui/register/TfrmShowList.h"
#include "tests/common/ProgramViewerHub.h"
#include "viewer/ui/TfrmDocList.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/TfrmPeViewer.h"
#include "viewer/ui/TfrmTextSearch.h"
#include "viewer/ui/ViewerHub.h"
#include "viewer/ui/ViewerPanel.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <functional>
#include <iostream>
#include <memory>

namespace {

using KordoTest::trigger;

// Whether a window manager runs on the display: the runner says so.
bool underWindowManager() {
    return qEnvironmentVariable("KORDO_FRAMES_WM") == QLatin1String("1");
}

// A window as it stood once shown and settled: its frame and its inside.
struct Placed {
    QString name;
    QRect frame;
    QRect inside;
};

// A window's frame as the window system tells it now. QWidget::frameGeometry() keeps the border it
// read at the window's last move or resize, which may have been read while the desktop was drawing
// it (a frame of 1 x 1 pixel, or one that leaves out the title bar).
QRect frameOf(const QWidget* w) {
    const QWindow* window = w->windowHandle();
    return window ? window->frameGeometry() : w->frameGeometry();
}

// Whether the window has its border: its frame holds its inside and is larger.
bool framed(const QWidget* w) {
    const QRect frame = frameOf(w);
    return frame != w->geometry() && frame.contains(w->geometry());
}

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Watches for top-level windows shown after it is made: each one, once its frame is known (under a
// window manager) and its place has not changed for a while, is recorded and closed, a modal one
// as well, so that the code that opened it goes on.
class WindowWatch : public QObject {
public:
    WindowWatch() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before_.insert(w);
        connect(&tick_, &QTimer::timeout, this, [this] { look(); });
        tick_.start(20);
    }

    // Waits until every window shown so far has been recorded and closed (at most timeoutMs).
    bool settle(int timeoutMs = 15000) {
        QElapsedTimer waited;
        waited.start();
        do {
            QTest::qWait(20);
        } while ((!seen_.isEmpty() || !quiet()) && waited.elapsed() < timeoutMs);
        return seen_.isEmpty();
    }

    QList<Placed> placed;

private:
    struct Seen {
        QRect frame;
        QElapsedTimer stable;
        QElapsedTimer shown;
    };

    bool quiet() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before_.contains(w) && !done_.contains(w))
                return false;
        return true;
    }

    void look() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || before_.contains(w) || done_.contains(w) || w->windowType() == Qt::Popup ||
                w->windowType() == Qt::ToolTip)
                continue;
            auto it = seen_.find(w);
            if (it == seen_.end()) {
                Seen s;
                s.frame = frameOf(w);
                s.stable.start();
                s.shown.start();
                seen_.insert(w, s);
                continue;
            }
            if (frameOf(w) != it->frame) {
                it->frame = frameOf(w);
                it->stable.restart();
                continue;
            }
            const bool bordered = !underWindowManager() || framed(w);
            if (it->stable.elapsed() < 300 || (!bordered && it->shown.elapsed() < 3000))
                continue;
            record(w);
        }
    }

    void record(QWidget* w) {
        seen_.remove(w);
        done_.insert(w);
        placed << Placed{nameOf(w), frameOf(w), w->geometry()};
        const QString pictures = qEnvironmentVariable("KORDO_FRAMES_PICTURES");
        if (!pictures.isEmpty() && QDir().mkpath(pictures))
            w->screen()->grabWindow(0).save(QDir(pictures).filePath(nameOf(w) + QStringLiteral(".png")));
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && QApplication::activeModalWidget() == w)
            dialog->reject();
        else
            w->close();
        if (w->isVisible())
            w->hide();
    }

    QSet<QWidget*> before_;
    QSet<QWidget*> done_;
    QHash<QWidget*, Seen> seen_;
    QTimer tick_;
};

struct Opening {
    const char* name;
    // Opens the window (or windows) as the program does; a modal one is closed by the watch.
    std::function<void(TfrmKordo& frm)> open;
};

// A window made here with the main window as its owner and shown, closed by the watch.
template <typename Window, typename... Args> void showOwned(Args&&... args) {
    auto* w = new Window(std::forward<Args>(args)...);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
}

void selectGoodsCode(TfrmKordo& frm) {
    ASSERT_TRUE(frm.Tree.FindKodTNVED10FromTree(QStringLiteral("0101210000"), false));
}

// The main window's viewer hub; a failure when there is none.
ViewerHub* hub() {
    ViewerHub* h = KordoTest::ProgramViewerHub();
    EXPECT_TRUE(h) << "no viewer";
    return h;
}

const Opening Openings[] = {
    {"calculator", [](TfrmKordo& f) { trigger(f, "btnCalcPay"); }},
    {"register", [](TfrmKordo& f) { trigger(f, "btnShowRtc"); }},
    {"goods card",
     [](TfrmKordo& f) {
         selectGoodsCode(f);
         trigger(f, "btnGoodInfo");
     }},
    {"viewer", [](TfrmKordo& f) { trigger(f, "btnDocShow"); }},
    {"extra viewer", [](TfrmKordo& f) { f.hooks.ShowNodeFile(QStringLiteral("RQ000105.htm"), true); }},
    {"search", [](TfrmKordo& f) { trigger(f, "btnSearchDoc"); }},
    {"code search", [](TfrmKordo& f) { trigger(f, "btnSearchKod"); }},
    {"new bookmark", [](TfrmKordo& f) { trigger(f, "btnSetBookmark"); }},
    {"bookmarks",
     [](TfrmKordo& f) {
         f.SlBookMark.Add(QStringLiteral("Кодекс=Демонстрационный таможенный кодекс|1001"));
         f.ActTreeUpdate();
         trigger(f, "BtnListBookMark");
     }},
    {"history",
     [](TfrmKordo& f) {
         f.SlHistory.Add(QStringLiteral("Раздел I. Общие положения (демонстрация)=1002"));
         trigger(f, "btnHistList");
     }},
    {"settings", [](TfrmKordo& f) { trigger(f, "miParam"); }},
    {"feedback", [](TfrmKordo& f) { trigger(f, "miLinkToUs"); }},
    {"about", [](TfrmKordo& f) { trigger(f, "N20"); }},
    {"change history", [](TfrmKordo& f) { trigger(f, "N54"); }},
    {"code correspondences", [](TfrmKordo& f) { trigger(f, "miShowSubstCode"); }},
    {"archive extraction", [](TfrmKordo& f) { trigger(f, "miCopyFile"); }},
    {"splash", [](TfrmKordo& f) { showOwned<TfrmSplash>(&f); }},
    {"dictionaries",
     [](TfrmKordo& f) {
         for (TSprForm* form :
              std::initializer_list<TSprForm*>{new TfrmSprCountry(&f), new TfrmSprG1(&f), new TfrmSprG36(&f),
                                               new TfrmSprG37c(&f), new TfrmTNVED(&f)}) {
             form->setAttribute(Qt::WA_DeleteOnClose);
             form->show();
         }
     }},
    {"country information", [](TfrmKordo& f) { showOwned<TfrmCountryInfo>(&f); }},
    {"privilege choice",
     [](TfrmKordo& f) {
         auto* w = new TfrmSelLgota(&f);
         TariffDialogs::LgotaRequest r;
         r.Rows.push_back({0, QStringLiteral("ПП-1"), QStringLiteral("О мерах"), QStringLiteral("Льгота")});
         w->FillGridLgota(r);
         w->setAttribute(Qt::WA_DeleteOnClose);
         w->show();
     }},
    {"rate choice",
     [](TfrmKordo& f) {
         showOwned<TfrmSelRate>(
             TariffDialogs::RateChoiceRequest{QStringLiteral("20"),
                                              QStringLiteral("8703231100"),
                                              QStringLiteral("1"),
                                              {QStringLiteral("15 %"), QStringLiteral("20 %")}},
             &f);
     }},
    {"code choice",
     [](TfrmKordo& f) {
         TariffDialogs::SubstCodeRequest r;
         r.Candidates.push_back({QStringLiteral("0302499001"), QStringLiteral("0302499000"),
                                 QStringLiteral("10 %"), QStringLiteral("без акциза")});
         showOwned<TfrmSubstCode>(r, &f);
     }},
    {"recycling fee",
     [](TfrmKordo& f) { showOwned<TfrmAvtoUtilSbor>(375000.0, QStringLiteral("8703800002"), &f); }},
    {"open documents",
     [](TfrmKordo& f) {
         if (ViewerHub* h = hub())
             showOwned<TfrmDocList>(*h, &f);
     }},
    {"earlier edition",
     [](TfrmKordo& f) {
         f.hooks.ShowNodeFile(QStringLiteral("RQ000105.htm"), false);
         if (ViewerHub* h = hub())
             h->ShowPrevEdit(h->DocView()->panel(), QStringLiteral("<p>Прежняя редакция</p>"));
     }},
    {"text search",
     [](TfrmKordo& f) {
         static TStringList history;
         static QString searchString;
         showOwned<TfrmTextSearch>(&f, history, searchString);
         showOwned<TfrmFrameTextSearch>(&f, history, searchString);
     }},
    {"heap", [](TfrmKordo& f) { trigger(f, "SpeedButton17"); }},
    {"tree tool", [](TfrmKordo& f) { trigger(f, "SpeedButton7"); }},
    {"neighbours",
     [](TfrmKordo& f) {
         selectGoodsCode(f);
         trigger(f, "SpeedButton19");
     }},
    {"node editor",
     [](TfrmKordo& f) {
         selectGoodsCode(f);
         trigger(f, "SpeedButton12");
     }},
    {"node information",
     [](TfrmKordo& f) {
         selectGoodsCode(f);
         trigger(f, "miNodeInfo");
     }},
    {"lists", [](TfrmKordo& f) { trigger(f, "miSpiski"); }},
    {"register pick list",
     [](TfrmKordo& f) {
         auto* owner = new TfrmReestrTC(&f); // not shown; goes with the main window
         owner->slG33.Add(QStringLiteral("8703231981"));
         showOwned<TfrmShowList>(owner->slG33, &f);
     }},
    // The program's message box with the longest note the next start shows after a close that
    // could not save the files of the longest program folder.
    {"message box",
     [](TfrmKordo&) {
         const QString folder =
             QStringLiteral("/") + QString(UComVar::MaxProgramFolderBytes - 1, QLatin1Char('k'));
         QList<UserFileStore::TNotSavedFile> files;
         for (const char* name :
              {"Setup.ini", "Forms.ini", "BookMark.bkm", "MyFolder.slf", "History.hst", "SearchKod.txt"})
             files << UserFileStore::TNotSavedFile{QString::fromLatin1(name), EACCES, false};
         platform::ui::QtMessages().show(
             LastRunNotSavedTitle + QStringLiteral("\r\n") +
                 KordoCommands::NoteAsShown(UserFileStore::NotSavedMessage(files, folder), folder),
             platform::ui::MsgType::Warning);
     }},
};

class WindowFrames : public KordoTest::ProgramWindowsTest {
protected:
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static std::string described(const Placed& p) {
        return QStringLiteral("%1: frame %2,%3 %4x%5, inside %6,%7 %8x%9")
            .arg(p.name)
            .arg(p.frame.x())
            .arg(p.frame.y())
            .arg(p.frame.width())
            .arg(p.frame.height())
            .arg(p.inside.x())
            .arg(p.inside.y())
            .arg(p.inside.width())
            .arg(p.inside.height())
            .toStdString();
    }
};

} // namespace

TEST_F(WindowFrames, EveryWindowLiesOnTheScreen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768))
        << "the test runs on a 1024 x 768 screen";
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen"))
        << "the test runs on an X display";
    ASSERT_TRUE(QFile::copy(QDir(KordoTest::demoProgramDir()).filePath("History.txt"), file("History.txt")));
    frm = std::make_unique<TfrmKordo>(QStringList{QStringLiteral("kordo")}, EverySubsystemsCommands());
    ASSERT_TRUE(frm->Started());
    {
        frm->show();
        // The main window stays: it is recorded, not closed.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 1500 ||
               (underWindowManager() && !framed(frm.get()) && waited.elapsed() < 5000))
            QTest::qWait(20);
        const Placed main{nameOf(frm.get()), frameOf(frm.get()), frm->geometry()};
        std::cout << described(main) << std::endl;
        EXPECT_TRUE(screenArea().contains(main.frame)) << described(main);
    }
    for (const Opening& o : Openings) {
        SCOPED_TRACE(o.name);
        WindowWatch watch;
        o.open(*frm);
        EXPECT_TRUE(watch.settle());
        EXPECT_FALSE(watch.placed.isEmpty()) << "no window opened";
        for (const Placed& p : watch.placed) {
            std::cout << o.name << " - " << described(p) << std::endl;
            EXPECT_TRUE(screenArea().contains(p.frame)) << described(p);
        }
    }
}
