#include "calculator/CalcInputCheck.h"

#include "calculator/CalcDateRange.h"
#include "calculator/CalcFigures.h"
#include "foundation/ptDateFun.h"
#include "foundation/ptStrFun.h"
#include "platform/ui/Ui.h"
#include "tariff/Rate27.h"
#include "tariff/goodscard/GoodInfoCodies.h"
#include "tariff/rates/CustFunCars.h"
#include "tariff/rates/CustFunRates.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace CalcInputCheck {

using namespace Qt::StringLiterals;
using CalcInput::TCalcInput;
using CalcInput::TTextField;

namespace {

const QString DecimalSeparatorHint =
    u"\r\nПроверьте какой десятичный разделитель установлен в вашей операционной системе!"
    u"\r\nОбычно в качестве разделителя используется запятая!"_s;

// The letter of no preference, the Cyrillic "О".
const QString LetterO = u"\u041e"_s;

// The largest number of currency units a rate may be quoted for, and of vehicles.
constexpr double MaxCount = 1e6;

// What reads as the letter "О": the digit "0" of older files, the Latin "O" and "o" and the small
// "о", which on screen cannot be told from it.
bool ReadsAsLetterO(const QString& s) {
    return s == u"0" || s == u"O" || s == u"o" || s == u"\u043e";
}

bool HasLatinLetter(const QString& s) {
    return std::any_of(s.begin(), s.end(),
                       [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
}

// A text the user typed, in quotes; a long one is cut.
QString Quoted(const QString& s) {
    constexpr qsizetype Shown = 40;
    return u'"' + (s.size() > Shown ? s.left(Shown) + QChar(0x2026) : s) + u'"';
}

// The number fields as the window labels them, in quotes, for the messages on how a number is
// written; a note on a label follows its closing quote.
QString LabelOf(TTextField field) {
    static const std::pair<TTextField, const char16_t*> labels[] = {
        {&TCalcInput::edG23, u"\"Курс валюты контракта\""},
        {&TCalcInput::edG23Count, u"\"Курс валюты контракта\" (количество валюты)"},
        {&TCalcInput::edG13, u"\"Курс доллара\""},
        {&TCalcInput::edG13Count, u"\"Курс доллара\" (количество долларов)"},
        {&TCalcInput::edEuroRate, u"\"Курс Евро\""},
        {&TCalcInput::edEuroCount, u"\"Курс Евро\" (количество евро)"},
        {&TCalcInput::edMinZp, u"\"Мин з/п\""},
        {&TCalcInput::edG45, u"\"Там. стоимость\""},
        {&TCalcInput::edG38, u"\"Нетто\""},
        {&TCalcInput::edKYE20, u"\"КУЕ пошлина\""},
        {&TCalcInput::edKYE27, u"\"КУЕ акциз\""},
        {&TCalcInput::edCarYear, u"\"Год выпуска\""},
        {&TCalcInput::edKolAvto, u"\"Количество\""},
        {&TCalcInput::edNBPV, u"\"Норма безпошлинного ввоза ($ США)\""},
        {&TCalcInput::edNBAV, u"\"Норма безакцизного ввоза (узб.сум)\""},
    };
    for (const auto& [f, label] : labels)
        if (f == field)
            return QString::fromUtf16(label);
    return u'"' + QString(CalcInput::NameOf(field)) + u'"';
}

// A number written with blanks only between groups of three digits of its whole part, as
// "12 650,5", or after its sign: the blanks are thousands separators.
bool HasThousandsBlanksOnly(const QString& s) {
    static const QRegularExpression grouped(u"^([+-] ?)?([0-9]{1,3}( [0-9]{3})*|[0-9]+)(,[0-9]*)?$"_s);
    return grouped.match(s).hasMatch();
}

// One run of the check over a record: the steps share the record and the first refusal.
class Checker {
public:
    Checker(TCalcInput& input, const TCheckServices& services) : in(input), svc(services) {}

    TCheckResult Run();

private:
    // How a number field is written: a blank inside it that does not separate thousands (so the
    // year takes none), and an exponent, are refused rather than read as another number.
    std::optional<TCheckResult> CheckWriting(TTextField field, bool thousands = true) {
        const QString s = SysUtils::Trim(in.*field);
        if (s.contains(u' ') && !(thousands && HasThousandsBlanksOnly(s)))
            return Refuse(u"В поле "_s + LabelOf(field) + u" число "_s + Quoted(s) +
                              u" указано с пробелом внутри!\r\n"_s +
                              (thousands ? u"Пробелом можно отделять только группы из трёх цифр, "
                                           u"например, 12 650,5. Исправьте число."_s
                                         : u"Укажите число без пробелов."_s),
                          field);
        static const QRegularExpression exponent(u"^[+-]?[0-9]*,?[0-9]*[eE][+-]?[0-9]+$"_s);
        if (exponent.match(ptStrFun::DeleteSpace(s)).hasMatch()) {
            double v = 0;
            const bool shown = IsNumber(ptStrFun::DeleteSpace(s), &v) && std::fabs(v) < 1e15;
            return Refuse(u"В поле "_s + LabelOf(field) + u" число "_s + Quoted(s) +
                              u" указано с показателем степени!\r\nУкажите число цифрами"_s +
                              (shown ? u": "_s + SysUtils::FloatToStr(v) : QString()) + u"."_s,
                          field);
        }
        return std::nullopt;
    }
    // The field's text after blanks are removed, written back.
    QString Tidy(TTextField field) {
        const QString s = ptStrFun::DeleteSpace(in.*field);
        in.*field = s;
        return s;
    }
    // focus: the field whose control gets the focus; none: it stays where it is.
    TCheckResult Refuse(const QString& message, TTextField focus = nullptr) {
        platform::ui::showMessage(message);
        return {false, focus ? QString(CalcInput::NameOf(focus)) : QString()};
    }
    static void Warn(const QString& message) { platform::ui::showMessage(message); }
    static bool IsNumber(const QString& s, double* value = nullptr) {
        double v = 0;
        const bool ok = SysUtils::TryStrToFloat(s, v);
        if (value)
            *value = v;
        return ok;
    }
    static bool IsInteger(const QString& s) {
        int v = 0;
        return SysUtils::TryStrToInt(s, v);
    }
    // A number written with a zero fraction ("10,0", "10,00") as the whole number it is; any
    // other text as it is.
    static QString WithoutZeroFraction(const QString& s) {
        double v = 0;
        if (IsInteger(s) || !IsNumber(s, &v) || !(std::fabs(v) <= MaxCount) || v != std::trunc(v))
            return s;
        return QString::number(static_cast<int>(v));
    }
    static bool IsWholeNotNegative(const QString& s) {
        int v = 0;
        return SysUtils::TryStrToInt(s, v) && v >= 0;
    }
    // The rate fields: empty, not a number (no focus), zero and negative are refused.
    std::optional<TCheckResult> CheckRate(TTextField name, const QString& empty, const QString& notNumber,
                                          const QString& zero, const QString& negative) {
        if (auto r = CheckWriting(name))
            return r;
        const QString s = Tidy(name);
        if (s.isEmpty())
            return Refuse(empty, name);
        double v = 0;
        if (!IsNumber(s, &v))
            return Refuse(notNumber + DecimalSeparatorHint);
        if (v == 0)
            return Refuse(zero, name);
        if (v < 0)
            return Refuse(negative, name);
        return std::nullopt;
    }
    // A currency count, the number of units a rate is for: a whole number from 1 to MaxCount.
    struct TCountMessages {
        TTextField name;
        QString empty, notNumber, zero, negative, tooLarge, notWhole;
        bool zeroIsEmpty = false; // a zero, however written, is refused as an empty field
    };
    std::optional<TCheckResult> CheckCount(const TCountMessages& m) {
        if (auto r = CheckWriting(m.name))
            return r;
        const QString s = Tidy(m.name);
        if (s.isEmpty())
            return Refuse(m.empty, m.name);
        double v = 0;
        if (!IsNumber(s, &v))
            return Refuse(m.notNumber + DecimalSeparatorHint);
        if (v == 0)
            return Refuse(m.zeroIsEmpty ? m.empty : m.zero, m.name);
        if (v < 0)
            return Refuse(m.negative, m.name);
        // A whole number too large to be a count is said to be too large, not to be no whole number.
        if (v > MaxCount)
            return Refuse(m.tooLarge + u"\r\nКоличество не может быть больше 1 000 000."_s, m.name);
        const QString whole = WithoutZeroFraction(s);
        if (!IsInteger(whole))
            return Refuse(m.notWhole, m.name);
        in.*m.name = whole;
        return std::nullopt;
    }
    // A quantity for a specific rate: empty is 0; a zero, however written ("0,00", "-0"), is
    // refused when the rate needs the quantity, a negative quantity always.
    std::optional<TCheckResult>
    CheckQuantity(TTextField name, const QString& notNumber, const QString& negative, const QString& needed,
                  const std::function<bool(const QString&, TDateTime)>& isNeeded) {
        if (auto r = CheckWriting(name))
            return r;
        QString s = Tidy(name);
        if (s.isEmpty()) {
            s = u"0"_s;
            in.*name = s;
        }
        double v = 0;
        if (!IsNumber(s, &v))
            return Refuse(notNumber + DecimalSeparatorHint, name);
        if (v < 0)
            return Refuse(negative, name);
        if (v == 0 && isNeeded && isNeeded(in.edG33, Date()))
            return Refuse(needed, name);
        return std::nullopt;
    }
    static QString ThreeDigitWarning(const QString& what, const QString& hint, const QString& instead,
                                     const QString& text, const QString& tail) {
        return u"В поле количество "_s + what +
               u" указано трёхзначное значение!\r\nОбратите на это внимание"_s + hint +
               u"!\r\nРаспространённой ошибкой ошибкой является, когда в это поле вместо\r\n"_s + instead +
               u"\r\nРасчет будет произведён для указанного вами "_s + text + tail;
    }
    void WarnVolume(const QString& what, const std::function<bool(const QString&, TDateTime)>& isBand,
                    const std::function<bool(const QString&, double, TDateTime, double&, double&)>& isValid,
                    TTextField quantityField) {
        const QString code = in.edG33;
        if (!isBand || !isValid || !isBand(code, Date()))
            return;
        double minKub = 0, maxKub = 0;
        if (isValid(code, SysUtils::StrToFloatDef(in.*quantityField, 0), Date(), minKub, maxKub))
            return;
        Warn(u"Объём двигателя (для расчёта "_s + what + u") должен быть в пределах "_s +
             SysUtils::FloatToStr(minKub == 0 ? 1 : minKub) + u" - "_s + SysUtils::FloatToStr(maxKub) +
             u"\n\rРасчёт будет продолжен для введённых данных!"_s);
    }
    TDateTime Date() const { return ptDateFun::ptStrToDate(in.edG7b); }
    std::optional<TCheckResult> CheckFigures();

    TCalcInput& in;
    const TCheckServices& svc;
};

TCheckResult Checker::Run() {
    // The calculation date.
    const QString g7b = Tidy(&TCalcInput::edG7b);
    if (g7b.isEmpty())
        return Refuse(u"Введите дату расчёта!"_s, &TCalcInput::edG7b);
    if (!ptDateFun::IsStrDateValid(g7b))
        return Refuse(u"Неверно введена дата расчёта!"_s, &TCalcInput::edG7b);
    // Outside the dates the tables hold rates for, payments would be left out or doubled.
    const TDateTime first = svc.FirstCalcDate ? svc.FirstCalcDate() : 0;
    if ((first > 0 && Date() < first) || Date() > CalcDateRange::LastDate())
        return Refuse(u"Дата расчёта "_s + g7b + u" вне сроков, для которых в программе есть ставки!\r\n"_s +
                          u"Расчёт возможен на даты "_s +
                          (first > 0 ? u"с "_s + SysUtils::DateToStr(first) + u' ' : QString()) + u"по "_s +
                          SysUtils::DateToStr(CalcDateRange::LastDate()) + u"."_s,
                      &TCalcInput::edG7b);

    // The regime.
    const QString g1a = Tidy(&TCalcInput::edG1a);
    const QString g1b = Tidy(&TCalcInput::edG1b);
    if (g1a.isEmpty() || g1b.isEmpty())
        return Refuse(u"Введите таможенный режим!"_s, &TCalcInput::edG1a);
    // Only a regime of the dictionary is calculated: a garbled or unknown one would be taken for
    // an import.
    if (svc.FindRegime) {
        const TDictionaryAnswer a = svc.FindRegime(g1a, g1b);
        if (!a.Error.isEmpty())
            return Refuse(u"Не удалось прочитать справочник таможенных режимов!\r\n"_s + a.Error,
                          &TCalcInput::edG1a);
        if (!a.Known)
            return Refuse(u"Таможенного режима \""_s + g1a + g1b +
                              u"\" нет в справочнике таможенных режимов!\r\n"
                              u"Выберите режим из справочника (клавиша \"F2\")."_s,
                          &TCalcInput::edG1a);
    }

    // The contract currency and its count.
    if (auto r = CheckRate(&TCalcInput::edG23, u"Введите курс валюты расчёта!"_s,
                           u"В курсе валюты контракта указано не число!"_s,
                           u"Указан нулевой курс валюты контракта!"_s,
                           u"Указан отрицательный курс валюты контракта!"_s))
        return *r;
    if (auto r = CheckCount({&TCalcInput::edG23Count, u"Введите количество валюты контракта!"_s,
                             u"В количестве валюты контракта указано не число!"_s,
                             u"Указано нулевое количество валюты расчёта!"_s,
                             u"Указано отрицательное количество валюты контракта!"_s,
                             u"Указано слишком большое количество валюты контракта!"_s,
                             u"Количество валюты контракта должно быть целым числом!"_s}))
        return *r;
    if (in.edG23Count.size() == 3)
        Warn(ThreeDigitWarning(u"валюты контракта"_s, {},
                               u"количества валюты контракта вводят числовой код валюты"_s, in.edG23Count,
                               u" количества валюты!"_s));

    // The dollar and its count.
    if (auto r = CheckRate(&TCalcInput::edG13, u"Введите курс доллара США!"_s,
                           u"В курсе доллара указано не число!"_s, u"Указан нулевой курс доллара США!"_s,
                           u"Указан отрицательный курс доллара США!"_s))
        return *r;
    if (auto r = CheckCount({&TCalcInput::edG13Count,
                             u"Введите количество для курса доллара (обычно это единица)!"_s,
                             u"В количестве курса доллара указано не число!"_s,
                             u"Указано нулевое количество для курса доллара!"_s,
                             u"Указано отрицательное количество для курса доллара!"_s,
                             u"Указано слишком большое количество для курса доллара!"_s,
                             u"Количество для курса доллара должно быть целым числом!"_s, true}))
        return *r;
    if (in.edG13Count.size() == 3)
        Warn(ThreeDigitWarning(u"долларов"_s, u" (обычно указывается единица)"_s,
                               u"единицы вводят числовой код доллара"_s, in.edG13Count,
                               u" количества долларов!"_s));

    // The euro and its count.
    if (auto r =
            CheckRate(&TCalcInput::edEuroRate, u"Введите курс ЕВРО!"_s, u"В курса Евро указано не число!"_s,
                      u"Указан нулевой курс ЕВРО!"_s, u"Указан отрицательный курс ЕВРО!"_s))
        return *r;
    if (auto r = CheckCount({&TCalcInput::edEuroCount, u"Введите количество валюты для курса ЕВРО!"_s,
                             u"В количество валюты для курса ЕВРО указано не число!"_s,
                             u"Указан нулевое количество валюты для курса ЕВРО!"_s,
                             u"Указано отрицательное количество валюты для курса ЕВРО!"_s,
                             u"Указано слишком большое количество валюты для курса ЕВРО!"_s,
                             u"Количество валюты для курса ЕВРО должно быть целым числом!"_s}))
        return *r;
    if (in.edEuroCount.size() == 3)
        Warn(ThreeDigitWarning(u"валюты для курса евро"_s, u" (обычно указывается единица)"_s,
                               u"единицы вводят числовой код евро"_s, in.edEuroCount,
                               u" количества евро!"_s));

    // The base calculation amount.
    if (auto r = CheckWriting(&TCalcInput::edMinZp))
        return *r;
    const QString minZp = Tidy(&TCalcInput::edMinZp);
    if (minZp.isEmpty() || minZp == u"0")
        return Refuse(u"Укажите базовую расчётную велечину (минимальную зарплату)!"_s, &TCalcInput::edMinZp);
    double minZpValue = 0;
    if (!IsNumber(minZp, &minZpValue))
        return Refuse(u"В базовой расчётной велечине (минимальной зарплате) указано не число!"_s +
                          DecimalSeparatorHint,
                      &TCalcInput::edMinZp);
    if (minZpValue == 0)
        return Refuse(u"Указано нулевое количество базовой расчётной велечины (минимальной зарплаты)!"_s,
                      &TCalcInput::edMinZp);
    if (minZpValue < 0)
        return Refuse(u"Указана отрицательная базовая расчётная величина (минимальная зарплата)!"_s,
                      &TCalcInput::edMinZp);

    // The duty-free norm counts for private persons only.
    if (!in.cbxFizFace || SysUtils::Trim(in.edNBPV).isEmpty())
        in.edNBPV = u"0"_s;

    const QString g33 = Tidy(&TCalcInput::edG33);
    if (g33.isEmpty())
        return Refuse(u"Введите код товара!"_s, &TCalcInput::edG33);
    // A code of other length or with other characters finds no rate row: its duty would be left out.
    if (!GoodInfo::IsGoodsCode(g33))
        return Refuse(u"Код товара "_s + Quoted(g33) +
                          u" указан неверно!\r\nКод ТН ВЭД состоит из 10 цифр."_s,
                      &TCalcInput::edG33);

    // The four preference letters: empty or a letter of their part of the dictionary. The letter
    // "О" (no preference) is also read from what looks the same on screen and from the digit "0"
    // that files written before the dictionary held letters carry. Every part the dictionary lacks
    // is named in one message, the first of them gets the focus, and letters typed in the Latin
    // layout are said to be Latin.
    if (svc.FindPreference) {
        const TTextField prefs[] = {&TCalcInput::edG36a, &TCalcInput::edG36b, &TCalcInput::edG36c,
                                    &TCalcInput::edG36d};
        QStringList letters, parts, latin;
        TTextField firstRefused = nullptr;
        for (int part = 1; part <= 4; ++part) {
            const TTextField field = prefs[part - 1];
            QString letter = SysUtils::Trim(in.*field);
            if (letter.isEmpty())
                continue;
            if (ReadsAsLetterO(letter)) {
                letter = LetterO;
                in.*field = letter;
            }
            const TDictionaryAnswer a = svc.FindPreference(part, letter);
            if (!a.Error.isEmpty())
                return Refuse(u"Не удалось прочитать справочник таможенных преференций!\r\n"_s + a.Error,
                              field);
            if (a.Known)
                continue;
            letters << Quoted(letter);
            if (HasLatinLetter(letter))
                latin << Quoted(letter);
            parts << QString::number(part);
            if (!firstRefused)
                firstRefused = field;
        }
        const QString latinNote =
            latin.isEmpty() ? QString()
            : latin.size() == 1
                ? u"\r\n"_s + latin[0] + u" набрано латинскими буквами, а в справочнике буквы русские."_s
                : u"\r\n"_s + latin.join(u", "_s) +
                      u" набраны латинскими буквами, а в справочнике буквы русские."_s;
        if (parts.size() == 1)
            return Refuse(
                u"Преференции "_s + letters[0] +
                    u" нет в справочнике таможенных преференций (графа 36, часть %1)!"_s.arg(parts[0]) +
                    latinNote + u"\r\nВыберите преференцию из справочника (клавиша \"F2\")."_s,
                firstRefused);
        if (parts.size() > 1)
            return Refuse(u"Преференций "_s + letters.join(u", "_s) +
                              u" нет в справочнике таможенных преференций (графа 36, части "_s +
                              parts.join(u", "_s) + u" соответственно)!"_s + latinNote +
                              u"\r\nВыберите преференции из справочника (клавиша \"F2\")."_s,
                          firstRefused);
    }

    // The customs value and the net weight.
    const struct {
        TTextField name;
        QString empty, notNumber, zero, negative;
    } amounts[] = {
        {&TCalcInput::edG45, u"Введите таможенную стоимость!"_s,
         u"В таможенной стоимости указано не число!"_s, u"Указана нулевая таможенная стоимость!"_s,
         u"Указана отрицательная таможенная стоимость!"_s},
        {&TCalcInput::edG38, u"Укажите вес нетто!"_s, u"В весе нетто указано не число!"_s,
         u"Указан нулевой вес нетто!"_s, u"Указан отрицательный вес нетто!"_s},
    };
    for (const auto& a : amounts) {
        if (auto r = CheckWriting(a.name))
            return *r;
        const QString s = Tidy(a.name);
        if (s.isEmpty() || s == u"0")
            return Refuse(a.empty, a.name);
        double v = 0;
        if (!IsNumber(s, &v))
            return Refuse(a.notNumber + DecimalSeparatorHint, a.name);
        if (v == 0)
            return Refuse(a.zero, a.name);
        if (v < 0)
            return Refuse(a.negative, a.name);
    }

    // The quantities in the units of the specific rates.
    if (auto r = CheckQuantity(
            &TCalcInput::edKYE20, u"В количестве условных единиц для рассчёта пошлины указано не число!"_s,
            u"Указано отрицательное количество условных единиц для расчёта пошлины!"_s,
            u"Введите количество товара в условных единицах измерения для расчета пошлины!"_s,
            svc.IsNeedCountYE20))
        return *r;
    if (auto r = CheckQuantity(
            &TCalcInput::edKYE27, u"В количестве условных единиц для рассчёта акциза указано не число!"_s,
            u"Указано отрицательное количество условных единиц для расчёта акциза!"_s,
            u"Введите количество товара в условных единицах измерения для расчета акциза!"_s,
            svc.IsNeedCountYE27))
        return *r;

    if (auto r = CheckFigures())
        return *r;

    // The car fields, for car codes only.
    if (svc.IsAutoKode && svc.IsAutoKode(in.edG33)) {
        if (auto r = CheckWriting(&TCalcInput::edCarYear, false))
            return *r;
        // Decimal digits only: a "$7EB" of a pasted text or a file is no year of 2027.
        if (const QString year = Tidy(&TCalcInput::edCarYear); !CustFun::ReadCarYear(year))
            return Refuse(
                u"Год выпуска автомобиля указан неверно (требуется только для расчёта авто)!\r\n"_s +
                    (year.isEmpty() ? u"Поле \"Год выпуска\" не заполнено."_s
                                    : u"В поле \"Год выпуска\" указано "_s + Quoted(year) + u'.') +
                    u"\r\nГод выпуска должен быть указан в виде четырёх цифр!\r\nНапример, 2021!"_s,
                &TCalcInput::edCarYear);
        if (auto r = CheckWriting(&TCalcInput::edKolAvto))
            return *r;
        // An empty number of vehicles, and a zero however written, is one vehicle.
        const QString kolAvto = Tidy(&TCalcInput::edKolAvto);
        double vehicles = 0;
        if (kolAvto.isEmpty())
            in.edKolAvto = u"1"_s;
        else if (!IsNumber(kolAvto, &vehicles)) // as the other counts: "10.0" has the wrong separator
            return Refuse(u"В количестве автомобилей указано не число!"_s + DecimalSeparatorHint,
                          &TCalcInput::edKolAvto);
        else if (vehicles == 0)
            in.edKolAvto = u"1"_s;
        else if (vehicles > MaxCount)
            return Refuse(u"Указано слишком большое количество автомобилей!\r\n"
                          u"Количество не может быть больше 1 000 000."_s,
                          &TCalcInput::edKolAvto);
        else if (const QString whole = WithoutZeroFraction(kolAvto); IsWholeNotNegative(whole))
            in.edKolAvto = whole;
        else
            return Refuse(
                u"Количество автомобилей указано неверно (требуется только для расчёта авто)!\r\n"
                u"Количество автомобилей должно быть указано в виде целого числа!\r\nНапример, 3!"_s,
                &TCalcInput::edKolAvto);
        WarnVolume(u"пошлины"_s, svc.IsMinMaxKub20, svc.CheckValidVDvigatela20, &TCalcInput::edKYE20);
        WarnVolume(u"акциза"_s, svc.IsMinMaxKub27, svc.CheckValidVDvigatela27, &TCalcInput::edKYE27);
    }

    // The duty-free and excise-free norms are whole numbers, read as the other amounts are: a
    // hexadecimal or "$" text is no number here either, and a fraction is said to be one.
    const struct {
        TTextField name;
        QString invalid, money;
    } norms[] = {
        {&TCalcInput::edNBPV, u"Норма беспошлинного ввоза (только для физических лиц) указана неверно!"_s,
         u"Укажите норму беспошлинного ввоза в долларах США!"_s},
        {&TCalcInput::edNBAV, u"Норма безакцизного ввоза (только для физических лиц) указана неверно!"_s,
         u"Укажите норму безакцизного ввоза в узбекских суммах!"_s},
    };
    for (const auto& n : norms) {
        if (auto r = CheckWriting(n.name))
            return *r;
        const QString s = Tidy(n.name);
        if (s.isEmpty()) {
            in.*n.name = u"0"_s;
            continue;
        }
        double v = 0;
        if (!IsNumber(s, &v) || v < 0 || v > std::numeric_limits<int>::max())
            return Refuse(n.invalid + u"\r\n"_s + n.money, n.name);
        if (s.contains(SysUtils::DecimalSeparator))
            return Refuse(n.invalid + u"\r\nВ норме "_s + Quoted(s) +
                              u" указана дробная часть, а норма указывается целым числом."_s,
                          n.name);
    }
    return {true, {}};
}

// The figures the payments are made of, each within its bound, and the customs value within the
// largest sum the calculator shows, in the contract currency and in sums. Their products can still
// go beyond it: the calculation refuses those (CalcFigures). Each field has been read as a number,
// none below 0.
std::optional<TCheckResult> Checker::CheckFigures() {
    constexpr double MaxRate = 1e7, MinRate = 1e-4, MaxMinZp = 1e9, MaxAmount = 1e10;
    struct TLimit {
        TTextField name;
        double max;
        QString tooLarge;
        double min = 0;
        QString tooSmall = {};
    };
    const TLimit limits[] = {
        {&TCalcInput::edG23, MaxRate,
         u"Указан слишком большой курс валюты контракта!\r\nКурс не может быть больше 10 000 000."_s, MinRate,
         u"Указан слишком маленький курс валюты контракта!\r\nКурс не может быть меньше 0,0001."_s},
        {&TCalcInput::edG13, MaxRate,
         u"Указан слишком большой курс доллара США!\r\nКурс не может быть больше 10 000 000."_s, MinRate,
         u"Указан слишком маленький курс доллара США!\r\nКурс не может быть меньше 0,0001."_s},
        {&TCalcInput::edEuroRate, MaxRate,
         u"Указан слишком большой курс ЕВРО!\r\nКурс не может быть больше 10 000 000."_s, MinRate,
         u"Указан слишком маленький курс ЕВРО!\r\nКурс не может быть меньше 0,0001."_s},
        {&TCalcInput::edMinZp, MaxMinZp,
         u"Указана слишком большая базовая расчётная величина (минимальная зарплата)!\r\n"
         u"Она не может быть больше 1 000 000 000."_s},
        {&TCalcInput::edG45, CalcFigures::MaxSum,
         u"Указана слишком большая таможенная стоимость!\r\nОна не может быть больше "_s +
             CalcFigures::MaxSumText() + u"."_s},
        {&TCalcInput::edG38, MaxAmount,
         u"Указан слишком большой вес нетто!\r\nВес нетто не может быть больше 10 000 000 000 кг."_s},
        {&TCalcInput::edKYE20, MaxAmount,
         u"Указано слишком большое количество условных единиц для расчёта пошлины!\r\n"
         u"Количество не может быть больше 10 000 000 000."_s},
        {&TCalcInput::edKYE27, MaxAmount,
         u"Указано слишком большое количество условных единиц для расчёта акциза!\r\n"
         u"Количество не может быть больше 10 000 000 000."_s},
    };
    for (const auto& l : limits) {
        const double v = SysUtils::StrToFloatDef(in.*l.name, 0);
        if (v > l.max)
            return Refuse(l.tooLarge, l.name);
        if (v < l.min)
            return Refuse(l.tooSmall, l.name);
    }
    // The customs value counts in sums, at the contract currency's rate.
    const double valueInSums = SysUtils::StrToFloatDef(in.edG45, 0) * SysUtils::StrToFloatDef(in.edG23, 0) /
                               SysUtils::StrToFloatDef(in.edG23Count, 1);
    if (!(valueInSums <= CalcFigures::MaxSum))
        return Refuse(u"Указана слишком большая таможенная стоимость!\r\n"
                      u"В сумах по курсу валюты контракта она не может быть больше "_s +
                          CalcFigures::MaxSumText() + u"."_s,
                      &TCalcInput::edG45);
    return std::nullopt;
}

} // namespace

TCheckResult CheckValidInputBeforeCalc(TCalcInput& input, const TCheckServices& services) {
    return Checker(input, services).Run();
}

bool CheckIsNeedCountYE27(const QString& code, TDateTime date, std::span<const Rate27::TRate2727Rec> rows) {
    const TDateTime today = SysUtils::Date();
    const auto dateOr = [today](const QString& s, TDateTime empty) {
        if (s.isEmpty())
            return empty;
        TDateTime d = 0;
        return SysUtils::TryStrToDate(s, d) ? d : today;
    };
    const TDateTime open = SysUtils::EncodeDate(2100, 1, 1);
    for (const Rate27::TRate2727Rec* row : CustFun::Rate27RowsHolding(code, rows)) {
        if (row->EkoRate <= 0)
            continue;
        if (dateOr(row->SDate, today) <= date && date <= dateOr(row->EDate, open))
            return true;
    }
    return false;
}

} // namespace CalcInputCheck
