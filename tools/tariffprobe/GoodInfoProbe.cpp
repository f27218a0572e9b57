// The goods card's routines for tariffprobe: the payment lines, the report pages, the licence and
// certificate requirements, and the headless card refill:
//
//   tariffprobe card --code C --date D --regime imp|exp [--trade K] [--origin K] [--send K]
//                    [--page NAME]
//
// prints one JSON object with every line by its control name and, with --page, that page's text.

#include "foundation/CustVars.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/dialogs/ScriptedTariffDialogs.h"
#include "tariff/goodscard/CustFunGoodLines.h"
#include "tariff/goodscard/CustFunLawInfo.h"
#include "tariff/goodscard/CustFunLicense.h"
#include "tariff/goodscard/GoodInfoCard.h"
#include "tariff/goodscard/GoodInfoCardLines.h"
#include "tariff/rates/CustFunRateLines.h"
#include "tools/tariffprobe/ProbeCall.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace probe {

namespace {

// Turns argument i of the call into a regime group through byName. The map is static, so it is
// built on the first call and shared by the later ones; a new group has to be added both to the
// map and to the phrase that lists the names.
TRegimType regimeGroup(const Call& c, int i) {
    static const std::map<QString, TRegimType> names = {
        {"rgtImp", rgtImp}, {"rgtExp", rgtExp}, {"rgtTr", rgtTr}};
    return byName(c, i, names, "a regime group (rgtImp, rgtExp, rgtTr)");
}

// Works as regimeGroup does, for the argument that selects the text form.
TTypeGoodInfoString form(const Call& c, int i) {
    static const std::map<QString, TTypeGoodInfoString> names = {{"gisNone", gisNone},
                                                                 {"gisGoodInfoTEdit", gisGoodInfoTEdit},
                                                                 {"gisTextString", gisTextString},
                                                                 {"gisHtmlString", gisHtmlString}};
    return byName(c, i, names, "a text form");
}

// The import levy's records and texts.
void levyGlobals(Call& c) {
    // Copies the globals into c.out beside the routine's own result, so it has to run after the
    // routine that fills them. With no records the key is still written, holding an empty array.
    QJsonArray list;
    for (const TSborNaImportRec& r : CustVars::ArrSborNaImportRec)
        list.append(QJsonObject{
            {"NeedSbor", r.NeedSbor}, {"Rate", r.Rate}, {"EditStr", r.EditStr}, {"MemoStr", r.MemoStr}});
    c.out["ArrSborNaImportRec"] = list;
    c.out["SborNaImportStrForEdit"] = CustVars::SborNaImportStrForEdit;
    c.out["SborNaImportStrForMemo"] = CustVars::SborNaImportStrForMemo;
}

} // namespace

