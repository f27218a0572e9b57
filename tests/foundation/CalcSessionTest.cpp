// Calculation sessions put back what they changed of the act list, which they keep only when it
// is about to change, also when sessions nest.

#include "foundation/CalcContext.h"
#include "foundation/CustVars.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

// Only the context's setters write the act list, so that no change of it escapes the sessions.
static_assert(std::is_const_v<std::remove_reference_t<decltype(CustVars::ArrTnvedCodeInfoRec)>>);

namespace {

std::vector<CustType::TTnvedCodeInfoRec> list(std::initializer_list<const char*> docNos) {
    std::vector<CustType::TTnvedCodeInfoRec> out;
    for (const char* n : docNos) {
        CustType::TTnvedCodeInfoRec r;
        r.DocNo = QString::fromLatin1(n);
        out.push_back(r);
    }
    return out;
}

QStringList docNos() {
    QStringList out;
    for (const auto& r : CustVars::ArrTnvedCodeInfoRec)
        out << r.DocNo;
    return out;
}

class CalcSession : public ::testing::Test {
protected:
    void SetUp() override { CalcContext::SetActs(list({"card"})); }
    void TearDown() override { CalcContext::SetActs({}); }
};

} // namespace

using TEnd = CalcContext::TSession::TEnd;

TEST_F(CalcSession, ASessionPutsBackTheListItReplacedOrAppendedTo) {
    {
        CalcContext::TSession s(TEnd::Restore);
        CalcContext::SetActs(list({"a", "b"}));
        CalcContext::SetActs(list({"c"})); // the list of the session's start is kept once
    }
    EXPECT_EQ(docNos(), QStringList{"card"});
    {
        CalcContext::TSession s(TEnd::Keep); // not committed: put back
        CalcContext::AppendAct(list({"x"}).front());
        EXPECT_EQ(docNos(), (QStringList{"card", "x"}));
    }
    EXPECT_EQ(docNos(), QStringList{"card"});
    {
        CalcContext::TSession s(TEnd::Keep);
        CalcContext::SetActs(list({"kept"}));
        s.Commit();
    }
    EXPECT_EQ(docNos(), QStringList{"kept"});
}

// The outer sessions had not kept the list when an inner one replaced it: each gets the list as
// it stood before the change, so that an inner committed step is undone by the outer one's end.
TEST_F(CalcSession, NestedSessionsEachPutBackTheListOfTheirOwnStart) {
    {
        CalcContext::TSession window(TEnd::Keep); // never committed
        {
            CalcContext::TSession calculation(TEnd::Keep);
            CalcContext::SetActs(list({"calc"}));
            calculation.Commit();
        }
        EXPECT_EQ(docNos(), QStringList{"calc"});
        {
            CalcContext::TSession report(TEnd::Restore);
            CalcContext::SetActs(list({"report"}));
        }
        EXPECT_EQ(docNos(), QStringList{"calc"});
    }
    EXPECT_EQ(docNos(), QStringList{"card"});
    {
        CalcContext::TSession outer(TEnd::Restore);
        {
            CalcContext::TSession inner(TEnd::Keep);
            CalcContext::AppendAct(list({"x"}).front());
            inner.Commit();
        }
        EXPECT_EQ(docNos(), (QStringList{"card", "x"}));
    }
    EXPECT_EQ(docNos(), QStringList{"card"});
}
