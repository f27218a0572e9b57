#include "acts/ActAggregator.h"

#include "acts/ActAggregatorLists.h"
#include "acts/ActRegistry.h"
#include "acts/CustFunActs.h"
#include "foundation/CustVars.h"
#include "foundation/ptStrFun.h"

#include <span>

namespace {

const QString kMayBeHeader =
    QStringLiteral("<BR><BR>") +
    QStringLiteral("<b>Ниже следующие документы, хотя и не имеют прямой ссылки на код товара,") +
    QStringLiteral(" могут иметь отношение к данному коду ТНВЭД, например, по наименованию.</b><BR>") +
    QStringLiteral("Рекомендуется ознакомиться с приведёнными ниже документами для получения") +
    QStringLiteral(" более полной информации по товару.") + QStringLiteral("<BR><BR>");

const QString kInterestHeader =
    QStringLiteral("<BR><BR>") +
    QStringLiteral("<b>Ниже следующие документы, хотя и не имеют непосредственного отношения к,") +
    QStringLiteral(" таможенному оформлению товара и таможенным платежам, предоставляют") +
    QStringLiteral(" дополнительную информацию (например, механизмы компенсации и поддержки") +
    QStringLiteral(" экспортеров, льготы по ж/д и авиа тарифам и т.д.),") +
    QStringLiteral(" которая может быть интересна участникам ВЭД.</b><BR>") +
    QStringLiteral("Вы можете ознакомиться с приведёнными ниже документами для") +
    QStringLiteral(" более полного информирования обо всем, что связано с товаром.") +
    QStringLiteral("<BR><BR>");

void runList(std::span<const char* const> names, const acts::BuildContext& ctx, const QString& delimiter,
             QString& into) {
    const acts::Registry& reg = acts::Registry::instance();
    for (const char* name : names) {
        const acts::BuilderFn* b = reg.builder(QString::fromLatin1(name));
        if (!b)
            continue; // not built yet: listed by the coverage report
        into = ptStrFun::AddS1RazdS2(into, delimiter, (*b)(ctx));
    }
}

void appendSideLists(QString& s, QString& sMyBe, QString& sVEDInteresDoc) {
    if (!sMyBe.isEmpty())
        s += kMayBeHeader + sMyBe;
    if (!sVEDInteresDoc.isEmpty())
        s += kInterestHeader + sVEDInteresDoc;
    sMyBe.clear();
    sVEDInteresDoc.clear();
}

} // namespace

namespace SotFun {

QString GetStringOtherLawInfo(CustType::TRegimType RegimType, const QString& GoodKod, const QString& G1Name,
                              const QString& TradeCountryKod, const QString& OrCountryKod,
                              const QString& SendCountryKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    using namespace CustType;
    CustVars::ArrTnvedCodeInfoRec.clear();
    QString s;
    QString sMyBe;
    QString sVEDInteresDoc;
    const QString razdelitel = CustFun::GetBlokDelimiter(TypeRetInfo);

    const bool imp =
        RegimType == rgtImp || RegimType == rgtVdIm || RegimType == rgtPdIm || RegimType == rgtAll;
    const bool exp =
        RegimType == rgtExp || RegimType == rgtVdEx || RegimType == rgtPdEx || RegimType == rgtAll;
    const bool tr = RegimType == rgtTr || RegimType == rgtAll;

    acts::BuildContext ctx;
    ctx.GoodKod = GoodKod;
    ctx.TypeRetInfo = TypeRetInfo;
    ctx.G1Name = G1Name;
    ctx.TradeCountryKod = TradeCountryKod;
    ctx.OrCountryKod = OrCountryKod;
    ctx.SendCountryKod = SendCountryKod;

    if (imp) {
        runList(acts::kImportMain, ctx, razdelitel, s);
        runList(acts::kImportMayBe, ctx, razdelitel, sMyBe);
        runList(acts::kImportInterest, ctx, razdelitel, sVEDInteresDoc);
        appendSideLists(s, sMyBe, sVEDInteresDoc);
    }
    if (exp) {
        runList(acts::kExportMain, ctx, razdelitel, s);
        runList(acts::kExportInterest, ctx, razdelitel, sVEDInteresDoc);
        appendSideLists(s, sMyBe, sVEDInteresDoc);
    }
    if (tr)
        runList(acts::kTransit, ctx, razdelitel, s);
    return s;
}

} // namespace SotFun

namespace acts {

std::vector<AggregatorEntry> AggregatorEntries() {
    std::vector<AggregatorEntry> out;
    const auto add = [&](const QString& block, std::span<const char* const> names) {
        int pos = 0;
        for (const char* n : names)
            out.push_back({block, ++pos, QString::fromLatin1(n)});
    };
    add(QStringLiteral("import"), kImportMain);
    add(QStringLiteral("import may-relate"), kImportMayBe);
    add(QStringLiteral("import of interest"), kImportInterest);
    add(QStringLiteral("export"), kExportMain);
    add(QStringLiteral("export of interest"), kExportInterest);
    add(QStringLiteral("transit"), kTransit);
    return out;
}

std::vector<AggregatorEntry> MissingAggregatorEntries() {
    std::vector<AggregatorEntry> out;
    for (const AggregatorEntry& e : AggregatorEntries())
        if (!Registry::instance().builder(e.Builder))
            out.push_back(e);
    return out;
}

} // namespace acts
