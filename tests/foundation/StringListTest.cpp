/*
 * Checks the string list against fixed results: splitting and joining text, editing lines together
 * with the objects attached to them, lookups by name, and conversion to and from bytes and files.
 * Much of it is tables of cases run in a loop, where a failure message carries the text, lookup
 * name or label of the case. Contents are compared as one whole QStringList, so an extra, missing
 * or misplaced line fails just as a wrong one does. The file tests write only inside a
 * QTemporaryDir, which goes away with the test.
 */
#include "foundation/TStringList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList linesOf(const TStringList& l) {
    return l.ToQStringList();
}

// The number tells which object sits at an index after an edit, something the line texts alone
// cannot show.
struct Tagged : TStringListObject {
    explicit Tagged(int v) : value(v) {}
    int value;
};

} // namespace

// CR LF counts as one break, and so does a CR or an LF alone: "a\n\rb" has two breaks and thus an
// empty line in the middle. A break at the very end closes the last line and opens no new one, so
// "a\r\nb\r\n" is two lines and "\r\n" is one empty line.
TEST(StringListText, SplitsOnEveryLineBreakAndJoinsWithCrLf) {
    struct Case {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"x=1\n\ny", {"x=1", "", "y"}},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.SetText(c.text);
        // Percent-encoding shows the CR and LF of a failing case as %0D and %0A instead of
        // breaking the message.
        EXPECT_EQ(linesOf(l), c.lines) << QString(c.text).toUtf8().toPercentEncoding().toStdString();
    }
    TStringList l;
    l.Add("a");
    l.Add("");
    l.Add("b");
    // Every line gets its own CR LF, the last one too, which is why the empty middle line shows as
    // two breaks in a row.
    EXPECT_EQ(l.Text(), "a\r\n\r\nb\r\n");
    EXPECT_EQ(TStringList().Text(), "");
}

TEST(StringListEdit, InsertDeleteMoveExchangeKeepObjects) {
    TStringList l;
    l.AddObject("zero", std::make_shared<Tagged>(0));
    l.AddObject("one", std::make_shared<Tagged>(1));
    l.Add("two");
    l.Insert(0, "first");
    EXPECT_EQ(linesOf(l), QStringList({"first", "zero", "one", "two"}));
    // The insertion at 0 pushed "zero" to index 1, and its object must have moved with it; the
    // inserted line has none.
    EXPECT_EQ(l.ObjectAs<Tagged>(1)->value, 0);
    EXPECT_EQ(l.Objects(0), nullptr);

    // The target index is where the line ends up. With "zero" taken out, three lines remain, and
    // index 3 puts it after them.
    l.Move(1, 3);
    EXPECT_EQ(linesOf(l), QStringList({"first", "one", "two", "zero"}));
    EXPECT_EQ(l.ObjectAs<Tagged>(3)->value, 0);
    l.Exchange(0, 1);
    EXPECT_EQ(linesOf(l), QStringList({"one", "first", "two", "zero"}));
    EXPECT_EQ(l.ObjectAs<Tagged>(0)->value, 1);
    l.Delete(0);
    EXPECT_EQ(linesOf(l), QStringList({"first", "two", "zero"}));
    // Three lines are left, so the last index to delete is 2, and an insertion can go no further
    // than position 3.
    EXPECT_THROW(l.Delete(3), std::out_of_range);
    EXPECT_THROW(l.Insert(5, "x"), std::out_of_range);

    TStringList copy(l);
    copy.SetStrings(0, "changed");
    EXPECT_EQ(l[0], "first");
    EXPECT_EQ(copy.Objects(2), l.Objects(2)); // objects are shared, lines are not

    // The list is its own source: it must append the three lines it held before the call, without
    // being upset by its own growth.
    l.AddStrings(l);
    EXPECT_EQ(l.Count(), 6);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}

// A tree folder's rows go in after its row and come out again without copying the other rows.
TEST(StringListEdit, InsertStringsAndDeleteRangeKeepObjectsAndCheckBounds) {
    TStringList l;
    l.AddObject("top", std::make_shared<Tagged>(0));
    l.AddObject("bottom", std::make_shared<Tagged>(9));
    // Keeping the pointer lets the later checks ask for the same object, not just one with an
    // equal value.
    const auto bottom = l.Objects(1);
    TStringList rows;
    rows.AddObject("a", std::make_shared<Tagged>(1));
    rows.AddObject("b", std::make_shared<Tagged>(2));
    // The rows are handed over by move, so this list is not read again below.
    l.InsertStrings(1, std::move(rows));
    EXPECT_EQ(linesOf(l), QStringList({"top", "a", "b", "bottom"}));
    EXPECT_EQ(l.ObjectAs<Tagged>(2)->value, 2);
    EXPECT_EQ(l.Objects(3), bottom);
    // A position equal to the count is valid and means the end.
    l.InsertStrings(4, TStringList());
    l.InsertStrings(0, TStringList());
    EXPECT_EQ(l.Count(), 4);

    // The second argument is a number of lines, not a last index: this removes indexes 1 and 2,
    // that is "a" and "b".
    l.DeleteRange(1, 2);
    EXPECT_EQ(linesOf(l), QStringList({"top", "bottom"}));
    EXPECT_EQ(l.Objects(1), bottom);
    // Starting at the count is allowed as long as nothing is to be removed.
    l.DeleteRange(2, 0);
    EXPECT_EQ(l.Count(), 2);
    // From index 1 only one line is left, so asking for two throws instead of removing what there
    // is.
    EXPECT_THROW(l.DeleteRange(1, 2), std::out_of_range);
    EXPECT_THROW(l.DeleteRange(-1, 1), std::out_of_range);
    // The position is checked even when there is nothing to insert.
    EXPECT_THROW(l.InsertStrings(3, TStringList()), std::out_of_range);
    // The rejected calls above must have left the list as it was.
    EXPECT_EQ(linesOf(l), QStringList({"top", "bottom"}));
}

