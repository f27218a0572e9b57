#pragma once
// Every calculator test starts from the program's start values: cleared payment tables, goods
// record and working line, the tax rate 20 and scripted messages.

#include "calculator/CalcPay.h"
#include "foundation/CustVars.h"
#include "foundation/UComVar.h"
#include "foundation/UGlVar.h"
#include "platform/ui/ScriptedUi.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        CustVars::ResetForTests();
        UComVar::ResetForTests();
        UGlVar::ResetForTests();
        CalcPay::ResetWorkLineForTests();
        CalcPay::ClearAllPay();
        CalcPay::ClearGoodPay();
    }
    void TearDown() override {
        CustVars::ResetForTests();
        UComVar::ResetForTests();
        UGlVar::ResetForTests();
        CalcPay::ResetWorkLineForTests();
    }
    static const CustType::TPay& pay(int slot) { return CustVars::GoodPay[std::size_t(slot)]; }
    static const CustType::TPay& lpay(int slot) { return CustVars::GoodLPay[std::size_t(slot)]; }

    platform::ui::ScriptedUi ui;
};
