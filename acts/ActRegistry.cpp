/*
 * Keeps the checks, text builders and departures of the members by name and runs them on request.
 * The constructor first enters the template members, then lets the members with code of their own
 * add or replace entries. A builder made here finds its check and departure by name when it runs,
 * so either may be registered after it. All changes raise one revision number, which tells these
 * builders when the pointers they hold must be looked up again.
 */
#include "acts/ActRegistry.h"

#include "acts/ActData.h"
#include "acts/ActMembersInCode.h"
#include "acts/ActTemplate.h"
#include "foundation/CalcContext.h"

namespace acts {

Registry& Registry::instance() {
    static Registry r;
    return r;
}

Registry::Registry() {
    for (const MemberDescriptor& d : AllMembers())
        addMember(d);
    // Runs after the loop, because a later entry replaces an earlier one of the same name: the
    // other way round, the template would overwrite the members' own code. The registry is passed
    // on since instance() must not be entered again while its static is being built.
    RegisterMembersInCode(*this);
}

namespace {
const CheckCall kNoCheck;
const Adjust kNoAdjust;
} // namespace

void Registry::addMember(const MemberDescriptor& d) {
    ++revision_;
    members_[d.Builder] = &d;
    templateBuilders_.insert(d.Builder);
    const MemberDescriptor* dp = &d;
    // The check and the departure are looked up again only after the registry changed.
    struct Resolved {
        // The largest 64-bit value stands for "never looked up": revision_ counts up from 0, so
        // the first run finds a difference and resolves.
        std::uint64_t Revision = ~std::uint64_t(0);
        const CheckFn* Check = nullptr;
        const DepartureFn* Departure = nullptr;
    };
    if (d.NoCheck) {
        // The builder matches inline; nothing is registered as a check.
        const CheckCall inline_ = [dp](TDateTime date, const QString& code, CheckOut& out) {
            return RunTableCheck(*dp, date, code, out);
        };
        builders_[d.Builder] = [this, dp, inline_, r = Resolved{}](const BuildContext& ctx) mutable {
            // The pointers lead into map nodes, which stay put when other names are added, but a
            // removal would leave them dangling; hence the comparison before each use.
            if (r.Revision != revision_)
                r = {revision_, nullptr, departure(dp->Builder)};
            return RunTemplate(*dp, ctx, inline_, r.Departure ? *r.Departure : kNoAdjust);
        };
        return;
    }
    // A member with its own matcher gets no check here. Until addCheck supplies one under d.Check,
    // its builder runs with kNoCheck and gives an empty text.
    if (d.Matcher != MatcherKind::Own) {
        templateChecks_[d.Check] = &d;
        checks_[d.Check] = [dp](TDateTime date, const QString& code, CheckOut& out) {
            return RunTableCheck(*dp, date, code, out);
        };
    }
    builders_[d.Builder] = [this, dp, r = Resolved{}](const BuildContext& ctx) mutable {
        if (r.Revision != revision_)
            r = {revision_, check(dp->Check), departure(dp->Builder)};
        return RunTemplate(*dp, ctx, r.Check ? *r.Check : kNoCheck, r.Departure ? *r.Departure : kNoAdjust);
    };
}

void Registry::addCheck(const QString& name, CheckFn fn) {
    ++revision_;
    templateChecks_.erase(name);
    checks_[name] = std::move(fn);
}
void Registry::addBuilder(const QString& name, BuilderFn fn) {
    ++revision_;
    templateBuilders_.erase(name);
    builders_[name] = std::move(fn);
}
void Registry::removeBuilder(const QString& name) {
    ++revision_;
    templateBuilders_.erase(name);
    builders_.erase(name);
}
void Registry::removeCheck(const QString& name) {
    ++revision_;
    templateChecks_.erase(name);
    checks_.erase(name);
}
void Registry::addDeparture(const QString& builderName, DepartureFn fn) {
    // A departure does not end a member's template status: templateMember still returns it, so
    // callers that need to know ask departure() as well.
    ++revision_;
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

const MemberDescriptor* Registry::templateMember(const QString& builderName) const {
    const MemberDescriptor* d = member(builderName);
    if (!d || !templateBuilders_.contains(builderName))
        return nullptr;
    if (d->NoCheck)
        return d;
    const auto it = templateChecks_.find(d->Check);
    // Members may share a check name, and the last one added owns it. If A and then B register
    // check X, templateChecks_ holds B, so A gives nullptr here although its builder is untouched.
    if (d->Matcher == MatcherKind::Own || it == templateChecks_.end() || it->second != d)
        return nullptr;
    return d;
}

const MemberDescriptor* Registry::member(const QString& builderName) const {
    return members_.value(builderName, nullptr);
}

QString CallBuilder(const QString& name, const BuildContext& ctx) {
    const BuilderFn* b = Registry::instance().builder(name);
    return b ? (*b)(ctx) : QString();
}

QString CallBuilder(const QString& name, const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    return CallBuilder(name, SessionContext(GoodKod, TypeRetInfo));
}

BuildContext SessionContext(const QString& GoodKod, CustType::TTypeGoodInfoString TypeRetInfo) {
    BuildContext ctx;
    ctx.GoodKod = GoodKod;
    ctx.TypeRetInfo = TypeRetInfo;
    ctx.Date = CalcContext::CurrentDate();
    return ctx;
}

void BuildContext::AddAct(CustType::TTnvedCodeInfoRec rec) const {
    if (Acts)
        Acts->push_back(std::move(rec));
    else
        CalcContext::AppendAct(std::move(rec));
}

bool CallCheck(const QString& name, TDateTime CDate, const QString& GoodKod, CheckOut& out) {
    const CheckFn* c = Registry::instance().check(name);
    // Cleared even when the name is unknown, so no values of an earlier call remain in out.
    out = CheckOut{};
    return c ? (*c)(CDate, GoodKod, out) : false;
}

} // namespace acts