TEST(StringListNames, LookupsIgnoreLetterCaseCyrillicIncluded) {
    TStringList l;
    // The first "=" ends the name: "Key=a=b" has the name "Key" and the value "a=b", so a search
    // for "Key=a" finds nothing.
    l.SetText(QString::fromUtf8("Закладка=Текст|12\r\nplain line\r\nKey=a=b\r\n=empty name\r\nПУСТО=\r\n"));
    struct Case {
        QString name;
        int index;
        QString value;
    } cases[] = {
        {QString::fromUtf8("закладка"), 0, QString::fromUtf8("Текст|12")},
        {QString::fromUtf8("ЗАКЛАДКА"), 0, QString::fromUtf8("Текст|12")},
        {"key", 2, "a=b"},
        {"", 3, "empty name"},
        {QString::fromUtf8("пусто"), 4, ""},
        {"plain line", -1, ""}, // a line without "=" has no name to find
        {"Key=a", -1, ""},
        {"absent", -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(l.IndexOfName(c.name), c.index) << c.name.toStdString();
        // Values gives an empty text both for an empty value (index 4) and for an absent name;
        // only IndexOfName tells them apart.
        EXPECT_EQ(l.Values(c.name), c.value) << c.name.toStdString();
    }
    EXPECT_EQ(l.Names(0), QString::fromUtf8("Закладка"));
    // Names gives the whole line when it has no "=", although IndexOfName does not find that line
    // by the same text.
    EXPECT_EQ(l.Names(1), "plain line");
    EXPECT_EQ(l.ValueFromIndex(1), "");
    // IndexOf compares whole lines, also without regard to letter case: the "=" has to be given,
    // and a beginning such as "plain" does not match.
    EXPECT_EQ(l.IndexOf("PLAIN LINE"), 1);
    EXPECT_EQ(l.IndexOf(QString::fromUtf8("пусто=")), 4);
    EXPECT_EQ(l.IndexOf("plain"), -1);
}

TEST(StringListNames, SetValuesAddsReplacesAndDeletes) {
    TStringList l;
    l.SetText("A=1\r\nB=2\r\n");
    // The whole line is rewritten, so the name takes the caller's spelling and "B=2" becomes
    // "b=3".
    l.SetValues("b", "3");
    l.SetValues("C", "4");
    EXPECT_EQ(linesOf(l), QStringList({"A=1", "b=3", "C=4"}));
    // An empty value deletes the line, and for an absent name it adds none.
    l.SetValues("a", "");
    l.SetValues("absent", "");
    EXPECT_EQ(linesOf(l), QStringList({"b=3", "C=4"}));
}

TEST(StringListEncoding, Windows1251RoundTripAndUnmappableCharacters) {
    const QString text = QString::fromUtf8("Привет, Ёё №1 «ТН ВЭД» €");
    const QByteArray bytes = Ansi::Encode1251(text);
    // The literal is split after \xB9 because a hex escape takes in every hex digit that follows,
    // and the "1" would become part of it.
    EXPECT_EQ(bytes, QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xB8 \xB9"
                                "1 \xAB\xD2\xCD \xC2\xDD\xC4\xBB \x88"));
    EXPECT_EQ(Ansi::Decode1251(bytes), text);
    // Each unmappable character gives one "?", even U+1F600, which takes two QChars.
    EXPECT_EQ(Ansi::Encode1251(QString::fromUtf8("a中b\U0001F600c")), QByteArray("a?b?c"));
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    // Every byte must survive the trip, including 0x98, to which Windows-1251 assigns no
    // character.
    EXPECT_EQ(Ansi::Encode1251(Ansi::Decode1251(all)), all);
}

