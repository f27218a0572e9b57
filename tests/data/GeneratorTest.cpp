// The generators stop the build on malformed data and name the file (and row or member); good
// files become the expected C++.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the generator program as a separate process on small inputs written to a temporary folder,
// then checks its exit code and either its error text or the C++ it wrote. table() feeds one table
// file and reads back one output; members() and runMembers() feed member catalogues together with
// two fixed tables, an aggregator list and an acts source, and read one piece out of the output
// folder. Both ways end in run(), which returns the error text and the generated text in the same
// field, so a test has to look at the code first. Outputs stay in the folder between calls of one
// test unless members() empties it, and the test of unchanged pieces depends on that.
struct GenResult {
    int code;
    QString output; // standard error, or the generated file on success
};

// GoogleTest builds a new fixture object for each test, so files written by one test cannot be
// seen by another; within one test they stay until overwritten or removed.
class GeneratorTest : public ::testing::Test {
protected:
    // Holds inputs and outputs alike and is deleted with the fixture, so paths returned by write()
    // are good only inside the running test.
    QTemporaryDir dir;

    // Returns the full path, so a call can stand directly in the generator's argument list.
    // Writing a name again replaces the old content, which the rewrite test uses to change a
    // catalogue. The name must not contain a folder, as none is created here.
    QString write(const QString& name, const QString& text) {
        const QString path = dir.filePath(name);
        // The local file object flushes and closes when the method returns, so the generator
        // started afterwards reads the complete text.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is not opened in text mode, so line ends reach the generator exactly as the
        // test wrote them; the quoted TSV test needs its \r\n kept.
        f.write(text.toUtf8());
        return path;
    }

    // Starts the program and waits for it. Only exit code 0 makes it read the file out; after any
    // other code the output field keeps standard error, and out may not exist at all.
    GenResult run(const char* program, const QStringList& args, const QString& out) {
        QProcess p;
        p.start(QString::fromUtf8(program), args);
        // False after 30 seconds and also when the program could not be started. It is an EXPECT
        // because the ASSERT macros return without a value and so cannot be used in a method that
        // returns a result.
        EXPECT_TRUE(p.waitForFinished(30000));
        // The process has ended by now, so one read returns everything it wrote to standard error.
        GenResult r{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
        // On success the error text is replaced, so anything the generator printed to standard
        // error in a good run is lost to the test.
        if (r.code == 0) {
            QFile f(out);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            r.output = QString::fromUtf8(f.readAll());
        }
        return r;
    }

    // Runs the generator on a single table file. The name is part of the test data, since the
    // generator compares it with the table named inside the file, and its extension goes with the
    // JSON or the TSV form of the text.
    GenResult table(const QString& name, const QString& text) {
        const QString out = dir.filePath(QStringLiteral("out.cpp"));
        // A test may call this method several times with the same output path. Without the
        // removal, a run that ended with code 0 but wrote nothing would be judged by the previous
        // run's file.
        QFile::remove(out);
        return run(KORDO_DATAGEN,
                   {QStringLiteral("tables"), QStringLiteral("table"), QStringLiteral(KORDO_KINDS),
                    write(name, text), out},
                   out);
    }

    // Member files against two fixture tables, a short aggregator list file and one acts source;
    // the output is the piece of the member file named read.
    GenResult runMembers(const QStringList& memberFiles, const QString& source, const QString& read) {
        // Both tables are empty because the member checks need only their names and kinds. ArrA is
        // dated, which the fallback matcher accepts; ArrF is of kind flag, which it refuses.
        // Holding 0 rows of 3 named ones is allowed.
        const QString tables[] = {
            write(
                QStringLiteral("ArrImp.ArrA.json"),
                QStringLiteral(R"({"table": "ArrImp.ArrA", "kind": "dated", "named_rows": 3, "rows": []})")),
            write(QStringLiteral("ArrImp.ArrF.json"),
                  QStringLiteral(R"({"table": "ArrImp.ArrF", "kind": "flag", "named_rows": 3, "rows": []})")),
        };
        // These lists name just three builders: StrForCheckArrA, StrForCheckArrF and
        // StrForCheckArrB. A test member with another builder name is refused unless it is marked
        // direct, as StrForCheckArrDirect is further down.
        const QString lists = write(QStringLiteral("aggregator.json"), QStringLiteral(R"({"lists": [
            {"list": "import", "builders": ["StrForCheckArrA", "StrForCheckArrF"]},
            {"list": "import may-relate", "builders": ["StrForCheckArrB"]},
            {"list": "import of interest", "builders": ["StrForCheckArrB"]},
            {"list": "export", "builders": ["StrForCheckArrA"]},
            {"list": "export of interest", "builders": ["StrForCheckArrB"]},
            {"list": "transit", "builders": ["StrForCheckArrA"]}]})"));
        // The options --tables, --members and --sources each open a list of files, so the member
        // files can be one or several. Code.cpp is passed even when source is empty. The generator
        // writes a whole folder, and read picks the one file that comes back in the result.
        return run(KORDO_DATAGEN,
                   QStringList{QStringLiteral("acts"), QStringLiteral(KORDO_KINDS), lists, outDir(),
                               QStringLiteral("--tables"), tables[0], tables[1], QStringLiteral("--members")}
                       << memberFiles << QStringLiteral("--sources")
                       << write(QStringLiteral("Code.cpp"), source),
                   QDir(outDir()).filePath(read));
    }

