#include "acts/ActRegistry.h"

#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActTemplate.h"

namespace acts {

Registry& Registry::instance() {
    static Registry r;
    return r;
}

Registry::Registry() {
    for (const MemberDescriptor& d : AllMembers())
        addMember(d);
    RegisterMembersInCode(*this);
}

void Registry::addMember(const MemberDescriptor& d) {
    members_[d.Builder] = &d;
    const MemberDescriptor* dp = &d;
    if (d.NoCheck) {
        // The builder matches inline; nothing is registered as a check.
        builders_[d.Builder] = [this, dp](const BuildContext& ctx) {
            const DepartureFn* dep = departure(dp->Builder);
            return RunTemplate(
                *dp, ctx,
                [dp](TDateTime date, const QString& code, CheckOut& out) {
                    return RunTableCheck(*dp, date, code, out);
                },
                dep ? Adjust(*dep) : Adjust());
        };
        return;
    }
    if (d.Matcher != MatcherKind::Own)
        checks_[d.Check] = [dp](TDateTime date, const QString& code, CheckOut& out) {
            return RunTableCheck(*dp, date, code, out);
        };
    builders_[d.Builder] = [this, dp](const BuildContext& ctx) {
        const CheckFn* c = check(dp->Check);
        const DepartureFn* dep = departure(dp->Builder);
        return RunTemplate(*dp, ctx, c ? CheckCall(*c) : CheckCall(), dep ? Adjust(*dep) : Adjust());
    };
}

void Registry::addCheck(const QString& name, CheckFn fn) {
    checks_[name] = std::move(fn);
}
void Registry::addBuilder(const QString& name, BuilderFn fn) {
    builders_[name] = std::move(fn);
}
void Registry::removeBuilder(const QString& name) {
    builders_.erase(name);
}
void Registry::removeCheck(const QString& name) {
    checks_.erase(name);
}
void Registry::addDeparture(const QString& builderName, DepartureFn fn) {
    departures_[builderName] = std::move(fn);
}

const CheckFn* Registry::check(const QString& name) const {
    const auto it = checks_.find(name);
    return it == checks_.end() ? nullptr : &it->second;
}

const BuilderFn* Registry::builder(const QString& name) const {
    const auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
}

const DepartureFn* Registry::departure(const QString& builderName) const {
    const auto it = departures_.find(builderName);
    return it == departures_.end() ? nullptr : &it->second;
}

const MemberDescriptor* Registry::member(const QString& builderName) const {
    const auto it = members_.find(builderName);
    return it == members_.end() ? nullptr : it->second;
}

QString CallBuilder(const QString& name, const BuildContext& ctx) {
    const BuilderFn* b = Registry::instance().builder(name);
    return b ? (*b)(ctx) : QString();
}

QString CallBuilder(const QString& name, const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    BuildContext ctx;
    ctx.GoodKod = GoodKod;
    ctx.TypeRetInfo = TypeRetInfo;
    return CallBuilder(name, ctx);
}

bool CallCheck(const QString& name, TDateTime CDate, const QString& GoodKod, CheckOut& out) {
    const CheckFn* c = Registry::instance().check(name);
    out = CheckOut{};
    return c ? (*c)(CDate, GoodKod, out) : false;
}

} // namespace acts
