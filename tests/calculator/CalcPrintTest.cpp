/*
 * Follows the printed calculation from the input record to the finished document. Placeholders
 * turns the record, the pay table and the total into named values, fillTemplate puts them into
 * CalcPay.ott, and the result is read back as paragraph texts, converted to PDF or handed to a
 * shell script that takes the place of the office program. The total is an argument of its own and
 * is not added up from the pay table. The path of the office program is shared by the whole test
 * process, so a test that changes it has to reset it before the next one runs.
 */
#include "calculator/CalcPrint.h"
#include "calculator/PaySlots.h"
#include "foundation/KordoTempFiles.h"
#include "platform/office/LibreOffice.h"
#include "platform/office/OdfTemplate.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/common/DemoFolder.h"
#include "tests/common/OdfFixture.h"
#include "tests/common/ProgramFolder.h"
#include "tests/common/QStringPrinter.h"
#include "tests/common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;
using namespace PaySlots;

namespace {

// Starts from a new calculation, so fields not set here keep their defaults; the expected "ИМ40"
// and the three "О" parts of #G36 rely on that.
TCalcInput Inputs() {
    TCalcInput in = CalcInput::NewCalcInput();
    // The angle brackets and the ampersand have meaning in XML, so this name comes through the
    // filled document intact only if the filling escapes it.
    in.edKntName = u"Поставка <№7> & Co"_s;
    in.edG7b = u"15.03.2024"_s;
    in.edG11 = u"КИТАЙ"_s;
    in.edG15 = u"КАЗАХСТАН"_s;
    in.edG34 = u"ГЕРМАНИЯ"_s;
    in.edG17 = u"УЗБЕКИСТАН"_s;
    in.edG23 = u"12650,5"_s;
    in.edG13 = u"12650,5"_s;
    in.edEuroRate = u"13700"_s;
    in.edG33 = u"8703231981"_s;
    in.edG45 = u"10000"_s;
    in.edKYE20 = u"0"_s;
    in.edKYE27 = u"1498"_s;
    in.edNBPV = u"0"_s;
    in.edG36b = u"Г"_s;
    in.edG37c = u"140"_s;
    return in;
}

// A missing name adds a failure and yields an empty string instead of ending the test, because the
// fatal ASSERT macros cannot be used in a function that returns a value.
QString valueOf(const QList<platform::office::Placeholder>& list, const QString& name) {
    for (const auto& p : list)
        if (p.name == name)
            return p.value;
    ADD_FAILURE() << "no placeholder " << name.toStdString();
    return {};
}

// Holds a program path for the length of a scope. The destructor sets nullopt, not the path that
// was set before, so overrides must follow one another and not nest.
struct SofficeOverride {
    explicit SofficeOverride(const QString& program) { platform::office::setSofficeProgram(program); }
    ~SofficeOverride() { platform::office::setSofficeProgram(std::nullopt); }
};

} // namespace