    // Nothing in the fixture creates this folder, so tests that read from it rely on the generator
    // to make it.
    QString outDir() const { return dir.filePath(QStringLiteral("members")); }

    // Runs one catalogue under the fixed name Catalogue.json. That name shows up in the expected
    // messages and in the name of the piece read back, so changing it means changing all three.
    GenResult members(const QString& membersJson, const QString& source = {}) {
        // Removes what an earlier call in the same test left, so that the piece read is from this
        // run. The rewrite test calls runMembers() instead, because it needs the old outputs to
        // survive.
        QDir(outDir()).removeRecursively();
        return runMembers({write(QStringLiteral("Catalogue.json"), membersJson)}, source,
                          QStringLiteral("ActMembers_Catalogue.cpp"));
    }
};

// One key with its value, without outer braces or a trailing comma, to be put at the end of a
// member's keys through %1.
const QString kRecord = QStringLiteral(R"("record": {"regimes": ["rtImp"], "DocNo": "1"})");

// Wraps keys into a catalogue with one member whose builder and check are both known to the
// fixture's lists. The keys go in as they are, so they must be comma-separated pairs with no comma
// at the end; kRecord has to be filled in before the call.
QString member(const QString& keys) {
    return QStringLiteral(R"({"members": [{"builder": "StrForCheckArrA", "check": "CheckArrA", %1}]})")
        .arg(keys);
}

} // namespace

