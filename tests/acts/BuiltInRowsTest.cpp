// Acts read from the built-in tables, with no fixture in their place: the guarded-freight list that
// holds every code, the medicine labelling rule of heading 3004 and the ozone list of appendix 6.

#include "ActsTestSupport.h"
#include "acts/ActMemberNames.h"

namespace {

// These texts must match the table's notes letter for letter, because the tests compare whole
// strings; the order in which they are joined below is the order the builder must give.
const QString kEmbassy = QStringLiteral(
    "(Только) Грузы, следующие в адреса посольств и постоянных представительств иностранных государств и "
    "отправляемые ими");
const QString kAid = QStringLiteral("(Только) Грузы гуманитарной помощи");
const QString kScrap = QStringLiteral("Ломы и отходы черных металлов");

// Begins with a blank because it is appended straight after the closing bracket of the notes.
const QString kGuardText =
    QStringLiteral(" попадает в <a href=\"RQ008182.htm#прил2\">ПЕРЕЧЕНЬ</a> грузов, подлежащих охране и"
                   " сопровождению нарядами военизированной охраны Государственно-акционерной"
                   " железнодорожной компании «Узбекистон темир йуллари». <br>"
                   " Смотри <a href=\"RQ008182.htm\">ПКМ РУз № 177 от 12.08.2010 г.</a>"
                   " \"Об утверждении Положения о военизированной охране Государственно-акционерной"
                   " железнодорожной компании \"Узбекистон темир йуллари\" и Перечня грузов,"
                   " подлежащих охране и сопровождению нарядами военизированной охраны.\"");

const QString kMedicineText = QStringLiteral(
    "Импорт лекарственных средств (код по ТН ВЭД 3004), имеющих потребительскую упаковку (тару), "
    "осуществляется с обязательным маркированием на государственном языке.<br>Смотри <a "
    "href=\"RQ017335.htm\">ПКМ РУз № 22 от 05.02.2014 г.</a> \"О совершенствовании порядка маркирования и "
    "таможенного оформления отдельных видов импортируемых потребительских товаров\"<br>Внимание! С "
    "01.09.2018 "
    "г. в соответствии с <a href=\"RQ026320.htm#п3\">пунктом 3 ПП № 3818 от 29.06.2018 г.</a> отменяется "
    "порядок в соответствии с которым для режима выпуск для свободного обращения требуется обязательная "
    "маркировка товаров на государственном языке");

} // namespace

TEST_F(ActsTest, TheGuardedFreightListHoldsEveryCodeWithItsTwoNotes) {
    // Each note is followed by a comma and a blank, the last one too, so the list closes with ",
    // ]" and not "]".
    const QString both =
        QStringLiteral("Товар [") + kEmbassy + QStringLiteral(", ") + kAid + QStringLiteral(", ]");
    struct Case {
        const char* code;
        const char* date;
        QString text;
    };
    // The dates stand on both sides of two limits. On 12.08.2010 the text appears and on
    // 11.08.2010 it is empty; code 7204410000 has two notes on 11.06.2023 and a third, placed
    // last, a day later.
    const std::vector<Case> cases = {
        {"0101210000", "01.03.2024", both + kGuardText},
        {"8471300000", "12.08.2010", both + kGuardText},
        {"0101210000", "11.08.2010", QString()},
        // The scrap row joins the two from 12.06.2023.
        {"7204410000", "11.06.2023", both + kGuardText},
        {"7204410000", "12.06.2023",
         QStringLiteral("Товар [") + kEmbassy + QStringLiteral(", ") + kAid + QStringLiteral(", ") + kScrap +
             QStringLiteral(", ]") + kGuardText},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildAt(acts::builders::StrForCheckArrPkm177_12082010_Pr2, c.code, c.date), c.text)
            << c.code << " " << c.date;
    // Records pile up over the calls of the loop, one for each case that gave a text: five cases,
    // less the one of 11.08.2010, make four. The assertion stops the test before an element of an
    // empty list could be read.
    ASSERT_EQ(CustVars::ArrTnvedCodeInfoRec.size(), 4u);
    // The first record comes from the first case, so its code must be 0101210000.
    const CustType::TTnvedCodeInfoRec& r = CustVars::ArrTnvedCodeInfoRec[0];
    EXPECT_EQ(r.Kod, QStringLiteral("0101210000"));
    EXPECT_EQ(r.DocNo, QStringLiteral("177"));
    EXPECT_EQ(r.RegimTypeSet, (CustType::TRegimTypeSet{CustType::rtImp, CustType::rtExp, CustType::rtTr}));
}

TEST_F(ActsTest, MedicinesOfHeading3004NeedLabellingFrom05022014) {
    EXPECT_EQ(BuildAt(acts::builders::StrForCheckIsArrPKM22_05022014, "3004900002", "05.02.2014"),
              kMedicineText);
    // The text still appears in 2026, although it speaks of a change from 01.09.2018: that change
    // is told in words and does not end the row.
    EXPECT_EQ(BuildAt(acts::builders::StrForCheckIsArrPKM22_05022014, "3004101000", "17.01.2026"),
              kMedicineText);
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckIsArrPKM22_05022014, "3004900002", "04.02.2014").isEmpty());
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckIsArrPKM22_05022014, "3003900000", "01.03.2015").isEmpty());
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckIsArrPKM22_05022014, "3005100000", "01.03.2015").isEmpty());
}

TEST_F(ActsTest, TheOzoneListOfAppendix6HoldsTrichlorofluoromethane) {
    // Only the start of the answer is compared, so the act's text after the note may change
    // freely. The tabs inside the note are part of the stored text and must stay.
    const QString html =
        BuildAt(acts::builders::StrForCheckArrPKM17_09012018_Pr6, "2903776000", "09.04.2018");
    EXPECT_TRUE(html.startsWith(QStringLiteral("Товар [ХФУ-11\tCFCl3\tтрихлорфторметан, ]")))
        << html.toStdString();
    // A day earlier, and for the next code 2903777000 on the first day, the answer is empty.
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrPKM17_09012018_Pr6, "2903776000", "08.04.2018").isEmpty());
    EXPECT_TRUE(
        BuildAt(acts::builders::StrForCheckArrPKM17_09012018_Pr6, "2903777000", "09.04.2018").isEmpty());
}
