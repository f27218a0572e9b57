// Every control of the dictionary windows, the register window and its pick list, the choice
// dialogs and the code-correspondence windows, used by a scripted user: no button, menu command
// or shortcut may end the program.

#include "DictionaryTestBase.h"

#include "tariff/ui/codes/TfrmOpShowSubst.h"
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
#include "tests/common/EveryControl.h"
#include "tests/common/ProgramFolder.h"
#include "tests/common/ReestrTestServer.h"
#include "tests/common/TestApp.h"

#include <QLineEdit>
#include <QListWidget>

#include <functional>
#include <memory>

using TariffUiTest::DictionaryTest;

namespace {

// The window made by make, shown without waiting for it, and made again when a control closed it.
template <typename Window>
KordoTest::WindowMaker shown(std::unique_ptr<Window>& window, const std::function<Window*()>& make) {
    // The pointer is captured by reference, so the caller's variable has to outlive the run, while
    // make is copied because it is often a temporary.
    return [&window, make]() -> QWidget* {
        // The new window is built before reset deletes the old one, so for a moment both exist.
        window.reset(make());
        window->show();
        // Only a plain pointer is handed out. The caller's unique_ptr stays the owner, and the
        // pointer is valid until the next call.
        return window.get();
    };
}

class TariffEveryControl : public DictionaryTest {
protected:
    static void SetUpTestSuite() { KordoTest::guiApp(); }
};

} // namespace

TEST_F(TariffEveryControl, DictionaryWindows) {
    // One owner of the base type serves all the dictionaries: the first window of the next one
    // replaces the last window of the one before.
    std::unique_ptr<TSprForm> form;
    // These are already std::function objects, so the compiler can work out the template argument
    // of shown. The later calls pass bare lambdas, from which it cannot, and have to name the
    // window type.
    const std::function<TSprForm*()> makers[] = {
        [] { return new TfrmSprCountry; }, [] { return new TfrmSprG1; }, [] { return new TfrmSprG36; },
        [] { return new TfrmSprG37c; },    [] { return new TfrmTNVED; },
    };
    for (const auto& make : makers)
        KordoTest::UseEveryControl(shown(form, make), ui);
}

TEST_F(TariffEveryControl, RegisterWindowAndItsPickList) {
    KordoTest::ReestrTestServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    // Made after the server has started, as it needs its address, and declared after it, so that
    // it is taken down first.
    KordoTest::ReestrEnvironment env(server.baseUrl(), server.caFile());

    std::unique_ptr<TfrmReestrTC> window;
    KordoTest::UseEveryControl(shown<TfrmReestrTC>(window,
                                                   [] {
                                                       // Each new window starts with a complete code, so
                                                       // that its query passes the input check and reaches
                                                       // the server, and with a history entry, so that a
                                                       // pick list has something to show.
                                                       auto* w = new TfrmReestrTC;
                                                       w->edG33->setText(QStringLiteral("8703231981"));
                                                       w->slG34.Add(QStringLiteral("156"));
                                                       return w;
                                                   }),
                               ui);

    // The pick list works on this window's history, so the owner is declared first and outlives
    // it. It is made only once: entries deleted in one pick list are missing from the next.
    TfrmReestrTC owner;
    owner.slG33.Add(QStringLiteral("8703231981"));
    owner.slG33.Add(QStringLiteral("0101210000"));
    std::unique_ptr<TfrmShowList> list;
    KordoTest::UseEveryControl(shown<TfrmShowList>(list,
                                                   [&owner] {
                                                       auto* w = new TfrmShowList(owner.slG33);
                                                       // Gives the buttons a row to act on. Once the
                                                       // deletions have emptied the history there is no row
                                                       // 0, and nothing becomes current.
                                                       w->lbxList->setCurrentRow(0);
                                                       return w;
                                                   }),
                               ui);
}

TEST_F(TariffEveryControl, ChoiceDialogsAndCountryInformation) {
    std::unique_ptr<TfrmSelRate> rate;
    KordoTest::UseEveryControl(shown<TfrmSelRate>(rate,
                                                  [] {
                                                      // Two rates, so that there is a real choice to make.
                                                      return new TfrmSelRate(
                                                          {QStringLiteral("20"),
                                                           QStringLiteral("8703231100"),
                                                           QStringLiteral("1"),
                                                           {QStringLiteral("15 %"), QStringLiteral("20 %")}});
                                                  }),
                               ui);
    std::unique_ptr<TfrmSelLgota> lgota;
    KordoTest::UseEveryControl(shown<TfrmSelLgota>(lgota,
                                                   [] {
                                                       // The constructor takes no data here, so the grid is
                                                       // filled after it, again for each window that is
                                                       // made.
                                                       auto* w = new TfrmSelLgota;
                                                       TariffDialogs::LgotaRequest r;
                                                       r.Rows.push_back({0, QStringLiteral("ПП-1"),
                                                                         QStringLiteral("О мерах"),
                                                                         QStringLiteral("Льгота")});
                                                       w->FillGridLgota(r);
                                                       return w;
                                                   }),
                               ui);
    std::unique_ptr<TfrmCountryInfo> country;
    // This window is used as constructed, with no data given to it.
    KordoTest::UseEveryControl(shown<TfrmCountryInfo>(country, [] { return new TfrmCountryInfo; }), ui);
}

TEST_F(TariffEveryControl, CodeChoiceAndCorrespondenceWindows) {
    // Declared before both windows, so the folder is still there when the last of them is
    // destroyed.
    ProgramFolder home; // the correspondence window keeps its history there
    std::unique_ptr<TfrmSubstCode> choice;
    KordoTest::UseEveryControl(
        shown<TfrmSubstCode>(choice,
                             [] {
                                 // A single candidate is enough: it gives the grid one row that
                                 // can be chosen below its headings.
                                 TariffDialogs::SubstCodeRequest r;
                                 r.Candidates.push_back({QStringLiteral("0302499001"),
                                                         QStringLiteral("0302499000"), QStringLiteral("10 %"),
                                                         QStringLiteral("без акциза")});
                                 return new TfrmSubstCode(r);
                             }),
        ui);
    std::unique_ptr<TfrmOpShowSubst> window;
    // The empty braces pass no search function, so the search button is also tried with nothing
    // behind it.
    KordoTest::UseEveryControl(shown<TfrmOpShowSubst>(window, [] { return new TfrmOpShowSubst({}); }), ui);
}
