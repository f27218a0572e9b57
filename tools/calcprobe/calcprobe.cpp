// Runs one calculation of the calculator without a window and prints what the user would see.
//
//     calcprobe INPUT [--answer KIND=VALUE]... [--set AppRec.FIELD=VALUE]... [--bench N]
//
// INPUT is a file of "<control>value</control>" lines (the controls not named keep the values of
// a new calculation) or a saved calculation's .zip, read as the calculator reads saved
// calculations. The input check and the driver run as the calculate button runs them, with the
// dictionary database "NsiGtk" of the program folder (KORDO_HOME). Every message and question is printed on
// one line (line breaks as
// "\n"), every dialog as "dialog:" and its answer; then the grid rows, cells separated by tabs,
// and the "Итого:" row. Dialogs are answered in order per kind:
//   question=yes|no      rate=N, code=N (row N, 1 for the first)
//   lgota=apply|skip     brv=NUMBER|cancel
// With no answer left a dialog takes the first row, skips the privilege, cancels the vehicle count
// and answers No. --bench N times N calculations of the same input, and N of the same input with
// the goods code 8471300000, which every act table of the benchmark holds, so that the legal-act
// aggregator's share shows; each against its floor measured in the same run (one pass with the
// engine's row test over the import duty and excise tables and over each act table a member of the
// import lists names, and the hash lookups of the code's substitution chain; all resolved before
// the clock), the highest ratio last.

#include "calculator/CalcCP.h"
#include "calculator/CalcDriver.h"
#include "calculator/CalcGrid.h"
#include "calculator/CalcInputCheck.h"
#include "calculator/CalcSaved.h"
#include "calculator/CalculatorDialogs.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "foundation/SysUtils.h"
#include "foundation/TfrmDmKordo.h"
#include "foundation/UComVarEnv.h"
#include "foundation/UGlVar.h"
#include "platform/ui/Ui.h"
#include "tariff/TariffTables.h"
#include "tariff/dialogs/TariffDialogs.h"
#include "tariff/rates/CustFunRates.h"
#include "tools/actsbench/SyntheticActTables.h"
#include "tools/benchsupport/BenchFloor.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

bool quiet = false; // the benchmark's repeated runs print nothing

void print(const QString& line) {
    if (!quiet)
        std::printf("%s\n", line.toUtf8().constData());
}

QString oneLine(QString s) {
    s.replace(u"\r\n"_s, u"\\n"_s).replace(u'\r', u"\\n"_s).replace(u'\n', u"\\n"_s);
    return s;
}

// The scripted answers, per kind, in order.
struct Answers {
    QMap<QString, std::deque<QString>> queues;
    std::optional<QString> next(const QString& kind) {
        auto& q = queues[kind];
        if (q.empty())
            return std::nullopt;
        QString a = q.front();
        q.pop_front();
        return a;
    }
};

// A row number "N" (1 for the first) as an index; the first row without one.
int rowIndex(const std::optional<QString>& answer) {
    const int n = answer ? SysUtils::StrToIntDef(*answer, 1) : 1;
    return n > 0 ? n - 1 : 0;
}

class ProbeMessages : public platform::ui::Messages {
public:
    explicit ProbeMessages(Answers& a) : answers(a) {}
    void show(const QString& text, platform::ui::MsgType, const QString&) override {
        print(u"message: "_s + oneLine(text));
    }
    bool askYesNo(const QString& text, const QString&, const platform::ui::YesNoOptions&) override {
        const bool yes = answers.next(u"question"_s).value_or(u"no"_s) == u"yes";
        print(u"question: "_s + oneLine(text) + (yes ? u" -> yes"_s : u" -> no"_s));
        return yes;
    }

private:
    Answers& answers;
};