// Registers each routine under its qualified name as a lambda that reads its arguments by
// position, calls the routine and stores what it returns in c.result. Positions follow the
// parameter order of the C++ function, which differs even between related routines, so an index
// can't be carried over from a neighbour. Routines whose effect also lies in globals copy those to
// c.out after the call. Assigning to m replaces an entry already held under the same name.
void AddGoodInfoRoutines(std::map<QString, Routine>& m) {
    m["CustFun.GetRate10InfoString"] = [](Call& c) {
        c.result = CustFun::GetRate10InfoString(arg(c, 0), arg(c, 1), flag(c, 2), flag(c, 3), flag(c, 4),
                                                flag(c, 5), arg(c, 6));
    };
    m["CustFun.GetRate10InfoMemo"] = [](Call& c) {
        c.result = CustFun::GetRate10InfoMemo(arg(c, 0), arg(c, 1), flag(c, 2), flag(c, 3), flag(c, 4),
                                              flag(c, 5), arg(c, 6), flag(c, 7));
    };
    // Only the text form is passed here; the goods code and the date are not among the arguments.
    m["CustFun.GetRate20InfoString"] = [](Call& c) { c.result = CustFun::GetRate20InfoString(form(c, 0)); };
    m["CustFun.GetRate27InfoString"] = [](Call& c) { c.result = CustFun::GetRate27InfoString(form(c, 0)); };
    m["CustFun.ShowPay20Info"] = [](Call& c) {
        c.result = CustFun::ShowPay20Info(arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), arg(c, 4), date(c, 5),
                                          form(c, 6), flag(c, 7));
    };
    m["CustFun.ShowPay25Info"] = [](Call& c) {
        c.result = CustFun::ShowPay25Info(arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), arg(c, 4), date(c, 5),
                                          form(c, 6), flag(c, 7));
    };
    // The date comes first here, whereas ShowPay25Info takes it as argument 5.
    m["CustFun.GetRate25InfoString"] = [](Call& c) {
        c.result = CustFun::GetRate25InfoString(date(c, 0), arg(c, 1), form(c, 2));
    };
    m["CustFun.ShowPay27Info"] = [](Call& c) {
        c.result = CustFun::ShowPay27Info(arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), form(c, 4));
    };
    m["CustFun.ShowPay27Info_01012000"] = [](Call& c) {
        c.result = CustFun::ShowPay27Info_01012000(arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3));
    };
    m["CustFun.ShowPay27Info_01012021"] = [](Call& c) {
        c.result = CustFun::ShowPay27Info_01012021(arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), form(c, 4));
    };
    m["CustFun.CheckIsNeedNDS"] = [](Call& c) { c.result = CustFun::CheckIsNeedNDS(arg(c, 0), arg(c, 1)); };
    m["CustFun.ShowPay29Info"] = [](Call& c) { c.result = CustFun::ShowPay29Info(arg(c, 0), arg(c, 1)); };
    m["CustFun.ShowPaySborFfInfo"] = [](Call& c) {
        c.result = CustFun::ShowPaySborFfInfo(arg(c, 0), arg(c, 1));
    };
    m["CustFun.ShowPaySborImportInfo"] = [](Call& c) {
        c.result =
            CustFun::ShowPaySborImportInfo(arg(c, 0), arg(c, 1), arg(c, 2), regimeGroup(c, 3), date(c, 4));
        // The list was not cleared before this call, so the records reported are whatever the
        // routine left in it.
        levyGlobals(c);
    };
    m["CustFun.GetStr76PayInfo"] = [](Call& c) {
        // Emptied first so that records left by an earlier call in the same process can't show up
        // in this call's output.
        CustVars::ArrSborNaImportRec.clear();
        c.result = CustFun::GetStr76PayInfo(arg(c, 0), arg(c, 1), arg(c, 2), regimeGroup(c, 3));
        levyGlobals(c);
    };
    m["CustFun.GetStrUkrainaSborInfo"] = [](Call& c) {
        CustVars::ArrSborNaImportRec.clear();
        // The regime group is argument 0 here, but argument 3 in GetStr76PayInfo.
        c.result = CustFun::GetStrUkrainaSborInfo(regimeGroup(c, 0), arg(c, 1), arg(c, 2), date(c, 3));
        levyGlobals(c);
    };
    m["CustFun.GetSborExportInfoString"] = [](Call& c) {
        c.result = CustFun::GetSborExportInfoString(form(c, 0));
        // Read after the call, so that the output shows both texts as the routine left them.
        c.out["SborNaExportStrForEdit"] = CustVars::SborNaExportStrForEdit;
        c.out["SborNaExportStrForMemo"] = CustVars::SborNaExportStrForMemo;
    };
    m["CustFun.GetStringPay10LawInfo2"] = [](Call& c) {
        c.result = CustFun::GetStringPay10LawInfo2(arg(c, 0), arg(c, 1), flag(c, 2), flag(c, 3), flag(c, 4),
                                                   flag(c, 5), arg(c, 6));
    };
    m["CustFun.FillPay10LawInfo2"] = [](Call& c) {
        // The leading flag moves the rest up by one against GetStringPay10LawInfo2: the first two
        // texts are arguments 1 and 2, the four flags 3 to 6, and the last text 7.
        c.result = CustFun::FillPay10LawInfo2(flag(c, 0), arg(c, 1), arg(c, 2), flag(c, 3), flag(c, 4),
                                              flag(c, 5), flag(c, 6), arg(c, 7), flag(c, 8));
    };
    m["CustFun.FillPay20LawInfo"] = [](Call& c) {
        c.result = CustFun::FillPay20LawInfo(arg(c, 0), arg(c, 1), flag(c, 2));
    };
    m["CustFun.FillPay25LawInfo"] = [](Call& c) {
        c.result = CustFun::FillPay25LawInfo(arg(c, 0), flag(c, 1));
    };
    m["CustFun.FillPay27LawInfo"] = [](Call& c) {
        c.result = CustFun::FillPay27LawInfo(arg(c, 0), arg(c, 1), flag(c, 2));
    };
    m["CustFun.GetRefStringForGoodInfo27"] = [](Call& c) {
        c.result = CustFun::GetRefStringForGoodInfo27(date(c, 0));
    };
    m["CustFun.FillPay29LawInfo"] = [](Call& c) {
        c.result = CustFun::FillPay29LawInfo(arg(c, 0), flag(c, 1), arg(c, 2));
    };
    m["CustFun.FillSborFfLawInfo"] = [](Call& c) {
        c.result = CustFun::FillSborFfLawInfo(arg(c, 0), arg(c, 1), flag(c, 2));
    };
    m["CustFun.FillSborImportLawInfo"] = [](Call& c) {
        c.result = CustFun::FillSborImportLawInfo(arg(c, 0));
    };
    m["CustFun.ShowLicenseInfo"] = [](Call& c) { c.result = CustFun::ShowLicenseInfo(arg(c, 0), arg(c, 1)); };
    m["CustFun.CheckIsNeedLicense"] = [](Call& c) {
        c.result = CustFun::CheckIsNeedLicense(arg(c, 0), arg(c, 1));
    };
    m["CustFun.ShowSertificatInfo"] = [](Call& c) {
        c.result = CustFun::ShowSertificatInfo(arg(c, 0), arg(c, 1));
    };
    m["CustFun.CheckIsNeedSertificats"] = [](Call& c) {
        c.result = CustFun::CheckIsNeedSertificats(arg(c, 0), arg(c, 1));
    };
    m["CustFun.ShowOtherInfo"] = [](Call& c) { c.result = CustFun::ShowOtherInfo(arg(c, 0)); };
    m["CustFun.FillSertificatLawInfo"] = [](Call& c) {
        c.result = CustFun::FillSertificatLawInfo(arg(c, 0), arg(c, 1), flag(c, 2));
    };
    m["CustFun.FillLicenseLawInfo"] = [](Call& c) {
        c.result = CustFun::FillLicenseLawInfo(arg(c, 0), arg(c, 1), flag(c, 2));
    };
    m["CustFun.AbsentRequirementMembers"] = [](Call& c) {
        // Takes no arguments; the string list becomes a JSON array of strings.
        c.result = QJsonArray::fromStringList(CustFun::AbsentRequirementMembers());
    };
}

