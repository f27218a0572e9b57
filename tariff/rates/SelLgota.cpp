/*
 * Offers the privilege documents of one payment and records the one the user applies. SelectLgota
 * stores the payment in a global and has FillGridLgota build the dialog's request together with
 * ArrNo, which leads from an offered row back to its entry in CustVars::ArrTnvedCodeInfoRec. The
 * answered row then goes through ArrNo to applyEntry, which leaves the result in
 * CustVars::SelLgotaRec and UGlVar::AppRec. ArrNo holds positions, not copies, so the list must
 * stay unchanged between filling and applying.
 */
#include "tariff/rates/SelLgota.h"

#include "foundation/CustVars.h"
#include "foundation/UGlVar.h"
#include "foundation/ptStrFun.h"
#include "tariff/CustFunPredicates.h"
#include "tariff/rates/CustFunLgota.h"

namespace SelLgota {

using CustType::TTnvedCodeInfoRec;

// Grows in step with request.Rows: if entries 2 and 5 match, ArrNo is {2, 5} and an answered row
// of 1 means entry 5.
std::vector<int> ArrNo;

namespace {

// The function-local static is constructed on first use, so a provider can be installed at any
// point of start-up.
CalculatorCodeProvider& calculatorCode() {
    static CalculatorCodeProvider provider;
    return provider;
}

// Appends lead and field to s when field is not empty.
void addWhenSet(QString& s, QStringView lead, const QString& field) {
    if (field.isEmpty())
        return;
    s += lead;
    s += field;
}

// Fills CustVars::SelLgotaRec from entry e of the act-information list.
void applyEntry(const TTnvedCodeInfoRec& e) {
    CustType::TSelLgotaRec& r = CustVars::SelLgotaRec;
    // Reads the payment from the global, so SelectLgota must have set it before this runs.
    r.PayNo = CustFun::GetStrPayNoFromPayNoList(UGlVar::PayNoForSelLgota);
    r.DocType = e.DocType;
    // The base document's type decides the letter of a registration ("МЮ"), so it goes with the
    // document type.
    r.DocBaseType = e.DocBaseType;
    // Only the numbers choose the source; the date comes from the same source even when blank, so
    // the two never mix documents.
    if (!e.DocBaseNo.isEmpty()) {
        r.DocNo = e.DocBaseNo;
        r.DocDate = e.DocBaseDate;
    } else if (!e.MuNo.isEmpty()) {
        r.DocNo = e.MuNo;
        r.DocDate = e.MuDate;
    } else {
        r.DocNo = e.DocNo;
        r.DocDate = e.DocDate;
    }
    // Comes last because it reads the two types stored above.
    UGlVar::AppRec.LgotaPrefByDocType = CustFun::GetPrefByLgotaDoc(r.DocType, r.DocBaseType);
}

} // namespace

void SetCalculatorCodeProvider(CalculatorCodeProvider provider) {
    calculatorCode() = std::move(provider);
}

QString DocumentColumnText(const TTnvedCodeInfoRec& e) {
    // Every row of the dialog has one: made in one piece, the fields and at most 35 characters of
    // leads.
    QString s;
    // The 35 is 4 + 13 + 4 + 9 + 4 for the leads in the order below, plus 1 for the closing
    // bracket.
    s.reserve(e.DocNo.size() + e.DocDate.size() + e.DocBaseNo.size() + e.DocBaseDate.size() + e.MuNo.size() +
              e.MuDate.size() + 35);
    addWhenSet(s, {}, e.DocNo);
    addWhenSet(s, u" от ", e.DocDate);
    addWhenSet(s, u"\r\n основание ", e.DocBaseNo);
    addWhenSet(s, u" от ", e.DocBaseDate);
    addWhenSet(s, u"\r\n (МЮ № ", e.MuNo);
    if (!e.MuDate.isEmpty()) {
        s += u" от ";
        s += e.MuDate;
        s += u')';
    }
    return s;
}

TariffDialogs::LgotaRequest FillGridLgota(CustType::PayNoList PayNo) {
    ArrNo.clear();
    TariffDialogs::LgotaRequest request;
    // The provider is tested first because calling an empty std::function throws.
    request.G32 = calculatorCode() ? calculatorCode()() : QString();
    request.G33 = ptStrFun::FormatTNVEDKod(request.G32);
    request.PayNo = CustFun::GetStrPayNoFromPayNoList(PayNo);
    request.SetPrefByLgotaDoc = UGlVar::AppRec.SetPrefByLgotaDoc;
    const std::vector<TTnvedCodeInfoRec>& list = CustVars::ArrTnvedCodeInfoRec;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const TTnvedCodeInfoRec& e = list[static_cast<size_t>(i)];
        if (!e.PayNoSet.contains(PayNo) || !e.SpecialTypeSet.contains(CustType::stLgota))
            continue;
        ArrNo.push_back(i);
        TariffDialogs::LgotaRow row;
        row.ArrNo = i;
        row.Document = DocumentColumnText(e);
        row.Title = e.DocTitle;
        addWhenSet(row.Title, u"\r\n", e.DocBaseTitle);
        row.InfoHtml = e.InfoStr;
        request.Rows.push_back(std::move(row));
    }
    return request;
}

int SelectLgota(CustType::PayNoList PayNo) {
    UGlVar::PayNoForSelLgota = PayNo;
    const TariffDialogs::LgotaRequest request = FillGridLgota(PayNo);
    const std::optional<TariffDialogs::LgotaAnswer> answer = TariffDialogs::dialogs().SelectLgota(request);
    if (!answer)
        return 2; // closed by its close box: nothing changes
    // Both settings are stored before the answer is judged, so they are kept when the privilege is
    // declined too.
    if (answer->DoNotAskAgain)
        AskWindowBoxClicked(true);
    UGlVar::AppRec.SetPrefByLgotaDoc = true;
    // Rows count from 0 here: with two offered rows only 0 and 1 pass. Anything else leaves
    // SelLgotaRec as it was.
    if (!answer->Apply || answer->Row < 0 || answer->Row >= static_cast<int>(ArrNo.size()))
        return 2;
    applyEntry(CustVars::ArrTnvedCodeInfoRec[static_cast<size_t>(ArrNo[static_cast<size_t>(answer->Row)])]);
    return 1;
}

void AskWindowBoxClicked(bool ticked) {
    UGlVar::AppRec.IsShowAskLgotaWindow = !ticked;
}

} // namespace SelLgota
