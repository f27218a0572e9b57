/*
 * Turns the inputs of the calculator window and a table of payments into a filled office document.
 * PrintCalcPay drives the work: it checks the preconditions, has Placeholders build the list of
 * names and values, reserves a file, fills the template into it and opens it. Placeholders takes
 * its longer texts from ContractFeatures, GoodsFeatures and PaymentList, and reads the numbers
 * through the NumberFields table. Messages and files are handled in PrintCalcPay alone; the
 * functions below it hand back texts or an error string.
 */
#include "calculator/CalcPrint.h"

#include "calculator/CalcGrid.h"
#include "calculator/PaySlots.h"
#include "foundation/KordoTempFiles.h"
#include "foundation/SysUtils.h"
#include "foundation/UComVarEnv.h"
#include "foundation/ptStrFun.h"
#include "platform/office/LibreOffice.h"
#include "platform/office/OdfTemplate.h"
#include "platform/ui/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace CalcPrint {

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;
using platform::office::Placeholder;

namespace {

// Lines of the ticked boxes; every line after the first box's place begins with a line break.
QString Features(const TCalcInput& input,
                 std::initializer_list<std::pair<CalcInput::TCheckField, QString>> boxes,
                 const QString& none) {
    QString text;
    bool first = true;
    bool any = false;
    for (const auto& [box, line] : boxes) {
        if (input.*box) {
            text += (first ? QString() : u"\r\n"_s) + line;
            any = true;
        }
        // Cleared whether or not the box was ticked, because it marks the place in the list and
        // not the first line written. With only the second box ticked, the text is a line break
        // followed by that box's line.
        first = false;
    }
    return any ? text : none;
}

// The number fields of the print-out with the window's labels.
struct TNumberField {
    // The key that NumberField searches for, and the same name that is handed to add. Label
    // appears only in the message about a field that is not a number.
    const char16_t* Placeholder;
    CalcInput::TTextField Control;
    const char16_t* Label;
};

const TNumberField NumberFields[] = {
    {u"#G23", &TCalcInput::edG23, u"Курс валюты контракта"},
    {u"#G13", &TCalcInput::edG13, u"Курс доллара"},
    {u"#EuroRate", &TCalcInput::edEuroRate, u"Курс Евро"},
    {u"#G45", &TCalcInput::edG45, u"Там. стоимость"},
    {u"#KYE20", &TCalcInput::edKYE20, u"КУЕ пошлина"},
    {u"#KYE27", &TCalcInput::edKYE27, u"КУЕ акциз"},
    {u"#NBPV", &TCalcInput::edNBPV, u"Норма безпошлинного ввоза ($ США)"},
};

const TNumberField* NumberField(const char16_t* placeholder) {
    // Views are compared so that the characters count; comparing the raw pointers would tell only
    // whether both are the same literal in memory.
    for (const TNumberField& f : NumberFields)
        if (QStringView(f.Placeholder) == QStringView(placeholder))
            return &f;
    // The number helper in Placeholders uses the pointer directly, so every name passed to it
    // needs a row in NumberFields.
    return nullptr;
}

} // namespace

QString TemplatePath() {
    return UComVar::ProgramFile(u"Shablon/CalcPay.ott"_s);
}

QString ContractFeatures(const TCalcInput& input) {
    return Features(input,
                    {{&TCalcInput::cbxFizFace, u"Физическое лицо"_s},
                     {&TCalcInput::cbxIzKomercial, u"Для коммерческой деятельности"_s},
                     {&TCalcInput::cbxIsNotDillerDEU, u"Не диллер УзДЭУ Авто"_s}},
                    u"не представлена"_s);
}

QString GoodsFeatures(const TCalcInput& input) {
    return Features(
        input,
        {{&TCalcInput::cbxIsCompleteDevice, u"Комплектное оборудование для строящихся объектов"_s},
         {&TCalcInput::cbxIsPackForSale, u"Упаковано для розничной продажи"_s},
         {&TCalcInput::cbxIsSoftware, u"Программное обеспечение"_s},
         {&TCalcInput::cbxIsSmallCar, u"Для легковых автомобилей"_s}},
        u"не  представлена"_s);
}

QString PaymentList(const CustVars::TPayTable& pays) {
    // The printed payments in slot order. The per-sheet fee and the recycling and decree fees are
    // printed too, so that the lines add up to the printed total.
    QString text;
    for (const PaySlots::TSlotRow& p : PaySlots::Rows()) {
        const double summa = pays[PaySlots::Index(p.Slot)].Summa;
        // A slot without a print label is left out even when it holds a sum.
        if (p.PrintLabel.isEmpty() || summa <= 0)
            continue;
        // Relies on the slot values being ordered, with the fee lines up to CustomsFee. If both
        // fee lines have sums, the first starts the text and the second follows a line break. If
        // the first sum belongs to a later slot, the text begins with a line break.
        const bool startsList = text.isEmpty() && p.Slot <= PaySlots::CustomsFee;
        text += (startsList ? QString() : u"\r\n"_s) + p.PrintLabel + CalcGrid::FormatSum(summa);
    }
    return text;
}

