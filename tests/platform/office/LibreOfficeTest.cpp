/*
 * Tests finding and starting soffice, converting documents with it and writing the settings of its
 * profile. Most tests put a shell script in place of soffice, so that its arguments, its output
 * and its way of failing are known; the PDF test runs the installed LibreOffice and is skipped
 * without one. The chosen program and profile folder are global settings, so guard objects clear
 * them at the end of a scope. Script and test communicate through files: an argument log, a
 * helper's process id, the converted document. The scripts need /bin/sh, and the process checks
 * need Linux's /proc.
 */
#include "platform/office/LibreOffice.h"
#include "platform/office/OdfTemplate.h"
#include "tests/common/OdfFixture.h"
#include "tests/common/TestApp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace platform::office;

namespace {

// Names the program to use as soffice for one scope. The destructor clears the setting and does
// not bring back an earlier one, so two of these should not be nested.
struct SofficeOverride {
    explicit SofficeOverride(const QString& program) { setSofficeProgram(program); }
    ~SofficeOverride() { setSofficeProgram(std::nullopt); }
};

// The program's LibreOffice profile in a folder of the test.
struct ProfileOverride {
    explicit ProfileOverride(const QString& folder) { setProfileFolder(folder); }
    ~ProfileOverride() { setProfileFolder(std::nullopt); }
};

} // namespace