// Each case has one fault in an otherwise acceptable file, so the message can come only from the
// rule under test.
TEST_F(GeneratorTest, MalformedTablesStopTheBuildNamingFileAndRow) {
    struct Case {
        const char* file;
        const char* text;
        // A part of standard error, not the whole of it; the cases keep the file and row in the
        // text where the place matters.
        const char* message;
    };
    const Case cases[] = {
        {"ArrImp.ArrX.json",
         R"({"table": "ArrImp.ArrX", "kind": "dated", "named_rows": 2, "rows": [["01.01.2018", "", "1", "2"]]})",
         "ArrImp.ArrX.json row 1: a row must be a list of 5 cells"},
        {"ArrImp.ArrX.json",
         R"({"table": "ArrImp.ArrX", "kind": "dated", "named_rows": 1, "rows": [["", "", "1", "2", ""], ["", "", "1", "2", ""]]})",
         "holds 2 rows, more than the 1 the act names"},
        {"ArrImp.ArrX.json",
         R"({"table": "ArrImp.ArrX", "kind": "dated", "named_rows": 1, "rows": [], "source": ""})",
         "ArrImp.ArrX.json: unknown key \"source\""},
        {"ArrImp.ArrX.json", R"({"table": "ArrImp.ArrX", "kind": "duty", "named_rows": 1, "rows": []})",
         "kind must be one of dated, flag"},
        {"ArrImp.ArrY.json", R"({"table": "ArrImp.ArrX", "kind": "dated", "named_rows": 1, "rows": []})",
         "the file must be named after its table"},
        {"ArrY.json", R"({"table": "ArrImp.ArrX", "kind": "dated", "named_rows": 1, "rows": []})",
         "the file must be named after its table"},
        {"ArrImp.ArrX.json",
         R"({"table": "ArrImp.ArrX", "kind": "potrtov", "named_rows": 1, "rows": [{"MinKod": "01", "MaxKod": "02", "SDate": "", "EDate": "", "Rate": "20", "IsProd": true, "IsPackForSale": false, "IsSoftWare": false, "IsSmallCar": false, "Prim": ""}]})",
         "row 1: Rate must be a number"},
        {"ArrImp.ArrX.json",
         R"({"table": "ArrImp.ArrX", "kind": "dated", "named_rows": 1, "rows": [{"SDate": "", "EDate": "", "MinKod": "1", "MaxKod": "2", "Prim": "x", "note_unknown": true}]})",
         "row 1: a row whose note is not known must have an empty note"},
        {"ArrImp.ArrX.json",
         R"({"table": "ArrImp.ArrX", "kind": "dated", "named_rows": 2, "rows": [["", "", "1", "2", ""]], "left_out": [{"rows": "3 to 4", "missing": "window", "count": 2}]})",
         "holds 1 rows and leaves out 2, more than the 2 the act names"},
        {"ArrImp.ArrX.json",
         R"({"table": "ArrImp.ArrX", "kind": "dated", "named_rows": 2, "rows": [], "left_out": [{"rows": "3 to 4"}]})",
         "ArrImp.ArrX.json left_out 1: \"missing\" is missing"},
        {"ArrImp.ArrX.json",
         R"({"table": "ArrImp.ArrX", "kind": "dated", "named_rows": 2, "rows": [], "left_out": [{"rows": "3 to 4", "missing": " "}]})",
         "ArrImp.ArrX.json left_out 1: a row left out names its rows and what is missing"},
        {"ArrImp.ArrX.tsv",
         "# table: ArrImp.ArrX\n# kind: codes\n# named_rows: 2\n# left_out: 01 to 02\nMinKod\tMaxKod\n",
         "ArrImp.ArrX.tsv line 4: a row left out names its rows and what is missing"},
        {"ArrImp.ArrX.tsv",
         "# table: ArrImp.ArrX\n# kind: codes\n# named_rows: 2\nMinKod\tMaxKod\n\"01\"x\t\"02\"\n",
         "ArrImp.ArrX.tsv line 5: text after a closing quote"},
        {"ArrImp.ArrX.tsv", "# table: ArrImp.ArrX\n# kind: codes\n# named_rows: 2\nMinKod\n01\n",
         "the column MaxKod is missing"},
        {"ArrImp.ArrX.tsv",
         "# table: ArrImp.ArrX\n# kind: codes\n# named_rows: 2\nMinKod\tMaxKod\n01\t02\t03\n",
         "ArrImp.ArrX.tsv row 1: holds 3 cells, the header 2"},
        {"ArrImp.ArrX.tsv",
         "# table: ArrImp.ArrX\n# kind: rate_pp393\n# named_rows: "
         "2\nMinKod\tMaxKod\tSDate\tEDate\tProcRate\tEkoRate\tEkoEI\tKindRate\tNote\n"
         "01\t02\t\t\t7,5\t1\t\tzwei\t\n",
         "row 1: KindRate holds \"zwei\", which is not a whole number"},
    };
    for (const Case& c : cases) {
        const GenResult r = table(QString::fromLatin1(c.file), QString::fromUtf8(c.text));
        // A reported fault is exit code 1 exactly, so another non-zero code fails the test even if
        // the message fits.
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_TRUE(r.output.contains(QString::fromUtf8(c.message))) << r.output.toStdString();
    }
}