TEST(CalcPrint, PlaceholderValues) {
    CustVars::TPayTable pays{};
    const TCalcInput in = Inputs();
    QString error;
    // The pay table is all zero while the total is 1234567.5: #CustPay must come out empty and
    // #Itogo must still print the number passed in.
    const auto list = CalcPrint::Placeholders(in, pays, 1234567.5, &error);
    // The list is an optional, so the test has to stop here before it is dereferenced.
    ASSERT_TRUE(list) << error.toStdString();
    QStringList names;
    for (const auto& p : *list)
        names << p.name;
    // The order is part of the check: the positions 11 to 17 used further down are counted in this
    // list, from #G33 to #NBPV, right after #KontDopInfo at 10.
    EXPECT_EQ(names,
              (QStringList{u"#edKntName"_s,   u"#edG7b"_s, u"#Regim"_s, u"#edG11"_s,       u"#edG15"_s,
                           u"#edG34"_s,       u"#edG17"_s, u"#G23"_s,   u"#G13"_s,         u"#EuroRate"_s,
                           u"#KontDopInfo"_s, u"#G33"_s,   u"#G45"_s,   u"#KYE20"_s,       u"#KYE27"_s,
                           u"#G36"_s,         u"#G37"_s,   u"#NBPV"_s,  u"#GoodDopInfo"_s, u"#CustPay"_s,
                           u"#Itogo"_s}));
    EXPECT_EQ(valueOf(*list, u"#edKntName"_s), u"Поставка <№7> & Co");
    EXPECT_EQ(valueOf(*list, u"#edG7b"_s), u"15.03.2024 г.");
    EXPECT_EQ(valueOf(*list, u"#Regim"_s), u"ИМ40");
    EXPECT_EQ(valueOf(*list, u"#G23"_s), u"12 650,50");
    // The ten digits are grouped 4-2-3-1, so 8703231981 prints as 8703 23 198 1.
    EXPECT_EQ(valueOf(*list, u"#G33"_s), u"8703 23 198 1");
    EXPECT_EQ(valueOf(*list, u"#KYE27"_s), u"1 498,00");
    // The four parts edG36a to edG36d are joined with slashes; only the second was set by Inputs.
    EXPECT_EQ(valueOf(*list, u"#G36"_s), u"О/Г/О/О");
    EXPECT_EQ(valueOf(*list, u"#G37"_s), u"140");
    EXPECT_EQ(valueOf(*list, u"#KontDopInfo"_s), u"не представлена");
    // This text has two blanks between its words and the one for #KontDopInfo has one; the
    // comparison is exact, so the difference must be kept.
    EXPECT_EQ(valueOf(*list, u"#GoodDopInfo"_s), u"не  представлена");
    EXPECT_EQ(valueOf(*list, u"#CustPay"_s), u"");
    EXPECT_EQ(valueOf(*list, u"#Itogo"_s), u"1 234 567,50 сум");
    for (const auto& p : *list) {
        // Only the two features placeholders carry the firstOnly flag.
        const bool features = p.name == u"#KontDopInfo" || p.name == u"#GoodDopInfo";
        EXPECT_EQ(p.firstOnly, features) << p.name.toStdString();
        // The seven values from #G33 to #NBPV name #KontDopInfo in onlyAfter; for the others it
        // has to be empty.
        const bool afterContract = names.indexOf(p.name) >= 11 && names.indexOf(p.name) <= 17;
        EXPECT_EQ(p.onlyAfter, afterContract ? u"#KontDopInfo"_s : QString()) << p.name.toStdString();
    }

    // A rate written for more than one unit says for how many.
    TCalcInput counted = in;
    // A count of 1 adds nothing to the rate, while 10 and 100 add " за 10" and " за 100".
    counted.edG23Count = u"1"_s;
    counted.edG13Count = u"10"_s;
    counted.edEuroCount = u"100"_s;
    const auto countedList = CalcPrint::Placeholders(counted, pays, 0, &error);
    ASSERT_TRUE(countedList) << error.toStdString();
    EXPECT_EQ(valueOf(*countedList, u"#G23"_s), u"12 650,50");
    EXPECT_EQ(valueOf(*countedList, u"#G13"_s), u"12 650,50 за 10");
    EXPECT_EQ(valueOf(*countedList, u"#EuroRate"_s), u"13 700,00 за 100");

    // A number field that does not read stops before anything is filled.
    TCalcInput bad = in;
    // An empty field counts as not a number. The message gives the field's caption, not its
    // control name, and quotes the text as entered, here nothing between the quotes.
    bad.edKYE20 = QString();
    EXPECT_FALSE(CalcPrint::Placeholders(bad, pays, 0, &error));
    EXPECT_EQ(error, u"Расчёт не может быть напечатан!\r\nВ поле \"КУЕ пошлина\" указано не число: \"\"");
}

