// What keeps the memory of long pages the viewer's only while it shows them: documents are built
// on one thread, one after the other (each thread that allocates gets a heap of its own, which
// keeps what was freed in it), and the memory a freed long document held is given back to the
// system. Each test runs in a process of its own, so the figures are this test's alone.

#include "platform/html/DocumentThreads.h"
#include "platform/html/GiveBackTiming.h"
#include "platform/html/HtmlViewer.h"
#include "platform/html/LayoutPacer.h"
#include "tests/common/ProcessorTimeWait.h"
#include "tests/platform/html/ShownViewer.h"

#include <QAbstractTextDocumentLayout>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

using platform::html::HtmlViewer;

namespace {

QString longTable(int rows) {
    QString html = QStringLiteral("<table border=1>");
    for (int i = 0; i < rows; ++i)
        html += QStringLiteral("<tr><td>%1<td>8703231981<td>Автомобиль легковой, модель %1</tr>").arg(i);
    return html + QStringLiteral("</table>");
}

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// The processor time (user and system, in clock ticks) of each thread of the process by its id.
std::map<qint64, qint64> threadTimes() {
    std::map<qint64, qint64> times;
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // the thread ended meanwhile
        const QByteArray line = stat.readAll();
        // The fields after the name in parentheses: state, ..., utime (the 12th), stime.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            times[task.toLongLong()] = fields[11].toLongLong() + fields[12].toLongLong();
    }
    return times;
}

TEST(DocumentBuilds, LongPagesAskedForAtOnceAreBuiltOnOneThread) {
    // Hidden viewers: their loads are the builds alone, with no layout.
    HtmlViewer viewers[3];
    const QString page = longTable(12000);
    const std::map<qint64, qint64> before = threadTimes();
    for (HtmlViewer& viewer : viewers)
        viewer.loadFromString(page);
    for (HtmlViewer& viewer : viewers)
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 180000));
    const std::map<qint64, qint64> after = threadTimes();
    // The threads besides the window's that did a build's work: a build of this page (read, built
    // and measured by its layout) takes its thread well over a fifth of a second, and builds on
    // three threads would take each about a third of the whole; freeing the small documents left
    // behind, and giving the measure's memory back, takes far less.
    const qint64 window = getpid();
    std::vector<qint64> spent;
    for (const auto& [thread, ticks] : after) {
        const auto earlier = before.find(thread);
        if (thread != window)
            spent.push_back(ticks - (earlier == before.end() ? 0 : earlier->second));
    }
    const qint64 most = spent.empty() ? 0 : *std::max_element(spent.begin(), spent.end());
    const auto building = std::count_if(spent.begin(), spent.end(), [&](qint64 ticks) {
        return ticks * 5 >= sysconf(_SC_CLK_TCK) && ticks * 4 >= most;
    });
    EXPECT_EQ(building, 1) << "of " << spent.size() << " threads, the most " << most << " ticks";
}

using FreedDocument = KordoTest::ShownViewerTest;

// Waits until the documents given away so far are freed, and what follows their freeing is done.
void waitForDisposals() {
    ASSERT_TRUE(platform::html::WaitForDisposals(30000));
}

// Giving memory back walks every heap while the other threads wait: a load in steps gives it back
// once, when it has ended, and not after a page that freed little.
TEST_F(FreedDocument, ALoadGivesItsMemoryBackOnce) {
    viewer.loadFromString(longTable(20));
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    waitForDisposals();
    const int before = platform::html::TimesMemoryGivenBack();
    for (int i = 0; i < 3; ++i) {
        viewer.loadFromString(longTable(15000));
        ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 180000));
    }
    waitForDisposals();
    EXPECT_LE(platform::html::TimesMemoryGivenBack() - before, 3);
    EXPECT_GE(platform::html::TimesMemoryGivenBack() - before, 1);
    // A short page shown after a short one frees too little to give anything back.
    viewer.loadFromString(longTable(20));
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    waitForDisposals();
    const int afterShort = platform::html::TimesMemoryGivenBack();
    viewer.loadFromString(longTable(30));
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    waitForDisposals();
    EXPECT_EQ(platform::html::TimesMemoryGivenBack(), afterShort);
}