TEST(LibreOffice, ReportsMissingProgramAndMissingFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The document exists, so in the block below only the missing program can be the cause of the
    // failure.
    const QString doc = dir.filePath(QStringLiteral("doc.odt"));
    officetest::writeTemplate(doc, QStringLiteral("application/vnd.oasis.opendocument.text"),
                              QStringLiteral("<text:p>x</text:p>"), {});

    {
        // Nothing was created at this path, so the search comes back empty even on a machine that
        // has LibreOffice.
        SofficeOverride none(dir.filePath(QStringLiteral("no-soffice")));
        EXPECT_TRUE(findSoffice().isEmpty());
        QString error;
        EXPECT_FALSE(openDocument(doc, &error));
        EXPECT_EQ(error, libreOfficeMissingText());
        error.clear();
        EXPECT_TRUE(convertTo(doc, QStringLiteral("pdf"), dir.path(), 1000, &error).isEmpty());
        EXPECT_EQ(error, libreOfficeMissingText());
    }
    // The override is gone here, so the result must not depend on whether LibreOffice is
    // installed. Without it the message can name absent.odt only if the file is checked before the
    // program.
    QString error;
    EXPECT_FALSE(openDocument(dir.filePath(QStringLiteral("absent.odt")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("absent.odt"))) << error.toStdString();
    error.clear();
    EXPECT_TRUE(
        convertTo(dir.filePath(QStringLiteral("absent.odt")), QStringLiteral("pdf"), dir.path(), 1000, &error)
            .isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(LibreOffice, ConvertsAFilledTemplateToPdf) {
    if (findSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tpl = dir.filePath(QStringLiteral("CalcPay.ott"));
    const QString odt = dir.filePath(QStringLiteral("filled.odt"));
    // The first placeholder is broken up by markup: "#Kn" sits in a span and "tName" follows it.
    // It is found only if the text is matched across element borders. The header is a separate
    // argument and has to be filled as well.
    officetest::writeTemplate(
        tpl, QStringLiteral("application/vnd.oasis.opendocument.text-template"),
        QStringLiteral("<text:p>Contract <text:span text:style-name=\"T1\">#Kn</text:span>tName here</text:p>"
                       "<text:p>Value: #Name</text:p><text:p>Total #Itogo</text:p>"),
        QStringLiteral("<text:p>Header #KntName</text:p>"));
    QString error;
    // The values are awkward on purpose: "#Other" looks like a placeholder but must stay, "<&>"
    // has to be escaped to keep the XML valid, and the third holds a Windows line end, so its two
    // halves are looked for separately below.
    ASSERT_TRUE(fillTemplate(tpl, odt,
                             {{QStringLiteral("#KntName"), QStringLiteral("ALPHA-7")},
                              {QStringLiteral("#Name"), QStringLiteral("keep #Other and <&>")},
                              {QStringLiteral("#Itogo"), QStringLiteral("1 234,50 сум\r\nsecond line")}},
                             &error))
        << error.toStdString();

    // The "pdf" folder does not exist yet, so convertTo has to create it. The result takes the
    // base name of the source: filled.odt becomes pdf/filled.pdf.
    const QString pdf =
        convertTo(odt, QStringLiteral("pdf"), dir.filePath(QStringLiteral("pdf")), 60000, &error);
    ASSERT_FALSE(pdf.isEmpty()) << error.toStdString();
    EXPECT_EQ(pdf, dir.filePath(QStringLiteral("pdf/filled.pdf")));

    QProcess pdftotext;
    // The "-" sends the text to standard output, where the test reads it.
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Also false when pdftotext could not be started, so a machine with LibreOffice but without
    // that tool fails here.
    ASSERT_TRUE(pdftotext.waitForFinished(20000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* expected :
         {"Header ALPHA-7", "Contract ALPHA-7 here", "keep #Other and <&>", "1 234,50 сум", "second line"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u'#' + QStringLiteral("KntName")));
}

namespace {

// A stand-in for soffice: a shell script with the given body.
QString writeScript(const QTemporaryDir& dir, const QString& body) {
    // The name is fixed, so a second script in the same folder replaces the first. The tables of
    // cases below rely on that.
    const QString path = dir.filePath(QStringLiteral("fake-soffice"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    // Closed before anything starts it: Linux refuses to execute a file that is still open for
    // writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A missing file reads as empty text, so loops that wait for a script's output need not tell "not
// there yet" from "nothing written yet".
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A folder with an empty document to convert (of that name), where the result goes, and a file
// for the id of a helper process that a stand-in converter starts.
struct ConversionFolder {
    explicit ConversionFolder(const QString& name)
        : doc(dir.filePath(name)), outDir(dir.filePath(QStringLiteral("out"))),
          pidFile(dir.filePath(QStringLiteral("helper.pid"))) {
        // Opening for writing creates the file, and the temporary QFile closes it at once. The
        // output folder and the id file are only named here, not created.
        QFile(doc).open(QIODevice::WriteOnly);
    }
    // Must stay the first member: members are initialised in the order of declaration, and the
    // paths below are built from this folder. Its destructor removes the folder with everything in
    // it.
    QTemporaryDir dir;
    const QString doc;
    const QString outDir;
    const QString pidFile;
};

// Whether the process whose id the file holds has ended (gone or a zombie) within two seconds.
bool helperEnded(const QString& pidFile) {
    const qint64 helper = readText(pidFile).trimmed().toLongLong();
    // A missing or unreadable id gives 0 and counts as not ended, so a helper that never started
    // fails the test instead of passing it.
    if (helper <= 0)
        return false;
    // 100 rounds of 20 ms make the two seconds. A killed process stays in /proc as a zombie until
    // its parent collects it, hence the look at its state: in "1234 (sleep) Z ..." that is field
    // 2, counted from 0. This holds for a command name without spaces.
    for (int i = 0; i < 100; ++i) {
        if (!QFile::exists(QStringLiteral("/proc/%1").arg(helper)) ||
            readText(QStringLiteral("/proc/%1/stat").arg(helper)).section(u' ', 2, 2) == u"Z")
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

TEST(LibreOffice, OpensTheDocumentItselfByItsAbsolutePathInTheProgramsProfile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("args.txt"));
    // The script writes each argument it receives on a line of its own. arg() replaces only
    // numbered placeholders, so the shell's %s survives.
    SofficeOverride fake(writeScript(dir, QStringLiteral("printf '%s\\n' \"$@\" > '%1'").arg(log)));
    const QString profile = dir.filePath(QStringLiteral("profile"));
    ProfileOverride own(profile);
    const QString doc = dir.filePath(QStringLiteral("-doc.odt"));
    QFile(doc).open(QIODevice::WriteOnly);

    QString error;
    // Relative to the current folder, and starting with "-": still a file, never an option.
    const QString relative = QDir::current().relativeFilePath(doc);
    ASSERT_TRUE(openDocument(relative, &error)) << error.toStdString();
    // openDocument may return before the script has written its log, so the log is polled for up
    // to two seconds.
    for (int i = 0; i < 100 && readText(log).isEmpty(); ++i)
        QThread::msleep(20);
    // The whole command line is compared: the profile as a file URL, two options, then the
    // absolute path, though a relative one was passed in.
    EXPECT_EQ(readText(log), QStringLiteral("-env:UserInstallation=") +
                                 QUrl::fromLocalFile(profile).toString() +
                                 QStringLiteral("\n--nologo\n-o\n") + doc + u'\n');
    // The profile holds the settings before LibreOffice starts in it.
    const QString settings = readText(profile + QStringLiteral("/user/registrymodifications.xcu"));
    EXPECT_TRUE(
        settings.contains(QStringLiteral("<prop oor:name=\"UILocale\" oor:op=\"fuse\"><value>ru</value>")))
        << settings.toStdString();
}

// The program's profile: the interface in Russian, no tips or bars, whatever LibreOffice kept
// there; everything else LibreOffice kept stays.
TEST(LibreOffice, TheProgramsProfileKeepsItsSettingsOverWhatLibreOfficeWrote) {
    // The version ends up in ooSetupLastVersion, the number in both LastTime marks.
    const ProfileSettings settings{QStringLiteral("7.4"), 1797141684};
    // Builds an item in exactly the form the profile text must have, since whole texts are
    // compared below.
    const auto item = [](const char* path, const char* prop, const char* value) {
        return QStringLiteral("<item oor:path=\"%1\"><prop oor:name=\"%2\" "
                              "oor:op=\"fuse\"><value>%3</value></prop></item>")
            .arg(QLatin1String(path), QLatin1String(prop), QLatin1String(value));
    };
    // The order counts as well: these eight items are expected one after another, behind whatever
    // is kept.
    const QStringList ours = {
        item("/org.openoffice.Office.Linguistic/General", "UILocale", "ru"),
        item("/org.openoffice.Office.Linguistic/General", "DefaultLocale", "ru-RU"),
        item("/org.openoffice.Setup/L10N", "ooLocale", "ru"),
        item("/org.openoffice.Office.Common/Misc", "ShowTipOfTheDay", "false"),
        item("/org.openoffice.Office.Common/Misc", "FirstRun", "false"),
        item("/org.openoffice.Setup/Product", "LastTimeGetInvolvedShown", "1797141684"),
        item("/org.openoffice.Setup/Product", "LastTimeDonateShown", "1797141684"),
        item("/org.openoffice.Setup/Product", "ooSetupLastVersion", "7.4"),
    };
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items "
                                        "xmlns:oor=\"http://openoffice.org/2001/registry\" "
                                        "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                                        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n");
    // An item the program does not set itself. It stands for everything that has to survive a
    // rewrite.
    const QString keptByLibreOffice = item("/org.openoffice.Office.Common/Misc", "Persona", "no");
    // In the second case the old file has four items. UILocale "en-US", LastTimeDonateShown "1"
    // and ooSetupLastVersion "7.3" clash with ours and are dropped; Persona stays in front, and
    // our eight follow. In the third case text that is not a settings file is treated like no file
    // at all.
    const struct {
        const char* what;
        QString before;
        QString after;
    } cases[] = {
        {"no file yet", QString(), head + ours.join(u'\n') + QStringLiteral("\n</oor:items>\n")},
        {"as LibreOffice left it, its own choices over ours",
         head + item("/org.openoffice.Office.Linguistic/General", "UILocale", "en-US") + u'\n' +
             keptByLibreOffice + u'\n' + item("/org.openoffice.Setup/Product", "LastTimeDonateShown", "1") +
             u'\n' + item("/org.openoffice.Setup/Product", "ooSetupLastVersion", "7.3") +
             QStringLiteral("\n</oor:items>\n"),
         head + keptByLibreOffice + u'\n' + ours.join(u'\n') + QStringLiteral("\n</oor:items>\n")},
        {"not a settings file", QStringLiteral("garbage"),
         head + ours.join(u'\n') + QStringLiteral("\n</oor:items>\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString after = profileSettingsText(c.before, settings);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(profileSettingsText(after, settings), after); // the same again
    }
    // Without a version the news bar's mark is left to LibreOffice.
    EXPECT_FALSE(
        profileSettingsText(QString(), {QString(), 1}).contains(QStringLiteral("ooSetupLastVersion")));
}

TEST(LibreOffice, TheVersionComesFromTheInstalledSettings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The two folders stand side by side as in an installation, because the registry file is found
    // from the path of the program.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("program")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("share/registry")));
    const QString program = dir.filePath(QStringLiteral("program/soffice"));
    QFile(program).open(QIODevice::WriteOnly);
    // Without the registry file the version is empty, not an error.
    EXPECT_EQ(productVersionOf(program), QString());
    QFile xcd(dir.filePath(QStringLiteral("share/registry/main.xcd")));
    ASSERT_TRUE(xcd.open(QIODevice::WriteOnly));
    // The first prop only declares the setting and has no value, so the search must go on to the
    // second. There the value stands on a line of its own, and the spaces around it must not get
    // into the result.
    xcd.write("<oor:data><prop oor:name=\"ooSetupVersion\" oor:type=\"xs:string\"/>"
              "<prop oor:name=\"ooSetupVersion\">\n        <value>7.4</value>\n      </prop></oor:data>");
    xcd.close();
    EXPECT_EQ(productVersionOf(program), QStringLiteral("7.4"));
}

TEST(LibreOffice, ConversionFailuresAreReported) {
    const ConversionFolder folder(QStringLiteral("doc.odt"));
    ASSERT_TRUE(folder.dir.isValid());
    const QTemporaryDir& dir = folder.dir;
    const QString &doc = folder.doc, &outDir = folder.outDir, &pidFile = folder.pidFile;

    // With stalePdf an old doc.pdf waits in the output folder. The first script writes nothing and
    // still exits with 0, so neither the exit code nor an existing file proves that a conversion
    // worked. The hanging script writes its helper's id to a second file and renames it, so the id
    // file is complete as soon as it appears.
    const struct {
        const char* what;
        QString script;
        bool stalePdf;
    } cases[] = {
        {"exits without writing the file",
         QStringLiteral("echo 'Error: source file could not be loaded'; exit 0"), true},
        {"fails", QStringLiteral("exit 81"), false},
        {"hangs, with a helper process of its own",
         QStringLiteral("sleep 60 & echo $! > '%1.new'; mv '%1.new' '%1'; wait").arg(pidFile), false},
    };
    for (const auto& c : cases) {
        SofficeOverride fake(writeScript(dir, c.script));
        QDir().mkpath(outDir);
        if (c.stalePdf) {
            QFile stale(outDir + QStringLiteral("/doc.pdf"));
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
            stale.write("old result");
        }
        QString error;
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(convertTo(doc, QStringLiteral("pdf"), outDir, 1000, &error).isEmpty()) << c.what;
        // Far below the 60 s the helper would sleep, so a pass means that the hanging script was
        // cut off and not waited out.
        EXPECT_LT(timer.elapsed(), 10000) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        // The old result has to be gone too, or a caller could take it for the new one.
        EXPECT_FALSE(QFile::exists(outDir + QStringLiteral("/doc.pdf"))) << c.what;
    }
    // The hung converter's helper was stopped with it.
    EXPECT_TRUE(helperEnded(pidFile));
}

TEST(LibreOffice, ALibreOfficeWithoutWindowsIsNamedAndNeverStarted) {
    // A program folder laid out as LibreOffice's: soffice beside soffice.bin and the window-system
    // plug-ins, of which a build for conversion only has none.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("args.txt"));
    const QString program = writeScript(dir, QStringLiteral("printf '%s\\n' \"$@\" > '%1'").arg(log));
    const QString doc = dir.filePath(QStringLiteral("doc.odt"));
    QFile(doc).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("soffice.bin"))).open(QIODevice::WriteOnly);
    // Started through a link on the search path, as /usr/bin/soffice is.
    const QString link = dir.filePath(QStringLiteral("soffice-link"));
    ASSERT_TRUE(QFile::link(program, link));
    SofficeOverride fake(link);
    ProfileOverride own(dir.filePath(QStringLiteral("profile")));

    // The plug-in files add up from row to row, so the order matters: in the third row the svp
    // plug-in is still there beside the new one. That one draws without a display, so having it
    // alone must not count as being able to show windows.
    const struct {
        const char* plugin; // empty: none
        bool windows;
    } cases[] = {{"", false}, {"libvclplug_svplo.so", false}, {"libvclplug_genlo.so", true}};
    for (const auto& c : cases) {
        if (*c.plugin)
            QFile(dir.filePath(QLatin1String(c.plugin))).open(QIODevice::WriteOnly);
        QString error;
        EXPECT_EQ(canShowDocuments(&error), c.windows) << c.plugin;
        EXPECT_EQ(error, c.windows ? QString() : libreOfficeWithoutWindowsText()) << c.plugin;
        {
            // Each row needs a log of its own; one left by an earlier start would look like a
            // start in this row.
            QFile::remove(log);
            error.clear();
            EXPECT_EQ(openDocument(doc, &error), c.windows) << c.plugin;
            if (c.windows) {
                for (int i = 0; i < 100 && readText(log).isEmpty(); ++i)
                    QThread::msleep(20);
                EXPECT_TRUE(readText(log).endsWith(doc + u'\n')) << c.plugin;
            } else {
                EXPECT_EQ(error, libreOfficeWithoutWindowsText()) << c.plugin;
                // That something does not happen cannot be polled for, so a wrongly started script
                // gets 100 ms to write its log.
                QThread::msleep(100);
                EXPECT_FALSE(QFile::exists(log)) << "started: " << c.plugin;
            }
        }
    }
    // Conversion needs no windows.
    QFile::remove(dir.filePath(QStringLiteral("libvclplug_genlo.so")));
    QString error;
    convertTo(doc, QStringLiteral("pdf"), dir.filePath(QStringLiteral("out")), 10000, &error);
    EXPECT_TRUE(QFile::exists(log));
}

TEST(LibreOffice, AConversionErrorIsReportedWithoutTheWarningsAroundIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString doc = dir.filePath(QStringLiteral("doc.ods"));
    QFile(doc).open(QIODevice::WriteOnly);
    // Both lines go to the same output and the exit code is 0, so the failure shows only in the
    // missing csv, and the message has to be picked out of the mixed text.
    SofficeOverride fake(writeScript(dir, QStringLiteral("echo 'Warning: failed to launch javaldx - java may "
                                                         "not function correctly'; echo 'Error: source file "
                                                         "could not be loaded'; exit 0")));
    QString error;
    EXPECT_TRUE(
        convertTo(doc, QStringLiteral("csv"), dir.filePath(QStringLiteral("out")), 10000, &error).isEmpty());
    EXPECT_TRUE(error.endsWith(QStringLiteral("Error: source file could not be loaded")))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("javaldx"))) << error.toStdString();
}

// A converter is waited for as long as it works, however long that is; one that stops working
// (stopped, or waiting for nothing) is given up, with every helper it started.
TEST(LibreOffice, AConversionIsWaitedForWhileItWorksAndGivenUpWhenItStops) {
    KordoTest::coreApp();
    const ConversionFolder f(QStringLiteral("doc.ods"));
    ASSERT_TRUE(f.dir.isValid());
    // The scripts differ in where the work is done. In the first the shell itself only waits while
    // a background subshell keeps a processor busy, so progress has to be measured over the
    // helpers too. In the second the shell stops itself with SIGSTOP; a stopped process does not
    // act on an ordinary request to end, but SIGKILL still works on it.
    struct Case {
        const char* what;
        QString script;
        bool converted;
    };
    const Case cases[] = {
        // Two and a half times the time without progress allowed, working all along (a cold start on
        // a busy machine). Beside other work the helper may wait for a processor a good part of a
        // second: the time allowed is two.
        {"works for 4 to 5 s, in a helper of its own",
         QStringLiteral("(end=$(($(date +%s) + 5)); while [ $(date +%s) -lt $end ]; do :; done) & wait; "
                        "printf 'a,b' > '%1/doc.csv'")
             .arg(f.outDir),
         true},
        {"stops itself",
         QStringLiteral("sleep 60 & echo $! > '%1.new'; mv '%1.new' '%1'; kill -STOP $$; wait")
             .arg(f.pidFile),
         false},
    };
    // Both ways of waiting must come to the same results: the plain call, and the one with a
    // keepWaiting function, which here never asks to stop.
    for (const bool events : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(events ? "with the program's events" : "blocking");
            // An id left from an earlier round belongs to a process that is already gone, and
            // helperEnded would accept it at once.
            QFile::remove(f.pidFile);
            SofficeOverride fake(writeScript(f.dir, c.script));
            QString error;
            QElapsedTimer timer;
            timer.start();
            const QString result =
                events ? convertTo(f.doc, QStringLiteral("csv"), f.outDir, 2000, &error, [] { return true; })
                       : convertTo(f.doc, QStringLiteral("csv"), f.outDir, 2000, &error);
            // The rounds share one output folder, so a doc.csv left by the working script must not
            // make the stopped one look converted.
            EXPECT_EQ(!result.isEmpty(), c.converted) << error.toStdString();
            EXPECT_LT(timer.elapsed(), 20000);
            if (c.converted) {
                // The script counts whole seconds, so its 5 may be little more than 4: started at
                // 10.9 it reads 10, runs until 15 and has worked 4.1 s. That is still twice the 2
                // s allowed without progress.
                EXPECT_GE(timer.elapsed(), 4000);
            }
            if (!c.converted) {
                EXPECT_TRUE(error.contains(QStringLiteral("без продвижения"))) << error.toStdString();
                EXPECT_TRUE(helperEnded(f.pidFile));
            }
        }
    }
}

// Waited for with keepWaiting, a conversion lets the program's events go on: it ends when the
// converter does, when keepWaiting says stop (the converter and its helpers are ended) or when the
// converter does nothing for longer than it may.
TEST(LibreOffice, AConversionWaitedForWithEventsCanBeStopped) {
    KordoTest::coreApp();
    const ConversionFolder folder(QStringLiteral("doc.ods"));
    ASSERT_TRUE(folder.dir.isValid());
    const QTemporaryDir& dir = folder.dir;
    const QString &doc = folder.doc, &outDir = folder.outDir, &pidFile = folder.pidFile;
    // The shell waits for a sleeping helper, so neither of them uses any processor time.
    const QString hangs =
        QStringLiteral("sleep 60 & echo $! > '%1.new'; mv '%1.new' '%1'; wait").arg(pidFile);
    const struct {
        const char* what;
        QString script;
        int stopAfterAsks; // 0: never
        bool converted;
        QString error;
    } cases[] = {
        {"finishes", QStringLiteral("sleep 0.3; printf 'a,b' > '%1/doc.csv'").arg(outDir), 0, true, {}},
        {"stopped", hangs, 3, false, conversionStoppedText()},
        {"does nothing for longer than it may", hangs, 0, false,
         QStringLiteral("LibreOffice перестал работать над преобразованием \"%1\": 1.0 с без продвижения")
             .arg(doc)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(pidFile);
        SofficeOverride fake(writeScript(dir, c.script));
        int asks = 0;
        bool eventsRan = false;
        QTimer event;
        event.setSingleShot(true);
        QObject::connect(&event, &QTimer::timeout, [&eventsRan] { eventsRan = true; });
        // A timer of 0 ms fires only when events are processed, and nothing but convertTo can do
        // that before the check below.
        event.start(0);
        QString error;
        QElapsedTimer timer;
        timer.start();
        // With stopAfterAsks 3 the first two calls return true; from the third on the answer is
        // false, but only once the id file exists. Stopping earlier could end the script before
        // its helper started, and there would be nothing to check afterwards. With 0 the answer
        // stays true, and the conversion ends by itself or by the limit.
        const QString result = convertTo(doc, QStringLiteral("csv"), outDir, 1000, &error, [&] {
            ++asks;
            return c.stopAfterAsks == 0 || asks < c.stopAfterAsks || !QFile::exists(pidFile);
        });
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_TRUE(eventsRan);
        EXPECT_GE(asks, 2);
        EXPECT_EQ(!result.isEmpty(), c.converted) << error.toStdString();
        // Compared in full: empty after a success, the fixed text after a stop, and otherwise the
        // message with the path and the limit, 1000 ms written as 1.0.
        EXPECT_EQ(error, c.error);
        // The script that finishes starts no helper with an id, so there is no file to look at in
        // that case.
        if (QFile::exists(pidFile)) { // the hung converter's helper was ended with it
            EXPECT_TRUE(helperEnded(pidFile));
        }
    }
}