// Covers both ways to declare rows left out: a left_out list in JSON and repeated # left_out lines
// in TSV. An entry without a count stands for one row, so the JSON file has 1 row held and 1 + 2
// left out, 3 of the 5 named.
TEST_F(GeneratorTest, RowsLeftOutAreCountedWithWhatTheyLack) {
    GenResult r = table(QStringLiteral("ArrImp.ArrL.json"),
                        QStringLiteral(R"({"table": "ArrImp.ArrL", "kind": "dated", "named_rows": 5,
                            "rows": [["01.01.2020", "01.01.2100", "74", "7499999999", ""]],
                            "left_out": [{"rows": "75 to 7599999999", "missing": "window"},
                                         {"rows": "two codes", "missing": "codes", "count": 2}]})"));
    // Stops here on failure, because the output would then be the error text and the checks below
    // would only add noise.
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    // Each text is written with its length: "75 to 7599999999" has 16 characters and "window" has
    // 6. The last number is the count, here the 1 taken when none is given.
    EXPECT_TRUE(r.output.contains(QStringLiteral(R"({{u"75 to 7599999999", 16}, {u"window", 6}, 1},)")))
        << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral(R"({{u"two codes", 9}, {u"codes", 5}, 2},)")));
    // The first number counts the rows held and the second those whose note is unknown. The rows
    // left out do not enter either; they are reached through kLeftOut, which is absent from the
    // initializer when nothing was left out.
    EXPECT_TRUE(r.output.contains(QStringLiteral("const TableStats ArrImp_ArrL{1, 0, kLeftOut};")));

    // In TSV a bar separates the rows from what they lack, and every line counts as one row. Here
    // 1 held and 2 left out reach named_rows of 3 exactly, which is still accepted.
    r = table(
        QStringLiteral("ArrImp.ArrL.tsv"),
        QStringLiteral("# table: ArrImp.ArrL\n# kind: codes\n# named_rows: 3\n# left_out: 75 | upper bound\n"
                       "# left_out: 76 | upper bound\nMinKod\tMaxKod\n74\t7499999999\n"));
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral(R"({{u"76", 2}, {u"upper bound", 11}, 1},)")));
    EXPECT_TRUE(r.output.contains(QStringLiteral("const TableStats ArrImp_ArrL{1, 0, kLeftOut};")));
}

// A kind with two notes (the recycling fee's act and description): a row marked unknown leaves the
// unknown one empty and may know the other.
TEST_F(GeneratorTest, ARowMarkedUnknownLeavesOneOfItsNotesEmpty) {
    // Builds one row that is marked unknown in every call and varies just its two notes. Both
    // texts go in through a single arg() call, so a percent sign in the first could not be taken
    // for the place of the second.
    const auto fee = [this](const char* doc, const char* prim) {
        return table(QStringLiteral("ArrAvto.ArrF.json"),
                     QStringLiteral(R"({"table": "ArrAvto.ArrF", "kind": "avto_util_sbor", "named_rows": 1,
                            "rows": [{"ItemNo": 0, "SDate": "29.10.2020", "EDate": "31.12.2022",
                                      "MinKod": "8701201090", "MaxKod": "8701201090", "MinParam": 0,
                                      "MaxParam": 99999, "MinYear": 0, "MaxYear": 4, "Rate": 0,
                                      "EIParam": "", "Doc": "%1", "Prim": "%2", "note_unknown": true}]})")
                         .arg(QString::fromUtf8(doc), QString::fromUtf8(prim)));
    };
    // The two allowed halves: the act known without the description, then the description without
    // the act.
    for (const auto& [doc, prim] : {std::pair{"ПКМ № 665", ""}, std::pair{"", "Тракторы"}}) {
        const GenResult r = fee(doc, prim);
        EXPECT_EQ(r.code, 0) << r.output.toStdString();
        // One row held, and that row counted as having an unknown note although its other note is
        // filled.
        EXPECT_TRUE(r.output.contains(QStringLiteral("const TableStats ArrAvto_ArrF{1, 1};")))
            << r.output.toStdString();
    }
    // With both notes filled nothing is left that could be unknown, so the mark contradicts the
    // row and the build stops.
    const GenResult r = fee("ПКМ № 665", "Тракторы");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.output.contains(QStringLiteral("a row whose note is not known must have an empty note")))
        << r.output.toStdString();
}