TEST(CalcPrint, FeaturesTexts) {
    TCalcInput in = Inputs();
    in.cbxIzKomercial = true;
    in.cbxIsNotDillerDEU = true;
    // The first line belongs to cbxFizFace and stays empty when that box is clear, hence the
    // leading line break; setting the box below fills that line and moves nothing else.
    EXPECT_EQ(CalcPrint::ContractFeatures(in), u"\r\nДля коммерческой деятельности\r\nНе диллер УзДЭУ Авто");
    in.cbxFizFace = true;
    EXPECT_EQ(CalcPrint::ContractFeatures(in),
              u"Физическое лицо\r\nДля коммерческой деятельности\r\nНе диллер УзДЭУ Авто");
    in.cbxIsCompleteDevice = true;
    in.cbxIsSmallCar = true;
    in.cbxIsLekarstva12 = true; // never printed
    EXPECT_EQ(CalcPrint::GoodsFeatures(in),
              u"Комплектное оборудование для строящихся объектов\r\nДля легковых автомобилей");
}

TEST(CalcPrint, PaymentListAddsUpToTheTotal) {
    // Value initialization sets each sum to zero, and payments with a zero sum get no line, so
    // only the slots set here can appear.
    CustVars::TPayTable pays{};
    pays[Index(CustomsFee)].Summa = 300000;
    pays[Index(ImportDuty)].Summa = 1897575;
    pays[Index(ValueAddedTax)].Summa = 2500000.5;
    // The fee line begins with a blank and has one blank before its sum, while the other lines
    // have three.
    EXPECT_EQ(CalcPrint::PaymentList(pays),
              u" Таможенные сборы 300 000,00\r\nТаможенная пошлина   1 897 575,00\r\n"
              u"Таможенный НДС   2 500 000,50");
    // Unlike the other payments, the fee keeps its line at zero, so the list then begins with a
    // bare line break.
    pays[Index(CustomsFee)].Summa = 0;
    EXPECT_TRUE(CalcPrint::PaymentList(pays).startsWith(u"\r\nТаможенная пошлина   "));
    // A sheet fee alone is enough to fill the first line: 0 and 16000 print as 16 000,00.
    pays[Index(CustomsFeeOfSheets)].Summa = 16000;
    // Each sum is different, so a sum printed under another payment's label would show. The
    // expected text also fixes the order of the last three lines: 6059, 5989, 4453.
    pays[Index(RecyclingFee)].Summa = 100;
    pays[Index(FeePP4453)].Summa = 21;
    pays[Index(FeeUP5989)].Summa = 19;
    pays[Index(FeeUP6059)].Summa = 18;
    pays[Index(FeePP3693)].Summa = 27; // shown in the grid, not part of the total: not printed
    EXPECT_EQ(CalcPrint::PaymentList(pays),
              u" Таможенные сборы 16 000,00\r\nТаможенная пошлина   1 897 575,00\r\nТаможенный НДС   2 500 "
              u"000,50\r\n"
              u"Сбор за Авто (79)   100,00\r\nСБОР (ПП-6059)   18,00\r\nСБОР (ПП-5989)   19,00\r\n"
              u"СБОР (ПП-4453)   21,00");
}

namespace {

// Fills the shipped template with Inputs and returns the paragraphs of the written document. The
// file stays at out for callers that need the document itself. Checks here are not fatal, and
// value_or supplies an empty list so that a failed Placeholders call is not dereferenced.
QStringList filledTexts(const CustVars::TPayTable& pays, double itogo, const QString& out) {
    QString error;
    const auto list = CalcPrint::Placeholders(Inputs(), pays, itogo, &error);
    EXPECT_TRUE(list) << error.toStdString();
    const QString tpl = KordoTest::demoProgramDir() + u"/Shablon/CalcPay.ott"_s;
    const auto r =
        platform::office::fillTemplate(tpl, out, list.value_or(QList<platform::office::Placeholder>()));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.unfilled.isEmpty()) << r.unfilled.join(u' ').toStdString();
    return officetest::paragraphTexts(officetest::entryData(officetest::readZip(out), u"content.xml"_s));
}

} // namespace