class ProbeTariffDialogs : public TariffDialogs::Dialogs {
public:
    explicit ProbeTariffDialogs(Answers& a) : answers(a) {}
    std::optional<TariffDialogs::RateChoiceAnswer>
    SelectRate(const TariffDialogs::RateChoiceRequest& r) override {
        TariffDialogs::RateChoiceAnswer a;
        a.NoElem = std::min(rowIndex(answers.next(u"rate"_s)), std::max<int>(0, int(r.Lines.size()) - 1));
        print(
            u"dialog: rate %1 of %2 for payment %3"_s.arg(a.NoElem + 1).arg(r.Lines.size()).arg(r.WhatRate));
        return a;
    }
    std::optional<TariffDialogs::SubstCodeAnswer>
    SelectSubstCode(const TariffDialogs::SubstCodeRequest& r) override {
        TariffDialogs::SubstCodeAnswer a;
        a.Index = std::min(rowIndex(answers.next(u"code"_s)), std::max<int>(0, int(r.Candidates.size()) - 1));
        print(u"dialog: code %1 of %2"_s.arg(a.Index + 1).arg(r.Candidates.size()));
        return a;
    }
    std::optional<TariffDialogs::LgotaAnswer> SelectLgota(const TariffDialogs::LgotaRequest& r) override {
        TariffDialogs::LgotaAnswer a;
        a.Apply = answers.next(u"lgota"_s).value_or(u"skip"_s) == u"apply";
        print(u"dialog: privilege for payment %1, %2 rows -> %3"_s.arg(r.PayNo)
                  .arg(r.Rows.size())
                  .arg(a.Apply ? u"apply"_s : u"skip"_s));
        return a;
    }

private:
    Answers& answers;
};

class ProbeCalculatorDialogs : public CalculatorDialogs::Dialogs {
public:
    explicit ProbeCalculatorDialogs(Answers& a) : answers(a) {}
    std::optional<double> AskAvtoUtilSbor(const CalculatorDialogs::AvtoUtilSborRequest&) override {
        const std::optional<QString> answer = answers.next(u"brv"_s);
        double v = 0;
        if (!answer || *answer == u"cancel" ||
            !SysUtils::TryStrToFloat(QString(*answer).replace(u'.', u','), v)) {
            print(u"dialog: vehicle count -> cancel"_s);
            return std::nullopt;
        }
        print(u"dialog: vehicle count -> "_s + SysUtils::FloatToStr(v));
        return v;
    }

private:
    Answers& answers;
};

bool setAppRec(const QString& field, const QString& value) {
    const bool on = value == u"1" || value.compare(u"true"_s, Qt::CaseInsensitive) == 0;
    UGlVar::TAppRec& a = UGlVar::AppRec;
    const QMap<QString, bool*> flags = {{u"CalcAvtoUtilSbor"_s, &a.CalcAvtoUtilSbor},
                                        {u"UsePp467_30122022"_s, &a.UsePp467_30122022},
                                        {u"SetPrefByLgotaDoc"_s, &a.SetPrefByLgotaDoc},
                                        {u"IsShowAskLgotaWindow"_s, &a.IsShowAskLgotaWindow},
                                        {u"IsNeedLgotaAccept"_s, &a.IsNeedLgotaAccept},
                                        {u"WasShowWindowForThisPay"_s, &a.WasShowWindowForThisPay}};
    if (bool* flag = flags.value(field)) {
        *flag = on;
        return true;
    }
    if (field == u"LgotaPrefByDocType") {
        a.LgotaPrefByDocType = value;
        return true;
    }
    return false;
}

// The number of rows a table is named to hold (its name ends with tableName).
int namedSize(const QString& tableName) {
    for (const TariffTables::TableInfo& t : TariffTables::AllTables())
        if (t.Name.endsWith(tableName))
            return t.Named;
    return 0;
}

// The table's own rows after synthetic rows of this program up to its named size. The synthetic
// codes begin with "00", which no goods code does, so every lookup walks past all of them.
template <class Row, class Make>
std::vector<Row> filled(std::span<const Row> own, const QString& tableName, Make make) {
    std::vector<Row> rows;
    const int synthetic = std::max(0, namedSize(tableName) - int(own.size()));
    for (int i = 0; i < synthetic; ++i) {
        const QString code = u"00%1"_s.arg(i, 8, 10, QLatin1Char('0'));
        rows.push_back(make(code, i));
    }
    rows.insert(rows.end(), own.begin(), own.end());
    return rows;
}

