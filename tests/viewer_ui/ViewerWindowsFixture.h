/*
 * Gives each test a fresh viewer hub over the demonstration archive, writing the window geometry
 * into the shared UGlVar::AppRec before the hub is built.
 */
#pragma once
// The viewer windows' tests: a viewer hub on the demonstration archive, its windows placed at
// fixed places.

#include "tests/common/GeneratedPagesForTests.h"
#include "tests/viewer/ViewerTestSupport.h"

#include "viewer/ui/TfrViewFrame.h"
#include "viewer/ui/TfrmDocView.h"
#include "viewer/ui/ViewerHub.h"

#include <QCoreApplication>

#include <memory>

class ViewerWindows : public DemoArchiveTest {
protected:
    void SetUp() override {
        DemoArchiveTest::SetUp();
        UGlVar::AppRec.DocViewLeft = 10;
        UGlVar::AppRec.DocViewTop = 10;
        UGlVar::AppRec.DocViewWidth = 500;
        UGlVar::AppRec.DocViewHeight = 250;
        UGlVar::AppRec.LastOpenViewFrameLeft = 10;
        UGlVar::AppRec.LastOpenViewFrameTop = 10;
        UGlVar::AppRec.LastOpenViewFrameWidth = 500;
        UGlVar::AppRec.LastOpenViewFrameHeight = 250;
        hub = std::make_unique<ViewerHub>(zip, nullptr, KordoTest::TestPages());
    }
    void TearDown() override {
        // The hub was built on zip, so it goes before the base fixture is torn down.
        hub.reset();
        DemoArchiveTest::TearDown();
    }
    ViewerPanel* main() { return hub->DocView()->panel(); }
    QString mainSource() { return main()->viewer()->documentSource(); }
    static QString sourceOf(const QByteArray& bytes) { return QString::fromUtf8(bytes); }
    // DeferredDelete events are sent explicitly because processEvents() alone may leave them
    // pending when no event loop is running; the null receiver stands for all objects.
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<ViewerHub> hub;
};