TEST(CalcPrint, ShippedTemplateHoldsEveryPlaceholderOnce) {
    QTemporaryDir tmp;
    CustVars::TPayTable pays{};
    pays[Index(CustomsFee)].Summa = 300000;
    pays[Index(ImportDuty)].Summa = 1897575;
    // The total is given by hand as the sum of the two payments: 300000 + 1897575 = 2197575.
    const QStringList texts = filledTexts(pays, 2197575, tmp.filePath(u"out.odt"_s));
    const QString all = texts.join(u'\n');
    // No input value contains a hash sign, so one found in the output is a placeholder of the
    // template that got no value.
    EXPECT_FALSE(all.contains(u'#')) << all.toStdString();
    for (const char16_t* expected :
         {u"Контракт: Поставка <№7> & Co", u"Дата расчёта: 15.03.2024 г.", u"ИМ40", u"8703 23 198 1",
          u"12 650,50", u"О/Г/О/О", u" Таможенные сборы 300 000,00\nТаможенная пошлина   1 897 575,00",
          u"Итого: 2 197 575,00 сум", u"не представлена", u"не  представлена"})
        EXPECT_TRUE(all.contains(QStringView(expected))) << QString::fromUtf16(expected).toStdString();
    // OpenDocument wants the mimetype entry first and uncompressed, so that the type can be read
    // without unpacking. Its content must name a text document, not the template type of the .ott
    // source.
    const auto entries = officetest::readZip(tmp.filePath(u"out.odt"_s));
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries[0].name, u"mimetype");
    EXPECT_TRUE(entries[0].stored);
    EXPECT_EQ(entries[0].data, "application/vnd.oasis.opendocument.text");
}

TEST(CalcPrint, FilledTemplateConvertsToPdf) {
    if (platform::office::findSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir tmp;
    CustVars::TPayTable pays{};
    pays[Index(CustomsFee)].Summa = 300000;
    pays[Index(ValueAddedTax)].Summa = 2500000.5;
    // Only the file is wanted here, so the returned paragraphs are dropped; 2800000.5 is 300000 +
    // 2500000.5.
    filledTexts(pays, 2800000.5, tmp.filePath(u"calc.odt"_s));
    QString error;
    const QString pdf = platform::office::convertTo(tmp.filePath(u"calc.odt"_s), u"pdf"_s,
                                                    tmp.filePath(u"pdf"_s), 120000, &error);
    ASSERT_FALSE(pdf.isEmpty()) << error.toStdString();
    QProcess pdftotext;
    // The dash as output name sends the text to standard output, where the test reads it. The tool
    // must be installed, otherwise the wait below fails.
    pdftotext.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char16_t* expected : {u"Расчёт таможенных платежей", u"Поставка <№7> & Co", u"8703 23 198 1",
                                     u"Таможенный НДС 2 500 000,50", u"Итого: 2 800 000,50 сум"}) {
        QString flat = text;
        // The layout option pads columns with runs of blanks, and the payment list itself writes
        // three before a sum, so runs are reduced to one before comparing.
        flat.replace(QRegularExpression(u"[ ]+"_s), u" "_s);
        EXPECT_TRUE(flat.contains(QStringView(expected)))
            << QString::fromUtf16(expected).toStdString() << "\n"
            << text.toStdString();
    }
}

