#pragma once
// Checks and text builders by their spelled names. The names are irregular ("StrForChec...",
// "StrForCheckk...", "CheckArrArr..."), so callers use them exactly as spelled.
//
// The registry is filled once, on first use: every member descriptor gives a template builder and,
// for table matchers, its check; then the members with code of their own add or replace theirs.

#include "acts/ActTypes.h"

#include <QHash>

#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace acts {

// The typed names of builders and checks: the build makes one per name the member descriptors give
// (acts::builders::Name, acts::checks::Name in "acts/ActMemberNames.h"), so a misspelt name in
// code does not compile.
struct BuilderName {
    QStringView Name;
    operator QString() const { return Name.toString(); }
};
struct CheckName {
    QStringView Name;
    operator QString() const { return Name.toString(); }
};

using CheckFn = std::function<bool(TDateTime CDate, const QString& GoodKod, CheckOut& out)>;
using BuilderFn = std::function<QString(const BuildContext& ctx)>;
// Changes a finding's HTML text and record after the template built them and before the text is
// put into the asked form.
using DepartureFn = std::function<void(const BuildContext& ctx, const CheckOut& out, QString& html,
                                       CustType::TTnvedCodeInfoRec& rec)>;

class Registry {
public:
    static Registry& instance();

    // A template member: its builder, and its check unless it has none or its check is its own code.
    // The descriptor must outlive the registry (generated ones do; tests keep theirs static).
    void addMember(const MemberDescriptor& d);
    void addCheck(const QString& name, CheckFn fn);
    void addBuilder(const QString& name, BuilderFn fn);
    void addDeparture(const QString& builderName, DepartureFn fn);
    void addCheck(CheckName name, CheckFn fn) { addCheck(name.Name.toString(), std::move(fn)); }
    void addBuilder(BuilderName name, BuilderFn fn) { addBuilder(name.Name.toString(), std::move(fn)); }
    void addDeparture(BuilderName name, DepartureFn fn) { addDeparture(name.Name.toString(), std::move(fn)); }
    // Takes a builder out (tests that stand in their own builders put the real ones back after).
    void removeBuilder(const QString& name);
    void removeCheck(const QString& name);

    const CheckFn* check(const QString& name) const;
    const BuilderFn* builder(const QString& name) const;
    const DepartureFn* departure(const QString& builderName) const;
    const MemberDescriptor* member(const QString& builderName) const;
    const MemberDescriptor* member(BuilderName name) const { return member(name.Name.toString()); }

    const std::map<QString, BuilderFn>& builders() const { return builders_; }

    // The member whose builder and check under this builder name are still the template's own
    // (addMember's, neither replaced nor taken out since), or nullptr.
    const MemberDescriptor* templateMember(const QString& builderName) const;

    // Changes with every addition and removal, so that a caller may keep the pointers it looked up
    // for as long as the revision stays the same.
    std::uint64_t revision() const { return revision_; }

private:
    Registry();
    std::uint64_t revision_ = 0;
    std::map<QString, CheckFn> checks_;
    std::map<QString, BuilderFn> builders_;
    std::map<QString, DepartureFn> departures_;
    QHash<QString, const MemberDescriptor*> members_; // looked up by own builders on every run
    std::set<QString> templateBuilders_; // builders addMember registered and nothing replaced since
    std::map<QString, const MemberDescriptor*> templateChecks_; // the same for checks, by their member
};

// Runs a builder by name; an unknown name gives an empty text and appends nothing.
QString CallBuilder(const QString& name, const BuildContext& ctx);
QString CallBuilder(const QString& name, const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo);
// Runs a check by name; an unknown name gives False.
bool CallCheck(const QString& name, TDateTime CDate, const QString& GoodKod, CheckOut& out);
inline QString CallBuilder(BuilderName name, const QString& GoodKod,
                           CustType::TTypeGoodInfoString TypeRetInfo) {
    return CallBuilder(name.Name.toString(), GoodKod, TypeRetInfo);
}
inline bool CallCheck(CheckName name, TDateTime CDate, const QString& GoodKod, CheckOut& out) {
    return CallCheck(name.Name.toString(), CDate, GoodKod, out);
}

} // namespace acts
