#pragma once
// The preference letter of declaration box 36 that a privilege document gives, and the letter a
// calculation keeps after the privilege step.

#include <QString>

namespace CustFun {

// The letter of a document type: "МД" "А"; "ЗН", "ЗОТТ" "Б"; "НК", "ТК" "В"; "ПП", "УП", "РП" "Г";
// "ПКМ", "РКМ" "Д"; any other type "О". For a registration ("МЮ") the base document's type
// decides when the table knows it. Every letter is Cyrillic; types are compared exactly.
QString GetPrefByLgotaDoc(const QString& DocType, const QString& DocBaseType);

// The letter the calculation keeps: CurrPref when the dialog was not shown, "О" when the privilege
// was declined, LgotqPref when the document's letter is to be used, CurrPref otherwise.
QString SelectPref(const QString& CurrPref, const QString& LgotqPref, bool AcceptLgota, bool WasWindowShow,
                   bool NeedChangePref);

} // namespace CustFun
