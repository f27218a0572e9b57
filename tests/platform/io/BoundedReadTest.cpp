/*
 * Checks that a bounded read hands over a whole stream up to a limit and nothing beyond it, and
 * that its memory cost follows the content and not the limit. Patterned bytes go through a real
 * file, then through a device without a size that yields small pieces. Memory is checked in two
 * ways: by running the read under an address space budget, and by a device that records the size
 * of each request. Where the read is refused or fails, the output must come back empty, even if it
 * held something before.
 */
#include "platform/io/BoundedRead.h"
#include "tests/common/AddressSpaceLimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using platform::io::ReadAtMost;
using platform::io::ReadOutcome;

namespace {

QByteArray pattern(qint64 size) {
    QByteArray b(size, Qt::Uninitialized);
    // The period of 23 does not divide the piece sizes used here, so a lost or repeated piece
    // shifts the letters: 1000 % 23 is 11, and the comparison of content would fail.
    for (qint64 i = 0; i < size; ++i)
        b[i] = static_cast<char>('a' + i % 23);
    return b;
}

// A pipe-like device: no size, and at most `step` bytes per read.
class Trickle : public QIODevice {
public:
    Trickle(QByteArray data, qint64 step) : data_(std::move(data)), step_(step) { open(ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* to, qint64 max) override {
        // The smallest of three bounds wins: the room offered, the step, and what is left. With
        // 2500 bytes and a step of 1000 the reads give 1000, 1000, 500 and then 0.
        const qint64 n = std::min({max, step_, qint64(data_.size()) - at_});
        std::memcpy(to, data_.constData() + at_, n);
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 step_;
    qint64 at_ = 0;
};

} // namespace

TEST(BoundedRead, ReadsUpToTheLimitAndRefusesMore) {
    struct Case {
        qint64 size, limit;
        ReadOutcome expected;
    } const cases[] = {
        {0, 10, ReadOutcome::Read},
        {10, 10, ReadOutcome::Read},
        {11, 10, ReadOutcome::TooLarge},
        {700 * 1024, 700 * 1024, ReadOutcome::Read}, // several chunks, exactly at the limit
        {700 * 1024 + 1, 700 * 1024, ReadOutcome::TooLarge},
        {3 * 1024 * 1024, 4 * 1024 * 1024, ReadOutcome::Read},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " of " << c.limit);
        const QByteArray content = pattern(c.size);
        QFile f(dir.filePath("f"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(content), c.size);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Starts non-empty so that a refused read which leaves the buffer alone is caught.
        QByteArray out("stale");
        EXPECT_EQ(ReadAtMost(f, c.limit, out), c.expected);
        EXPECT_EQ(out, c.expected == ReadOutcome::Read ? content : QByteArray());
        f.close();

        // The same bytes without a size to go by: the limit can only be noticed while reading. 700
        // KiB comes in at least 717 pieces.
        Trickle pipe(content, 1000);
        EXPECT_EQ(ReadAtMost(pipe, c.limit, out), c.expected);
        EXPECT_EQ(out, c.expected == ReadOutcome::Read ? content : QByteArray());
    }
}

TEST(BoundedRead, ADeviceThatFailsIsAFailure) {
    // Not opened on purpose, so the read itself has to report the failure.
    QFile closed("/nonexistent/never");
    QByteArray out("stale");
    EXPECT_EQ(ReadAtMost(closed, 100, out), ReadOutcome::Failed);
    EXPECT_TRUE(out.isEmpty());
}

TEST(BoundedRead, ASmallFileCostsASmallBufferWhateverTheLimit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("small");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("twelve bytes");
    }
    const auto readWithLimit = [&path](qint64 limit) {
        QFile f(path);
        QByteArray out;
        return f.open(QIODevice::ReadOnly) && ReadAtMost(f, limit, out) == ReadOutcome::Read &&
               out == "twelve bytes";
    };
    // The budget would not hold one buffer of the limit.
    EXPECT_EQ(KordoTest::RunWithAddressSpaceBudget(16 << 20, [&] { return readWithLimit(1LL << 30); }), 0);
    // The budget itself binds: a read of the whole limit up front fails within it.
    EXPECT_NE(KordoTest::RunWithAddressSpaceBudget(16 << 20,
                                                   [&] {
                                                       QFile f(path);
                                                       return f.open(QIODevice::ReadOnly) &&
                                                              f.read(1LL << 30).size() == 12;
                                                   }),
              0);
}

namespace {

// A device of known size that remembers how much each read asked for.
class Sized : public QIODevice {
public:
    // Unbuffered, so that QIODevice passes requests on as they are made; with its own buffer,
    // asked would show the buffer's sizes instead.
    explicit Sized(QByteArray data) : data_(std::move(data)) { open(ReadOnly | Unbuffered); }
    qint64 size() const override { return data_.size(); }
    std::vector<qint64> asked;

protected:
    qint64 readData(char* to, qint64 max) override {
        asked.push_back(max);
        const qint64 n = std::min(max, qint64(data_.size()) - pos());
        std::memcpy(to, data_.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
};

} // namespace

TEST(BoundedRead, AFileOfKnownSizeIsReadInOnePieceOfItsSizeAndOneByteMore) {
    for (const qint64 size : {qint64(0), qint64(12), qint64(300 * 1024)}) {
        SCOPED_TRACE(size);
        const QByteArray content = pattern(size);
        Sized device(content);
        QByteArray out;
        ASSERT_EQ(ReadAtMost(device, 1LL << 30, out), ReadOutcome::Read);
        EXPECT_EQ(out, content);
        ASSERT_FALSE(device.asked.empty());
        // For 12 bytes the first request is 13, whatever the 1 GiB limit.
        EXPECT_EQ(device.asked.front(), size + 1);
        for (const qint64 more : device.asked)
            EXPECT_LE(more, size + 1);
        // The slack of 64 allows for rounding by the allocator, but not for a doubled buffer at
        // 300 KiB: 307200 bytes may take 307264.
        EXPECT_LE(out.capacity(), size + 64);
    }
}