TEST_F(FreedDocument, ItsMemoryIsGivenBack) {
    // Fonts and the like, which stay, are made first.
    viewer.loadFromString(longTable(20));
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 60000));
    const qint64 before = residentBytes();
    viewer.loadFromString(longTable(30000));
    ASSERT_TRUE(KordoTest::LoadEndsWithin(viewer, 180000));
    const qint64 grown = residentBytes() - before;
    ASSERT_GT(grown, 32 << 20) << "the page took less memory than a long page takes";
    viewer.clearDocument();
    // It is freed, and the memory given back, off the window's thread.
    qint64 kept = grown;
    (void)KordoTest::HoldsWithin(
        [&] {
            kept = residentBytes() - before;
            return kept < grown / 4;
        },
        30000);
    EXPECT_LT(kept, grown / 4) << "of " << (grown >> 20) << " MiB the page took, " << (kept >> 20)
                               << " MiB are kept";
}

// 48 MiB free, in blocks between small ones kept, so that freeing them gives nothing back: more
// than a give-back waits for. They are freed in the heap of a thread of their own, which no other
// thread takes from meanwhile (the window's thread takes the free memory of its own heap as it
// lays out).
class FreeBlocks {
public:
    FreeBlocks() {
        std::thread([this] {
            std::vector<std::unique_ptr<char[]>> freed;
            for (int i = 0; i < 6144; ++i) {
                freed.emplace_back(new char[8192]);
                kept_.emplace_back(new char[64]);
            }
        }).join();
    }

private:
    std::vector<std::unique_ptr<char[]>> kept_;
};

// Without the window's events: until the disposal thread has done what it was given so far.
testing::AssertionResult disposalThreadReached() {
    auto reached = std::make_shared<std::atomic_bool>(false);
    platform::html::FreeLater([reached] { *reached = true; });
    return KordoTest::WaitWithinProcessorTime(
        [&](int sliceMs) {
            const QDeadlineTimer slice(sliceMs);
            while (!*reached && !slice.hasExpired())
                QThread::msleep(1);
            return reached->load();
        },
        {});
}

// Giving memory back locks each heap while it is walked, a second and more after a long page on a
// busy machine: the window's thread, freeing into the build thread's heap as it lays a page out,
// would wait. It is given back once no build runs, no layout is paced, and none has for a while.
TEST(GiveBack, WaitsForTheBuildsAndLayoutsRunningAndAWhileAfter) {
    using namespace std::chrono_literals;
    using platform::html::SetQuietBeforeGivingBack;
    platform::html::SetQuietBeforeGivingBack(0ms);
    std::atomic_bool buildGoesOn{false};
    QTextDocument paced;
    paced.setHtml(QStringLiteral("<p>Таможенная стоимость товара</p>").repeated(20000));
    platform::html::LayoutPacer::install(paced.documentLayout());
    QAbstractTextDocumentLayout* const layout = paced.documentLayout();
    const auto stepped = [layout] {
        const int before = platform::html::LayoutPacer::stepsTaken(layout);
        return KordoTest::HoldsWithin(
            [&] { return platform::html::LayoutPacer::stepsTaken(layout) > before; }, 60000);
    };
    const auto laidOut = [layout] {
        return KordoTest::HoldsWithin([&] { return platform::html::LayoutPacer::laidOut(layout); }, 60000);
    };
    const struct {
        const char* work;
        std::function<void()> begin, end;
    } cases[] = {
        {"a build",
         [&] {
             platform::html::RunOnBuildThread([&] {
                 while (!buildGoesOn)
                     QThread::msleep(1);
             });
         },
         [&] { buildGoesOn = true; }},
        // Left at its first steps, with no events to take the next.
        {"a paced layout",
         [&] {
             paced.setTextWidth(500);
             ASSERT_TRUE(stepped());
             ASSERT_FALSE(platform::html::LayoutPacer::laidOut(layout));
         },
         [&] { ASSERT_TRUE(laidOut()); }},
        {"a layout that has just ended",
         [&] {
             SetQuietBeforeGivingBack(1h);
             paced.setTextWidth(400);
             ASSERT_TRUE(stepped());
             ASSERT_TRUE(laidOut());
         },
         [&] { SetQuietBeforeGivingBack(0ms); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        const int before = platform::html::TimesMemoryGivenBack();
        c.begin();
        const FreeBlocks asked;
        platform::html::GiveBackFreeMemoryLater();
        ASSERT_TRUE(disposalThreadReached());
        EXPECT_EQ(platform::html::TimesMemoryGivenBack(), before);
        c.end();
        ASSERT_TRUE(platform::html::WaitForDisposals(30000));
        EXPECT_EQ(platform::html::TimesMemoryGivenBack(), before + 1);
    }
}

} // namespace
