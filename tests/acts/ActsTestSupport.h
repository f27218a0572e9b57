#pragma once
// A clean engine state for every test: fixed clock (17.01.2026), empty globals, no table
// replacements, no substitution service.

#include "acts/ActData.h"
#include "acts/ActMemberNames.h"
#include "acts/ActRegistry.h"
#include "acts/SubstChain.h"
#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"
#include "platform/ui/ScriptedUi.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace tables {
template <class Row> std::ostream& operator<<(std::ostream& os, const Table<Row>& t) {
    return os << t.Name.toString().toStdString();
}
} // namespace tables
namespace acts {
inline std::ostream& operator<<(std::ostream& os, BuilderName n) {
    return os << n.Name.toString().toStdString();
}
inline std::ostream& operator<<(std::ostream& os, CheckName n) {
    return os << n.Name.toString().toStdString();
}
} // namespace acts

inline TDateTime D(const char* s) {
    return SysUtils::StrToDate(QString::fromLatin1(s));
}

inline CustType::TDDMinMaxKodePrimRec Row(const char* s, const char* e, const char* mn, const char* mx,
                                          const QString& prim = {}) {
    return {QString::fromUtf8(s), QString::fromUtf8(e), QString::fromUtf8(mn), QString::fromUtf8(mx), prim};
}

// Runs a builder by its spelled name with the calculation date set to date.
inline QString BuildAt(acts::BuilderName builder, const char* code, const char* date,
                       CustType::TTypeGoodInfoString form = CustType::gisHtmlString) {
    CustVars::DateOfCalc = D(date);
    return acts::CallBuilder(QString(builder), QString::fromLatin1(code), form);
}

// Puts fixture rows in place of a dated table that must exist.
inline void FixtureRows(const acts::DatedTableName& table,
                        const std::vector<CustType::TDDMinMaxKodePrimRec>& r) {
    ASSERT_NE(acts::FindTable(table), nullptr) << table.Name.toString().toStdString();
    acts::ReplaceTableRows(table, r);
}

// A consumer-goods row of payment 76 at the rate of 20 %.
inline CustType::TPotrTovRec PotrRow(const char* mn, const char* mx, const char* s, const char* e, bool prod,
                                     const QString& prim = {}) {
    CustType::TPotrTovRec r;
    r.MinKod = QString::fromLatin1(mn);
    r.MaxKod = QString::fromLatin1(mx);
    r.SDate = QString::fromLatin1(s);
    r.EDate = QString::fromLatin1(e);
    r.Rate = 20;
    r.IsProd = prod;
    r.Prim = prim;
    return r;
}

inline CustType::TAllSubstCodesRec Chain(const char* c2025, const char* c2022, const char* c2017 = "",
                                         const char* c2012 = "") {
    CustType::TAllSubstCodesRec r;
    r.Cod2025 = QString::fromLatin1(c2025);
    r.Cod2022 = QString::fromLatin1(c2022);
    r.Cod2017 = QString::fromLatin1(c2017);
    r.Cod2012 = QString::fromLatin1(c2012);
    return r;
}

class ActsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CustVars::ResetForTests();
        acts::ClearTableReplacements();
        acts::SetSubstChainService({});
    }
    void TearDown() override {
        acts::ClearTableReplacements();
        acts::SetSubstChainService({});
        CustVars::ResetForTests();
    }
    platform::ui::ScriptedUi ui; // today is 17.01.2026
};

// Stands a builder in under a name for the life of the object, then puts the former one back.
class ScopedBuilder {
public:
    ScopedBuilder(const QString& name, acts::BuilderFn fn) : name_(name) {
        auto& reg = acts::Registry::instance();
        if (const acts::BuilderFn* old = reg.builder(name))
            old_ = *old;
        reg.addBuilder(name, std::move(fn));
    }
    ~ScopedBuilder() {
        auto& reg = acts::Registry::instance();
        if (old_)
            reg.addBuilder(name_, *old_);
        else
            reg.removeBuilder(name_);
    }
    ScopedBuilder(const ScopedBuilder&) = delete;
    ScopedBuilder& operator=(const ScopedBuilder&) = delete;

private:
    QString name_;
    std::optional<acts::BuilderFn> old_;
};
