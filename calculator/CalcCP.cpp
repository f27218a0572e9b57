/*
 * Holds the calculator's last total in a global that GetItogo recomputes from CustVars::GoodPay on
 * each call; until then Itogo keeps its earlier value.
 */
#include "calculator/CalcCP.h"

#include "calculator/CalcGrid.h"
#include "foundation/CustVars.h"

namespace CalcCP {

double Itogo = 0;

const QString MessageFieldFromSpr =
    QStringLiteral("Это поле заполняется только из справочника!\r\nДля вызова справочника нажмите клавишу "
                   "\"F2\" или правую кнопку мыши!");

double GetItogo() {
    Itogo = CalcGrid::TotalOf(CustVars::GoodPay);
    return Itogo;
}

void ResetForTests() {
    Itogo = 0;
}

} // namespace CalcCP
