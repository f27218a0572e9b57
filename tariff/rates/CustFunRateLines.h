#pragma once
// The rate lines of the goods card: import duty, export duty and excise. Each runs its rate getter
// and so leaves the match lists and CustVars::GoodRec as the getter fills them; the list texts read
// the match lists as the last getter left them.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>

namespace CustFun {

// The whole import-duty (excise) match list in the form asked, with the privilege note.
QString GetRate20InfoString(CustType::TTypeGoodInfoString KindReturnString);
QString GetRate27InfoString(CustType::TTypeGoodInfoString KindReturnString);

// The duty line for the direction G1Name ("ИМ" import duty, "ЭК" export duty).
// NeedShowAllertPkm342Window is not read.
QString ShowPay20Info(const QString& G1Name, const QString& TradeCountryKod, const QString& OrCountryKod,
                      const QString& SendCountryKod, const QString& GoodKod, TDateTime CDate,
                      CustType::TTypeGoodInfoString KindReturnString, bool NeedShowAllertPkm342Window);
// Empty unless G1Name is "ЭК".
QString ShowPay25Info(const QString& G1Name, const QString& TradeCountryKod, const QString& OrCountryKod,
                      const QString& SendCountryKod, const QString& GoodKod, TDateTime CDate,
                      CustType::TTypeGoodInfoString KindReturnString, bool NeedShowAllertPkm342Window);
// The export duty of the code on CustVars::DateOfCalc; aDate is not read.
QString GetRate25InfoString(TDateTime aDate, const QString& GoodCode,
                            CustType::TTypeGoodInfoString KindReturnString);

// The excise line: the rules before 2021 or from 01.01.2021 by CustVars::DateOfCalc.
QString ShowPay27Info(const QString& G1Name, const QString& TradeCountryKod, const QString& OrCountryKod,
                      const QString& GoodKod, CustType::TTypeGoodInfoString KindReturnString);
// Always the one-line form.
QString ShowPay27Info_01012000(const QString& G1Name, const QString& TradeCountryKod,
                               const QString& OrCountryKod, const QString& GoodKod);
QString ShowPay27Info_01012021(const QString& G1Name, const QString& TradeCountryKod,
                               const QString& OrCountryKod, const QString& GoodKod,
                               CustType::TTypeGoodInfoString KindReturnString);

} // namespace CustFun