std::optional<QList<Placeholder>> Placeholders(const TCalcInput& input, const CustVars::TPayTable& pays,
                                               double itogo, QString* error) {
    QList<Placeholder> list;
    // A bad number does not stop the building of the list; the flag discards the whole list at the
    // end.
    bool failed = false;
    const auto add = [&](const char16_t* name, const QString& value, bool firstOnly = false,
                         const QString& onlyAfter = {}) {
        list.append(Placeholder{QString::fromUtf16(name), value, firstOnly, onlyAfter});
    };
    const auto number = [&](const char16_t* placeholder) {
        const TNumberField* f = NumberField(placeholder);
        const QString text = input.*f->Control;
        double value = 0;
        if (!SysUtils::TryStrToFloat(text, value)) {
            // Only the first unreadable field is reported, in the order of the calls below: a bad
            // edG23 hides a bad edG13. A caller may pass a null error and still learns of the
            // failure from the empty result.
            if (!failed && error)
                *error = u"Расчёт не может быть напечатан!\r\nВ поле \""_s + QString::fromUtf16(f->Label) +
                         u"\" указано не число: \""_s + text + u"\""_s;
            failed = true;
        }
        return CalcGrid::FormatSum(value);
    };
    // Must stay equal to the name under which ContractFeatures is added below, since the entries
    // that carry it refer to that placeholder.
    const QString afterContract = u"#KontDopInfo"_s;

    add(u"#edKntName", input.edKntName);
    add(u"#edG7b", input.edG7b + u" г."_s);
    add(u"#Regim", input.edG1a + input.edG1b);
    add(u"#edG11", input.edG11);
    add(u"#edG15", input.edG15);
    add(u"#edG34", input.edG34);
    add(u"#edG17", input.edG17);
    // A rate quoted for more than one unit says for how many.
    const auto forUnits = [](const QString& count) {
        // A count of "100" adds " за 100". A count that does not read as a number falls back to 1
        // and adds nothing.
        return SysUtils::StrToFloatDef(count, 1) == 1 ? QString() : u" за "_s + count;
    };
    add(u"#G23", number(u"#G23") + forUnits(input.edG23Count));
    add(u"#G13", number(u"#G13") + forUnits(input.edG13Count));
    add(u"#EuroRate", number(u"#EuroRate") + forUnits(input.edEuroCount));
    add(u"#KontDopInfo", ContractFeatures(input), true);
    add(u"#G33", ptStrFun::FormatTNVEDKod(input.edG33), false, afterContract);
    add(u"#G45", number(u"#G45"), false, afterContract);
    add(u"#KYE20", number(u"#KYE20"), false, afterContract);
    add(u"#KYE27", number(u"#KYE27"), false, afterContract);
    add(u"#G36", input.edG36a + u'/' + input.edG36b + u'/' + input.edG36c + u'/' + input.edG36d, false,
        afterContract);
    add(u"#G37", input.edG37c, false, afterContract);
    add(u"#NBPV", number(u"#NBPV"), false, afterContract);
    add(u"#GoodDopInfo", GoodsFeatures(input), true);
    add(u"#CustPay", PaymentList(pays));
    add(u"#Itogo", CalcGrid::FormatSum(itogo) + u" сум"_s);
    if (failed)
        return std::nullopt;
    return list;
}

// The checks that need no file come first, so a failure before the reservation has nothing to
// delete.
bool PrintCalcPay(const TCalcInput& input, const CustVars::TPayTable* pays, double itogo) {
    namespace office = platform::office;
    const auto fail = [](const QString& message) {
        platform::ui::showMessage(message);
        return false;
    };
    QString error;
    if (!office::canShowDocuments(&error))
        return fail(error);
    const QString templatePath = TemplatePath();
    if (!QFileInfo(templatePath).isFile())
        return fail(u"Не найден шаблон для печати расчета!!"_s);

    // Stands in for a missing table: its sums are 0, so the payment list is empty. The total is
    // set to 0 along with it, whatever itogo holds.
    static const CustVars::TPayTable noPays{};
    const std::optional<QList<Placeholder>> placeholders =
        Placeholders(input, pays ? *pays : noPays, pays ? itogo : 0.0, &error);
    if (!placeholders)
        return fail(error);

    const QString folder = KordoTempFiles::Folder();
    if (folder.isEmpty())
        return fail(u"Расчёт не может быть напечатан!\r\nНе удалось создать временную папку программы."_s);
    QString output;
    {
        // The X characters are replaced to give a free name, so a second print does not overwrite
        // a document that is still open. The inner block destroys the object, and so closes the
        // file, before the template is written to that name.
        QTemporaryFile reserve(QDir(folder).filePath(u"CalcPay-XXXXXX.odt"_s));
        // Without this the destructor would delete the file and give up the reserved name.
        reserve.setAutoRemove(false);
        if (!reserve.open())
            return fail(u"Расчёт не может быть напечатан!\r\n"_s + reserve.errorString());
        output = reserve.fileName();
    }
    const office::FillResult filled = office::fillTemplate(templatePath, output, *placeholders);
    if (!filled.ok) {
        // The reserved file exists even if filling wrote nothing, so it has to be removed here.
        QFile::remove(output);
        return fail(u"Расчёт не может быть напечатан!\r\n"_s + filled.error);
    }
    // After a successful start the file stays, because the word processor still has to read it.
    if (!office::openDocument(output, &error)) {
        QFile::remove(output);
        return fail(error);
    }
    return true;
}

} // namespace CalcPrint