// The blocks go through the conditions in the order PrintCalcPay meets them: office program,
// template, input values, then a full print. Each block has its own ScriptedUi, so its messages
// are counted from zero.
TEST(CalcPrint, PrintChecksFirstAndOpensTheFilledDocument) {
    ProgramFolder home;
    QTemporaryDir tmp;
    const QString log = tmp.filePath(u"args.txt"_s);
    const QString fake = tmp.filePath(u"fake-soffice"_s);
    // The script writes its arguments to the log, one per line, and ends; the log therefore shows
    // both that the program was started and with what.
    ASSERT_TRUE(KordoTest::writeFile(fake, ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log + "'\n").toUtf8()));
    QFile(fake).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const TCalcInput in = Inputs();
    CustVars::TPayTable pays{};
    pays[Index(ImportDuty)].Summa = 10;
    // A lambda, so that each call lists the folder afresh.
    auto tempFiles = [] { return QDir(KordoTempFiles::Folder()).entryList({u"CalcPay-*"_s}, QDir::Files); };

    {
        platform::ui::ScriptedUi ui;
        SofficeOverride none(tmp.filePath(u"absent"_s));
        EXPECT_FALSE(CalcPrint::PrintCalcPay(in, &pays, 10));
        EXPECT_EQ(ui.messageTexts(), QStringList{platform::office::libreOfficeMissingText()});
    }
    // Stays in force to the end of the test, so the remaining blocks get past the check for the
    // office program.
    SofficeOverride stand(fake);
    {
        platform::ui::ScriptedUi ui;
        EXPECT_FALSE(CalcPrint::PrintCalcPay(in, &pays, 10));
        EXPECT_EQ(ui.messageTexts(), QStringList{u"Не найден шаблон для печати расчета!!"_s});
    }
    // QFile::copy does not create folders, so Shablon has to exist before the template is copied.
    ASSERT_TRUE(QDir(home.path()).mkpath(u"Shablon"_s));
    ASSERT_TRUE(
        QFile::copy(KordoTest::demoProgramDir() + u"/Shablon/CalcPay.ott"_s, CalcPrint::TemplatePath()));
    {
        platform::ui::ScriptedUi ui;
        TCalcInput bad = in;
        bad.edG45 = u"abc"_s;
        EXPECT_FALSE(CalcPrint::PrintCalcPay(bad, &pays, 10));
        EXPECT_EQ(ui.shown.size(), 1u);
        // A refused print leaves neither a document in the temporary folder nor a started program.
        EXPECT_TRUE(tempFiles().isEmpty());
        EXPECT_FALSE(QFile::exists(log));
    }
    {
        platform::ui::ScriptedUi ui;
        // With a null table the total passed in is ignored as well: 10 goes in and 0,00 is
        // printed.
        ASSERT_TRUE(CalcPrint::PrintCalcPay(in, nullptr, 10)); // no current results
        EXPECT_TRUE(ui.shown.empty());
        // PrintCalcPay does not wait for the program to end, so the log is polled, for at most 200
        // times 20 ms, about four seconds.
        for (int i = 0; i < 200 && KordoTest::readFile(log).isEmpty(); ++i)
            QThread::msleep(20);
        const QStringList args = QString::fromUtf8(KordoTest::readFile(log)).split(u'\n', Qt::SkipEmptyParts);
        // The document itself, in the program's own LibreOffice profile.
        ASSERT_EQ(args.size(), 4);
        EXPECT_EQ(args[0],
                  u"-env:UserInstallation="_s + QUrl::fromLocalFile(home.file(u"LibreOffice"_s)).toString());
        EXPECT_EQ(args[2], u"-o");
        EXPECT_EQ(QFileInfo(args[3]).absolutePath(), QFileInfo(KordoTempFiles::Folder()).absoluteFilePath());
        // The document is still on disk after PrintCalcPay has returned, because the started
        // program has yet to read it.
        const QStringList texts =
            officetest::paragraphTexts(officetest::entryData(officetest::readZip(args[3]), u"content.xml"_s));
        EXPECT_TRUE(texts.contains(u"Итого: 0,00 сум"_s)) << texts.join(u'|').toStdString();
        EXPECT_FALSE(texts.join(u'\n').contains(u"Таможенная пошлина"));
    }
    // Removes the document that the successful print left behind.
    KordoTempFiles::RemoveAll();
}