// The floor of an import calculation, its tables resolved once: the rows of the import duty and
// excise tables and of the import lists' act tables that hold the code, and the chain lookups.
struct ImportFloor {
    ImportFloor()
        : acts(CustType::rgtImp), duty(TariffTables::ArrRate20()), excise(TariffTables::ArrRate27()),
          i2025(bench::IndexNewCodes(TariffTables::ArrSubstTnvedCode_2022_2025())),
          i2022(bench::IndexNewCodes(TariffTables::ArrSubstTnvedCode_2017_2022())),
          i2017(bench::IndexNewCodes(TariffTables::ArrPKM1042_30122017())) {}
    long long operator()(const QString& code, TDateTime day) const {
        return bench::ScanRanges(duty, code) + bench::ScanRanges(excise, code) + acts.Scan(code, day) +
               bench::ChainLookups(i2025, i2022, i2017, code);
    }
    actsbench::MemberTables acts;
    std::span<const CustType::TRate20Rec> duty;
    std::span<const Rate27::TRate2727Rec> excise;
    bench::CodeIndex i2025, i2022, i2017;
};

// Runs each calculation n times over the tables filled to their named sizes against its floor,
// prints the figures and last the highest ratio.
void benchmark(int n, const std::vector<std::pair<QString, CalcInput::TCalcInput>>& cases,
               const std::function<bool(const CalcInput::TCalcInput&)>& calculate) {
    namespace T = TariffTables;
    auto duty = filled<CustType::TRate20Rec>(T::ArrRate20(), u"ArrRate20"_s, [](const QString& c, int i) {
        CustType::TRate20Rec r;
        r.MinKod = c;
        r.MaxKod = c;
        r.SDate = u"01.01.2019"_s;
        r.ProcRate = i % 30;
        r.EkoRate = i % 2;
        r.KindRate = i % 3;
        return r;
    });
    auto exportDuty =
        filled<CustType::TRate25Rec>(T::ArrRate25(), u"ArrRate25"_s, [](const QString& c, int i) {
            CustType::TRate25Rec r;
            r.MinKod = c;
            r.MaxKod = c;
            r.SDate = u"01.01.2019"_s;
            r.ProcRate = i % 10;
            return r;
        });
    auto excise = filled<Rate27::TRate2727Rec>(T::ArrRate27(), u"ArrRate27"_s, [](const QString& c, int i) {
        Rate27::TRate2727Rec r;
        r.MinKod = c;
        r.MaxKod = c;
        r.SDate = u"01.01.2019"_s;
        r.ProcRate = i % 20;
        r.EkoVal = u"860"_s;
        return r;
    });
    const auto subst = [](const QString& c, int) {
        CustType::TSubstTnvedCodeRec r;
        r.NewCode = c;
        r.PrevCode = c;
        return r;
    };
    auto t2025 = filled<CustType::TSubstTnvedCodeRec>(T::ArrSubstTnvedCode_2022_2025(),
                                                      u"ArrSubstTnvedCode_2022_2025"_s, subst);
    auto t2022 = filled<CustType::TSubstTnvedCodeRec>(T::ArrSubstTnvedCode_2017_2022(),
                                                      u"ArrSubstTnvedCode_2017_2022"_s, subst);
    auto t2017 =
        filled<CustType::TSubstTnvedCodeRec>(T::ArrPKM1042_30122017(), u"ArrPKM1042_30122017"_s, subst);
    std::printf(
        "calcprobe: tables of %zu duty, %zu export-duty, %zu excise rows and %zu, %zu, %zu correspondences\n",
        duty.size(), exportDuty.size(), excise.size(), t2025.size(), t2022.size(), t2017.size());
    const actsbench::SyntheticFill acts = actsbench::FillActTablesToNamedSizes();
    std::printf("calcprobe: %d act tables filled with %d rows\n", acts.Tables, acts.Rows);
    T::ScopedRate20 d(std::move(duty));
    T::ScopedRate25 e(std::move(exportDuty));
    T::ScopedRate27 x(std::move(excise));
    T::ScopedSubst s(std::move(t2025), std::move(t2022), std::move(t2017));
    const ImportFloor floor;
    QString worst;
    double worstRatio = 0;
    for (const auto& [label, input] : cases) {
        quiet = true;
        calculate(input); // the indexes are built once, outside the timing
        const QString code = input.edG33;
        const bench::Figures f = bench::Compare(
            5, std::max(1, n / 5), [&](int) { calculate(input); },
            [&](int) { bench::Sink = bench::Sink + floor(code, CustVars::DateOfCalc); });
        quiet = false;
        std::printf(
            "calcprobe: %s, code %s: %d calculations, %.3f ms each, floor %.3f ms, ratio %.1f\u00d7\n",
            qPrintable(label), qPrintable(code), 5 * std::max(1, n / 5), f.Work, f.Floor, f.ratio());
        if (f.ratio() > worstRatio) {
            worst = label;
            worstRatio = f.ratio();
        }
    }
    std::printf("calcprobe: highest ratio to its floor: %s\n", qPrintable(worst));
    bench::PrintRatio(worstRatio);
}

