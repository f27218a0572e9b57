#pragma once
// Code substitution between the nomenclature editions of 2025, 2022, 2017 and 2012: the lookups in
// the three correspondence tables (indexed once, so a lookup does not scan), the chain of a code
// through the earlier editions, its views, the candidates of a code on a date and the code-choice
// dialog between them.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace CustFun {

// The codes of the edition before, in table order, for a code of 2025, 2022 or 2017.
QStringList Subst2022For2025(const QString& NewCode);
QStringList Subst2017For2022(const QString& NewCode);
QStringList Subst2012For2017(const QString& NewCode);

// The chain of a current code: one entry per 2022 code (the code itself when it has none), each
// with every 2017 code of that 2022 code and every 2012 code of the first 2017 code, joined by ";".
// Touches no global: the legal-act engine asks it for any code.
std::vector<CustType::TAllSubstCodesRec> BuildSubstChain(const QString& CurrCode);
// Installs BuildSubstChain as the chain the legal-act matchers fall back through.
void InstallSubstChainService();

// All correspondences of one code, into CustVars::ArrSubst2022For2025 (the pair (code, code) when
// there is none), ArrSubst2017For2022 or ArrSubst2012For2017; the codes found joined by ";".
QString GetAllSubst2022For2025(const QString& NewCode);
QString GetAllSubst2017For2022(const QString& NewCode);
QString GetAllSubst2012For2017(const QString& NewCode);

// The goods card's chain: CustVars::ArrAllSubstCodes := BuildSubstChain(CurrCode), the three
// ArrSubst lists hold the pairs of its last entry; the 2022 codes joined by ";".
QString GetAllSubstCodes(const QString& CurrCode);
// The chain as an HTML table (every code of a cell formatted, joined by "; "), or the text that
// says there is none for Kod.
QString GetAllSubstCodesToHtmlTable(const QString& Kod);
// The chain as plain text; with NeedMessage also shown in a message box.
QString ShowAllSubstCodes(bool NeedMessage);

// Candidates of a code on a date into CustVars::ArrPodstanovkaKodaRec: 2025 to 2022 from
// 01.06.2025 to 31.12.2027 (otherwise, or without one, the single pair (G33, G33) and false);
// 2022 to 2017 from 01.01.2023 to 31.12.2027 (otherwise an empty list and false).
bool CheckSubstTnvedCode_2022_2025(TDateTime aDate, const QString& G33);
bool CheckSubstTnvedCode_2017_2022(TDateTime aDate, const QString& G33);
// The first 2017 code of a 2022 code from 01.01.2023 to 31.12.2027; empty otherwise.
QString GetFirstSubstTnvedCode_2017_2022(TDateTime aDate, const QString& Kod2022);

// SubstCode when it is not empty, else NewCode; an empty NewCode is reported and gives "".
QString GetNewOrSubstCodeTnved(const QString& NewCode, const QString& SubstCode);
// pSubst when it is not empty, else pCode.
QString GetSubstOrCode(const QString& pSubst, const QString& pCode);

// The code-choice dialog over CustVars::ArrPodstanovkaKodaRec, with the duty and excise texts of
// each candidate on CustVars::DateOfCalc. The chosen PrevCode goes to UGlVar::TnvedKodOld and the
// result is true. Without a candidate the dialog does not open; a dialog that ends without an
// answer leaves TnvedKodOld as it was. Both give false.
bool SelectSubstCode();

} // namespace CustFun