// ArrX.json is accepted for ArrImp.ArrX because the part after the dot agrees. The malformed cases
// hold the opposite, ArrY.json for the same table, so leaving out the module does not switch the
// name check off.
TEST_F(GeneratorTest, FileNameMayLeaveOutTheModule) {
    const GenResult r =
        table(QStringLiteral("ArrX.json"),
              QStringLiteral(R"({"table": "ArrImp.ArrX", "kind": "dated", "named_rows": 1, "rows": []})"));
    EXPECT_EQ(r.code, 0) << r.output.toStdString();
}

// In the expected text 43132 is 1 February 2018 as a count of days from 30 December 1899, read
// from " 1.2.18". The note's length of 9 counts the tab, both quotes, the no-break space and the
// last blank. The tab is written as the octal \011 because an octal escape ends after three
// digits, while a hexadecimal one would swallow the b that follows.
TEST_F(GeneratorTest, QuotedTsvKeepsEveryCharacterAndReadsDatesOnce) {
    // Prim comes first in the file but last in the generated row, so columns are found by their
    // header names and not by position. In a quoted cell a tab is text and a doubled quote is one
    // quote. The first row leaves note_unknown empty and the second sets it to 1.
    const GenResult r =
        table(QStringLiteral("ArrImp.ArrT.tsv"),
              QStringLiteral("# table: ArrImp.ArrT\r\n# kind: dated\r\n# named_rows: 3\r\n"
                             "Prim\tSDate\tEDate\tMinKod\tMaxKod\tnote_unknown\r\n"
                             "\"a\tb \"\"q\"\"\u00a0 \"\t\" 1.2.18\"\t\"\"\t\"74\"\t\"7499999999\"\t\r\n"
                             "\t31.02.2018\t01.01.2100\t75\t7599999999\t1\r\n"));
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    // The note with its tab, quotes, no-break space and trailing blank; the lenient date as written
    // beside its day; the empty and the unreadable date marked.
    EXPECT_TRUE(r.output.contains(QStringLiteral(
        R"({{u" 1.2.18", 7}, 43132}, {{u"", 0}, tables::kDateEmpty}, {u"74", 2}, {u"7499999999", 10}, {u"a\011b \"q\"\u00a0 ", 9}})")))
        << r.output.toStdString();
    // 31 February does not exist, yet the build goes on: the text is kept as written and only its
    // day is replaced by the mark for a bad date.
    EXPECT_TRUE(r.output.contains(QStringLiteral(R"({{u"31.02.2018", 10}, tables::kDateBad})")));
    // Two rows held, of which only the second is marked as having an unknown note.
    EXPECT_TRUE(r.output.contains(QStringLiteral("const TableStats ArrImp_ArrT{2, 1};")));
}

