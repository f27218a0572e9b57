#pragma once
// A viewer shown on the screen, for tests of what its layout and its reader do.

#include "platform/html/HtmlViewer.h"

#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

namespace KordoTest {

class ShownViewerTest : public testing::Test {
protected:
    explicit ShownViewerTest(QSize size = QSize(800, 600)) : size_(size) {}
    void SetUp() override {
        viewer.resize(size_);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }
    platform::html::HtmlViewer viewer;

private:
    QSize size_;
};

} // namespace KordoTest
