#pragma once
// Whether a goods code needs a licence or a certificate on CustVars::DateOfCalc, the one-line texts
// of the goods card and the HTML sections that explain both. The decisions are the legal-act
// engine's: the licensing lists and the certificate lists are asked through their checks, and the
// sections collect their builders' texts. A member the engine does not hold counts as not applying.

#include <QString>
#include <QStringList>

namespace CustFun {

// "Требуется лицензия" or "Лицензия не требуется". G1Name is not looked at.
QString ShowLicenseInfo(const QString& GoodKod, const QString& G1Name);
bool CheckIsNeedLicense(const QString& GoodKod, const QString& G1Name);
// "Требуется сертификат" or "Сертификат не требуется". G1Name is not looked at.
QString ShowSertificatInfo(const QString& GoodKod, const QString& G1Name);
bool CheckIsNeedSertificats(const QString& GoodKod, const QString& G1Name);
// Always "Информация по кнопке справа".
QString ShowOtherInfo(const QString& GoodKod);

// Sections written into CustVars::SlLawInfo (cleared first when ClearSl); the result is the whole
// list's text.
QString FillSertificatLawInfo(const QString& SertificatInfo, const QString& GoodKod, bool ClearSl);
QString FillLicenseLawInfo(const QString& LicenseInfo, const QString& GoodKod, bool ClearSl);

// The checks and builders of the licence and certificate requirements that the engine does not
// hold yet, by name.
QStringList AbsentRequirementMembers();

} // namespace CustFun