// Checks the rules that tie a member to the aggregator lists, the tables and the acts source, and
// then the rules for its own keys.
TEST_F(GeneratorTest, MemberFaultsStopTheBuildNamingFileAndMember) {
    struct Case {
        QString members;
        // Empty when the fault lies in the catalogue alone; otherwise the text of Code.cpp.
        QString source;
        const char* message;
    };
    const std::vector<Case> cases = {
        {QStringLiteral(
             R"({"members": [{"builder": "StrForCheckArrAA", "check": "CheckArrA", "table": "ArrImp.ArrA", "matcher": "fallback", %1}]})")
             .arg(kRecord),
         {},
         "Catalogue.json member 1: no aggregator list names the builder StrForCheckArrAA"},
        {member(QStringLiteral(R"("matcher": "own", %1)").arg(kRecord)),
         {},
         "Catalogue.json member 1: the own member StrForCheckArrA has no code"},
        {member(QStringLiteral(R"("table": "ArrImp.ArrA", "matcher": "fallback", %1)").arg(kRecord)),
         QStringLiteral(
             "void f(R& r) {\n    r.addBuilder(QStringLiteral(\"StrForCheckArrZ\"), nullptr);\n}\n"),
         "Code.cpp line 2: the code registers StrForCheckArrZ, which no member descriptor describes"},
        {member(QStringLiteral(R"("table": "ArrImp.ArrA", "matcher": "fallback", %1)").arg(kRecord)),
         QStringLiteral("void f(R& r, QString n) { r.addCheck(n, nullptr); }\n"),
         "Code.cpp line 1: write the registered name as QStringLiteral"},
        {member(QStringLiteral(R"("table": "ArrImp.ArrF", "matcher": "fallback", %1)").arg(kRecord)),
         {},
         "the matcher fallback does not fit the table ArrImp.ArrF of kind flag"},
        {member(QStringLiteral(R"("table": "ArrImp.ArrQ", "matcher": "fallback", %1)").arg(kRecord)),
         {},
         "the table ArrImp.ArrQ has no data file"},
        {member(QStringLiteral(R"("matcher": "prefixes", "prefixes": ["012"], %1)").arg(kRecord)),
         {},
         "\"prefixes\" holds an item that is not a prefix of 2 or 4 digits"},
        {member(QStringLiteral(
                    R"("table": "ArrImp.ArrA", "matcher": "fallback", "layout": ["text", "flag"], %1)")
                    .arg(kRecord)),
         {},
         "the flag slot needs \"flag_text\""},
        {member(QStringLiteral(R"("table": "ArrImp.ArrA", "matcher": "fallback", "layout": ["txt"], %1)")
                    .arg(kRecord)),
         {},
         "\"layout\" names the unknown slot \"txt\""},
        {member(QStringLiteral(
                    R"("table": "ArrImp.ArrA", "matcher": "fallback", "layout": ["text"], "fixed": true, %1)")
                    .arg(kRecord)),
         {},
         "\"layout\" stands alone"},
        {member(QStringLiteral(R"("table": "ArrImp.ArrA", "matcher": "fallback", "no_check": true, %1)")
                    .arg(kRecord)),
         {},
         "a member with no_check names no check"},
        {member(QStringLiteral(
                    R"("table": "ArrImp.ArrA", "matcher": "fallback", "variants": [{"text": "x"}], %1)")
                    .arg(kRecord)),
         {},
         "member 1 variant 1: a variant needs its window"},
    };
    for (const Case& c : cases) {
        const GenResult r = members(c.members, c.source);
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_TRUE(r.output.contains(QString::fromUtf8(c.message))) << r.output.toStdString();
    }
}

