// What the program of a folder does with a second start's message: it acts on a start's command
// line once, whatever number of its messages arrive, and never on a message its start stopped
// waiting for; a message of an older program, without the start's stamp, is taken as it comes.

#include "shell/KordoCommands.h"
#include "tests/common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using namespace KordoCommands;

TEST(SecondStartMessage, CarriesTheStartsStampAndReadsTheOlderFormat) {
    const TSecondStart stamped{
        QStringLiteral("/opt/Кордо"), {QStringLiteral("kordo"), QStringLiteral("8703")}, "42-abc", 123456789};
    const auto back = DecodeSecondStart(EncodeSecondStart(stamped));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Args, stamped.Args);
    EXPECT_EQ(back->StartId, stamped.StartId);
    EXPECT_EQ(back->DeadlineMs, stamped.DeadlineMs);

    // An older program's message: the folder and the arguments, nothing else.
    const auto older = DecodeSecondStart(QByteArray("/opt/k\0kordo\0"
                                                    "8703\0",
                                                    18));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->Args, QStringList({"kordo", "8703"}));
    EXPECT_TRUE(older->StartId.isEmpty());

    // A stamp that cannot be read makes no message.
    for (const QByteArray& stamp : {StartStampMark, StartStampMark + "id", StartStampMark + "id x",
                                    StartStampMark + " 5", StartStampMark + "id 0"})
        EXPECT_FALSE(DecodeSecondStart(QByteArray("/opt/k\0kordo\0", 13) + stamp + '\0'))
            << stamp.toStdString();
}

TEST(SecondStartAnswer, ActsOnceForAStartAndNeverOnAStaleMessage) {
    const QString folder = QDir::tempPath();
    QList<QStringList> acted;
    bool refuse = false;
    auto take = [&](const QStringList& args) {
        if (refuse)
            return false;
        acted << args;
        return true;
    };
    const qint64 now = 1'000'000;
    auto message = [&](const QByteArray& id, qint64 deadline, const QString& code, const QString& in = {}) {
        return EncodeSecondStart({in.isEmpty() ? folder : in, {QStringLiteral("kordo"), code}, id, deadline});
    };
    const struct {
        const char* what;
        QByteArray data;
        bool refuse;
        int answer;
        QStringList acted; // the codes acted on so far
    } steps[] = {
        {"a start's first message in time", message("s1", now + 1, "1"), false, SecondStartTaken, {"1"}},
        {"its message again (the answer was lost)",
         message("s1", now + 900, "1"),
         false,
         SecondStartTaken,
         {"1"}},
        {"the same start's late message", message("s1", now - 5000, "1"), false, SecondStartTaken, {"1"}},
        {"another start's message after its deadline",
         message("s2", now, "2"),
         false,
         SecondStartNotTaken,
         {"1"}},
        {"a start from another folder",
         message("s3", now + 900, "3", "/nonexistent/other"),
         false,
         SecondStartNotTaken,
         {"1"}},
        {"a start refused while the program ends",
         message("s4", now + 900, "4"),
         true,
         SecondStartNotTaken,
         {"1"}},
        {"the refused start tried again", message("s4", now + 900, "4"), false, SecondStartTaken, {"1", "4"}},
        {"an older program's message", message({}, 0, "5"), false, SecondStartTaken, {"1", "4", "5"}},
        {"and again: it carries nothing to tell it from the first",
         message({}, 0, "5"),
         false,
         SecondStartTaken,
         {"1", "4", "5", "5"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        refuse = step.refuse;
        EXPECT_EQ(AnswerSecondStart(step.data, folder, take, now), step.answer);
        QStringList codes;
        for (const QStringList& args : acted)
            codes << args.value(1);
        EXPECT_EQ(codes, step.acted);
    }
}

} // namespace