// Parses the options, fills the card, then prints it. The list is taken by value because parsing
// consumes it. Returns 2 for bad usage or an unknown page, 1 when the fill fails and 0 otherwise.
int RunCard(QStringList a) {
    const auto usage = [] {
        std::fprintf(stderr,
                     "usage: tariffprobe card --code C --date D --regime imp|exp [--trade K] [--origin K] "
                     "[--send K] [--page NAME]\n");
        return 2;
    };
    GoodInfo::TGoodInfoQuery q;
    QString page;
    bool haveDate = false;
    bool haveRegime = false;
    while (!a.isEmpty()) {
        const QString opt = a.takeFirst();
        // Every option needs a value, so a name at the end of the list is refused before it is
        // even looked at: "--code X --page" ends here. When an option is repeated, the last value
        // counts.
        if (a.isEmpty())
            return usage();
        const QString v = a.takeFirst();
        if (opt == QLatin1String("--code")) {
            q.Code = v;
        } else if (opt == QLatin1String("--date")) {
            // An unreadable date is not refused here but by the check after the loop, and a later
            // --date replaces this outcome.
            haveDate = SysUtils::TryStrToDate(v, q.Date);
        } else if (opt == QLatin1String("--regime") &&
                   (v == QLatin1String("imp") || v == QLatin1String("exp"))) {
            // Only imp and exp get this far; another value fails the condition above and falls
            // through to the usage message.
            q.Export = v == QLatin1String("exp");
            haveRegime = true;
        } else if (opt == QLatin1String("--trade")) {
            q.TradeKod = v;
        } else if (opt == QLatin1String("--origin")) {
            q.OrKod = v;
        } else if (opt == QLatin1String("--send")) {
            q.SendKod = v;
        } else if (opt == QLatin1String("--page")) {
            page = v;
        } else {
            return usage();
        }
    }
    // Code, date and regime are required; the three country codes and the page may be left out.
    if (q.Code.isEmpty() || !haveDate || !haveRegime)
        return usage();
    // Checked before the card is filled, so a mistyped page name ends the run without any JSON.
    // The dereference of the built page further down relies on this check too.
    if (!page.isEmpty() && !GoodInfo::PageNames().contains(page)) {
        std::fprintf(stderr, "unknown page: %s (one of %s)\n", qPrintable(page),
                     qPrintable(GoodInfo::PageNames().join(QLatin1String(", "))));
        return 2;
    }
    // The names are looked up once all options are read, since these may come in any order, and
    // before FillGoodInfo, which receives them in the query.
    q.TradeName = CustFun::GetCountrySmallNameFromCodeInArrCountry(q.TradeKod);
    q.OrName = CustFun::GetCountrySmallNameFromCodeInArrCountry(q.OrKod);
    q.SendName = CustFun::GetCountrySmallNameFromCodeInArrCountry(q.SendKod);
    // Has to exist before FillGoodInfo runs and outlive it, because the requests it collected are
    // read afterwards.
    TariffDialogs::ScriptedTariffDialogs dialogs; // a code choice is closed without an answer
    GoodInfo::TGoodInfoLines l;
    // A failed fill doesn't stop the run: the lines are printed as they stand, with a failure mark
    // and exit code 1.
    const bool filled = GoodInfo::FillGoodInfo(q, l);
    QJsonObject o;
    for (const GoodInfo::TCardLine& line : GoodInfo::CardLines()) {
        // Text is a pointer to a member of the lines record, so the CardLines table decides which
        // field goes under which control name. CaptionText is null for a line without a caption of
        // its own and must be tested before use.
        o[line.Control] = l.*line.Text;
        if (line.CaptionText)
            o[line.CaptionControl] = l.*line.CaptionText;
    }
    // The key is present only on failure; a reader should test for its presence rather than expect
    // false.
    if (!filled)
        o["failed"] = true;
    // Present only if a code choice was requested. Just the first request is counted: with three
    // candidates there, the value is 3, however many requests followed.
    if (!dialogs.substRequests.empty())
        o["codeChoiceCandidates"] = int(dialogs.substRequests.front().Candidates.size());
    // The page shares the object with the card lines, under its own name, and is built even after
    // a failed fill.
    if (!page.isEmpty())
        o[page] = *GoodInfo::BuildGoodInfoPage(page, q, l);
    // Standard output carries only the JSON, while the usage and unknown page messages go to
    // stderr, so a caller can parse the output whole even when the exit code is 1.
    std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Indented).constData());
    return filled ? 0 : 1;
}

} // namespace probe