// Four members share one set of defaults. The first changes only the record's number and so keeps
// the default type, matcher and table. The direct one is accepted although no aggregator list
// names it. The own one is accepted because the source passed as second argument registers its
// check.
TEST_F(GeneratorTest, DefaultsDirectMembersAndShapesGenerate) {
    const GenResult r = members(QStringLiteral(R"({
        "defaults": {"matcher": "fallback", "table": "ArrImp.ArrA", "record": {"DocType": "ПКМ", "DocNo": "1"}},
        "members": [
         {"builder": "StrForCheckArrA", "check": "CheckArrA", "record": {"DocNo": "2"}, "no_prefix": true,
          "variants": [{"window": {"from": "01.01.2020"}, "fixed": true, "text": "Новый"}]},
         {"builder": "StrForCheckArrDirect", "matcher": "codes", "table": "", "no_check": true, "direct": true,
          "codes": ["8703210000", ["8701", "8701999999"]], "exclude": {"prefixes": ["0103"]}},
         {"builder": "StrForCheckArrF", "check": "CheckArrF", "table": "ArrImp.ArrF", "matcher": "flag",
          "layout": ["lead_in", "notes", {"text": "x"}, "flag", {"const": "StartCalc76Date"}],
          "flag_text": {"map": {"*": "декларация"}, "other": "сертификат"}},
         {"builder": "StrForCheckArrB", "check": "CheckArrOwn", "matcher": "own"}
        ]})"),
                                QStringLiteral("r.addCheck(QStringLiteral(\"CheckArrOwn\"), fn);\n"));
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    // Merged record: the default type with the member's number.
    EXPECT_TRUE(r.output.contains(
        QStringLiteral("QStringLiteral(\"\\u041f\\u041a\\u041c\"),\n        QStringLiteral(\"2\")")))
        << r.output.toStdString();
    // The slots come out in the order of the layout key, which is why three of them are matched as
    // one piece of text.
    EXPECT_TRUE(r.output.contains(
        QStringLiteral("{acts::Slot::LeadIn, {}}, {acts::Slot::Notes, {}}, {acts::Slot::Text, {}}")));
    // The constant's name becomes a pointer to a member of CustConst, so a name that does not
    // exist there would be caught when the generated code is compiled.
    EXPECT_TRUE(r.output.contains(QStringLiteral("{acts::Slot::Const, {}, &CustConst::StartCalc76Date}")));
    EXPECT_TRUE(r.output.contains(QStringLiteral(".NoCheck = true")));
    EXPECT_TRUE(r.output.contains(QStringLiteral(".Matcher = acts::MatcherKind::Own")));
}

// The order of steps carries the test: generate, date the outputs back, change one catalogue,
// generate again, then see which files have a new time.
TEST_F(GeneratorTest, EveryCatalogueIsAPieceOfItsOwnAndOnlyChangedPiecesAreRewritten) {
    const QString first =
        write(QStringLiteral("First.json"),
              member(QStringLiteral(R"("table": "ArrImp.ArrA", "matcher": "fallback", %1)").arg(kRecord)));
    // Here flag_text is a plain name, where the test above gives it as a map.
    const QString second = write(QStringLiteral("Second.json"), QStringLiteral(R"({"members": [
        {"builder": "StrForCheckArrF", "check": "CheckArrF", "table": "ArrImp.ArrF", "matcher": "flag",
         "flag_text": "GetStrFromFlag", "record": {"DocNo": "5"}}]})"));
    // The folder is cleared just this once, because runMembers() leaves it alone and the later
    // runs must find the earlier outputs.
    QDir(outDir()).removeRecursively();
    const GenResult lists = runMembers({first, second}, {}, QStringLiteral("ActLists.cpp"));
    ASSERT_EQ(lists.code, 0) << lists.output.toStdString();
    // The lists join the pieces in the order of the member files.
    const qsizetype a = lists.output.indexOf(QStringLiteral("generated::Members_First(),"));
    const qsizetype b = lists.output.indexOf(QStringLiteral("generated::Members_Second(),"));
    // indexOf gives -1 for a missing text. The first comparison rules that out for a, and b > a
    // then rules it out for b.
    EXPECT_TRUE(a > 0 && b > a) << lists.output.toStdString();
    // The same inputs again; only the file read back differs.
    const GenResult piece = runMembers({first, second}, {}, QStringLiteral("ActMembers_Second.cpp"));
    ASSERT_EQ(piece.code, 0);
    EXPECT_TRUE(
        piece.output.contains(QStringLiteral("std::span<const MemberDescriptor> Members_Second() {")));
    EXPECT_TRUE(piece.output.contains(QStringLiteral(".Builder = QStringLiteral(\"StrForCheckArrF\")")));
    // The first catalogue's builder must not appear here, or a change in one catalogue would touch
    // the other's piece.
    EXPECT_FALSE(piece.output.contains(QStringLiteral("StrForCheckArrA")));

    // Every output dated back; then the second catalogue changes.
    const QStringList outputs = {QStringLiteral("ActLists.cpp"), QStringLiteral("ActMembers_First.cpp"),
                                 QStringLiteral("ActMembers_Second.cpp")};
    // A whole day back makes an old file and a rewritten one easy to tell apart without waiting
    // between the runs.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
    for (const QString& o : outputs) {
        QFile f(QDir(outDir()).filePath(o));
        // The time can be set only on an open file. ReadWrite keeps the content, while WriteOnly
        // would empty the file, and the generator would then have to write it again.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Only DocNo changes, from 5 to 6, so the builder, the check and the name of the piece stay
    // the same.
    write(QStringLiteral("Second.json"), QStringLiteral(R"({"members": [
        {"builder": "StrForCheckArrF", "check": "CheckArrF", "table": "ArrImp.ArrF", "matcher": "flag",
         "flag_text": "GetStrFromFlag", "record": {"DocNo": "6"}}]})"));
    const GenResult again = runMembers({first, second}, {}, QStringLiteral("ActMembers_Second.cpp"));
    ASSERT_EQ(again.code, 0) << again.output.toStdString();
    EXPECT_TRUE(again.output.contains(QStringLiteral("QStringLiteral(\"6\")")));
    // The minute of tolerance keeps a file time rounded by the file system from passing for a
    // rewrite.
    const auto rewritten = [&](const QString& o) {
        return QFileInfo(QDir(outDir()).filePath(o)).lastModified().toUTC() > old.addSecs(60);
    };
    // The lists refer to the pieces by name, and neither the names nor their order changed.
    EXPECT_FALSE(rewritten(outputs[0]));
    EXPECT_FALSE(rewritten(outputs[1]));
    EXPECT_TRUE(rewritten(outputs[2]));
}

