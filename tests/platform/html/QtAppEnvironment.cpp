// The test application exists before the first test runs.
#include "tests/common/TestApp.h"

#include <gtest/gtest.h>

namespace {

class QtAppEnvironment : public testing::Environment {
public:
    void SetUp() override { KordoTest::guiApp(); }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new QtAppEnvironment);

} // namespace