TEST(StringListEncoding, ByteOrderMarkDecidesOnRead) {
    const QString cyr = QString::fromUtf8("Код=Ж");
    struct Case {
        const char* name;
        // The UTF-16 cases give their length because they contain zero bytes, at which QByteArray
        // would otherwise stop.
        QByteArray bytes;
        // The encoding for bytes without a mark. In each case that has a mark it names another
        // encoding, so the mark has to win.
        TextEncoding noBom;
    } cases[] = {
        {"ansi", QByteArray("\xCA\xEE\xE4=\xC6\r\nx"), TextEncoding::Ansi1251},
        {"utf8 bom over ansi default", QByteArray("\xEF\xBB\xBF") + cyr.toUtf8() + "\nx",
         TextEncoding::Ansi1251},
        {"utf8 without bom", cyr.toUtf8() + "\rx", TextEncoding::Utf8},
        {"utf16le bom", QByteArray("\xFF\xFE\x1A\x04\x3E\x04\x34\x04=\x00\x16\x04\r\x00\n\x00x\x00", 18),
         TextEncoding::Ansi1251},
        {"utf16be bom", QByteArray("\xFE\xFF\x04\x1A\x04\x3E\x04\x34\x00=\x04\x16\x00\n\x00x", 16),
         TextEncoding::Utf8},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.LoadFromBytes(c.bytes, c.noBom);
        EXPECT_EQ(linesOf(l), QStringList({cyr, "x"})) << c.name;
    }
}

TEST(StringListEncoding, InvalidUtf16BecomesReplacementCharactersAndReadsBackTheSame) {
    const QString bad = QString(QChar(0xFFFD));
    const QString pair = QString::fromUcs4(U"\U0001F600");
    struct Case {
        const char* name;
        // A byte left over at the end becomes one U+FFFD, and so does a surrogate without its
        // partner, while the neighbours stay. In D83D D83D DE00 only the first unit is replaced;
        // the second still pairs with DE00.
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"odd length, little-endian",
         QByteArray("\xFF\xFE"
                    "a\x00"
                    "\r\x00\n\x00"
                    "b\x00"
                    "c",
                    11),
         {"a", "b" + bad}},
        {"odd length, big-endian",
         QByteArray("\xFE\xFF\x00"
                    "a\x00",
                    5),
         {"a" + bad}},
        {"lone high surrogate", QByteArray("\xFF\xFE\x3D\xD8x\x00", 6), {bad + "x"}},
        {"high surrogate at the end", QByteArray("\xFF\xFEx\x00\x3D\xD8", 6), {"x" + bad}},
        {"lone low surrogate", QByteArray("\xFE\xFF\xDE\x00\x00x", 6), {bad + "x"}},
        {"two high surrogates, then a pair", QByteArray("\xFF\xFE\x3D\xD8\x3D\xD8\x00\xDE", 8), {bad + pair}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        TStringList l;
        l.LoadFromBytes(c.bytes, TextEncoding::Utf8);
        EXPECT_EQ(linesOf(l), c.lines) << c.name;
        // Windows-1251 cannot take part, as it has no U+FFFD to write.
        for (TextEncoding enc : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom}) {
            const QString path = dir.filePath("history.txt");
            ASSERT_TRUE(l.SaveToFile(path, enc));
            TStringList back;
            // The encoding passed here matters only for the file without a mark; the other two are
            // recognised by theirs.
            ASSERT_TRUE(back.LoadFromFile(path, TextEncoding::Utf8));
            EXPECT_EQ(linesOf(back), linesOf(l)) << c.name << " " << static_cast<int>(enc);
        }
    }
}

TEST(StringListEncoding, FilesRoundTripInEachEncoding) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TStringList l;
    l.Add(QString::fromUtf8("Первая строка"));
    l.Add("second=2");
    for (TextEncoding enc : {TextEncoding::Ansi1251, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom}) {
        const QString path = dir.filePath("list.txt");
        ASSERT_TRUE(l.SaveToFile(path, enc));
        TStringList back;
        // No encoding is given: the marked files are recognised by their mark, and the unmarked
        // one must be read as Windows-1251. UTF-8 without a mark has to be named, as further down.
        ASSERT_TRUE(back.LoadFromFile(path));
        EXPECT_EQ(linesOf(back), linesOf(l)) << static_cast<int>(enc);
    }
    EXPECT_EQ(l.SaveToBytes(),
              QByteArray("\xCF\xE5\xF0\xE2\xE0\xFF \xF1\xF2\xF0\xEE\xEA\xE0\r\nsecond=2\r\n"));
    EXPECT_TRUE(l.SaveToBytes(TextEncoding::Utf8Bom).startsWith("\xEF\xBB\xBF"));

    TStringList utf8;
    utf8.Add(QString::fromUtf8("Ж"));
    ASSERT_TRUE(utf8.SaveToFile(dir.filePath("u.txt"), TextEncoding::Utf8));
    TStringList back;
    ASSERT_TRUE(back.LoadFromFile(dir.filePath("u.txt"), TextEncoding::Utf8));
    EXPECT_EQ(back[0], QString::fromUtf8("Ж"));

    TStringList missing;
    missing.Add("old");
    EXPECT_FALSE(missing.LoadFromFile(dir.filePath("absent.txt")));
    // A failed load leaves the list empty; the old lines do not stay.
    EXPECT_EQ(missing.Count(), 0);
    // Saving does not create missing folders.
    EXPECT_FALSE(l.SaveToFile(dir.filePath("no/such/folder/x.txt")));
}