// Every described builder and check gets its typed name, and a member marked for it its typed entry
// point, in the flag form when asked; a wrong entry form stops the build.
TEST_F(GeneratorTest, TypedNamesAndEntryPointsComeFromTheDescriptors) {
    const GenResult r = members(member(QStringLiteral(R"("table": "ArrImp.ArrA", "matcher": "fallback",
        "entry_check": "flag", "entry_builder": true, %1)")
                                           .arg(kRecord)));
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    // Reads further outputs of the same run, since a result carries only one file. It has to be
    // used before the next members() call, which empties the folder.
    const auto read = [this](const char* file) {
        QFile f(QDir(outDir()).filePath(QString::fromLatin1(file)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        return QString::fromUtf8(f.readAll());
    };
    const QString names = read("ActMemberNames.h");
    EXPECT_TRUE(names.contains(
        QStringLiteral("inline constexpr BuilderName StrForCheckArrA{u\"StrForCheckArrA\"};")));
    EXPECT_TRUE(names.contains(QStringLiteral("inline constexpr CheckName CheckArrA{u\"CheckArrA\"};")));
    const QString entries = read("ActEntryPoints.cpp");
    // The value "flag" of entry_check adds the Flag parameter after EndDate.
    EXPECT_TRUE(entries.contains(QStringLiteral("QString& EndDate, QString& Flag)")));
    // The entry point passes the typed name and not a string of its own, so it depends on
    // ActMemberNames.h having that name.
    EXPECT_TRUE(entries.contains(QStringLiteral("acts::CheckByName(acts::checks::CheckArrA,")));
    EXPECT_TRUE(
        entries.contains(QStringLiteral("acts::CallBuilder(acts::builders::StrForCheckArrA, GoodKod")));
    EXPECT_TRUE(
        read("ActEntryPoints.h").contains(QStringLiteral("QString StrForCheckArrA(const QString& GoodKod")));

    // The value "both" is neither of the two forms. This run also removes the files read above.
    const GenResult wrong = members(
        member(QStringLiteral(R"("table": "ArrImp.ArrA", "matcher": "fallback", "entry_check": "both", %1)")
                   .arg(kRecord)));
    EXPECT_NE(wrong.code, 0);
    EXPECT_TRUE(wrong.output.contains(QStringLiteral("entry_check must be \"plain\" or \"flag\"")))
        << wrong.output.toStdString();
}