int usage() {
    std::fprintf(stderr, "usage: calcprobe INPUT [--answer KIND=VALUE]... [--set AppRec.FIELD=VALUE]... "
                         "[--bench N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    UComVar::SetComVar();
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    Answers answers;
    int bench = 0;
    QString inputPath;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == u"--answer" || a == u"--set" || a == u"--bench") && i + 1 < args.size()) {
            const QString v = args[++i];
            const qsizetype eq = v.indexOf(u'=');
            if (a == u"--bench") {
                bench = SysUtils::StrToIntDef(v, 0);
                if (bench <= 0)
                    return usage();
            } else if (eq <= 0) {
                return usage();
            } else if (a == u"--answer") {
                answers.queues[v.left(eq)].push_back(v.mid(eq + 1));
            } else if (!v.startsWith(u"AppRec."_s) || !setAppRec(v.mid(7, eq - 7), v.mid(eq + 1))) {
                std::fprintf(stderr, "calcprobe: unknown switch %s\n", qPrintable(v));
                return 2;
            }
        } else if (!a.startsWith(u"--"_s) && inputPath.isEmpty()) {
            inputPath = a;
        } else {
            return usage();
        }
    }

    ProbeMessages messages(answers);
    platform::ui::setMessages(&messages);
    ProbeTariffDialogs tariffDialogs(answers);
    TariffDialogs::setDialogs(&tariffDialogs);
    ProbeCalculatorDialogs calculatorDialogs(answers);
    CalculatorDialogs::setDialogs(&calculatorDialogs);

    // The check looks regimes and preferences up in the dictionaries; without them it refuses.
    TfrmDmKordo dm;
    if (!dm.OpenNsiGtk(UComVar::ProgramFile(u"NsiGtk"_s)))
        std::fprintf(stderr, "calcprobe: the dictionary database cannot be opened: %s\n",
                     qPrintable(dm.dbNsiGtk.errorString()));

    CalcInput::TCalcInput input = CalcInput::NewCalcInput();
    if (inputPath.endsWith(u".zip"_s, Qt::CaseInsensitive)) {
        if (!CalcSaved::OpenCalc(inputPath, input))
            return 1;
    } else {
        QFile f(inputPath);
        if (!f.open(QIODevice::ReadOnly) || f.size() > CalcSaved::MaxEntrySize) {
            std::fprintf(stderr, "calcprobe: cannot read %s\n", qPrintable(inputPath));
            return 1;
        }
        CalcSaved::ApplySavedValues(input, CalcSaved::ParseSavedEntry(f.readAll()));
    }

    const auto calculate = [](const CalcInput::TCalcInput& given) {
        CalcInput::TCalcInput in = given;
        // One calculation session, as the calculate button runs them.
        CalcContext::TSession calculation(CalcContext::TSession::TEnd::Keep);
        if (!CalcInputCheck::CheckValidInputBeforeCalc(in).Ok)
            return false;
        if (CalcDriver::CalcCustomsPay(in))
            calculation.Commit();
        return true;
    };
    if (!calculate(input))
        return 1;
    for (const QStringList& row : CalcGrid::PayGridRows(CustVars::GoodPay, 0))
        print(row.join(u'\t'));
    print(QStringList{QString(), QString(), QString(), QString(), u"Итого:"_s,
                      CalcGrid::FormatSum(CalcCP::Itogo)}
              .join(u'\t'));

    if (bench > 0) {
        // The same input with a code that every act table of the benchmark holds.
        CalcInput::TCalcInput withActs = input;
        withActs.edG33 = u"8471300000"_s;
        benchmark(bench, {{u"the input"_s, input}, {u"the input with a code in every act table"_s, withActs}},
                  calculate);
    }
    platform::ui::setMessages(nullptr);
    TariffDialogs::setDialogs(nullptr);
    CalculatorDialogs::setDialogs(nullptr);
    return 0;
}
