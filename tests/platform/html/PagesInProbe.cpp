#include "tests/platform/html/PagesInProbe.h"

#include "tests/platform/html/ProcessorUse.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace KordoTest {

double LesserBlockOfTwo(double firstMs, double boundMs, const std::function<double()>& again) {
    if (firstMs <= boundMs)
        return firstMs;
    const double secondMs = again();
    return secondMs >= 0 ? std::min(firstMs, secondMs) : firstMs;
}

namespace {

// The probe's lines of print figures (LayoutProbe.cpp) given to the pages they are of: its page 0
// is the one that sets it up.
void notePrinted(const QString& errorsPath, qsizetype first, std::vector<ProbedPage>& out) {
    QFile errors(errorsPath);
    if (!errors.open(QIODevice::ReadOnly))
        return;
    static const QRegularExpression line(QStringLiteral("^print: page (\\d+): (.*)$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(errors.readAll())); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype page = first + match.captured(1).toLongLong() - 1;
        if (page >= first && page < qsizetype(out.size()))
            out[size_t(page)].printed = match.captured(2);
    }
}

// Shows pages from first on in one probe, filling in their outcomes until the probe ends or a
// page hangs; returns the index of the first page the probe did not show.
qsizetype showFrom(const QString& probePath, const QStringList& pages, qsizetype first,
                   const QStringList& options, int pageLimitMs, std::vector<ProbedPage>& out) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("pages.html")));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        out[size_t(first)] = {
            ProbedPage::Outcome::Ended, false, 0, 0, 0, {}, QStringLiteral("no file for the pages"), {}};
        return first + 1;
    }
    // The first page sets the probe up: it is not counted.
    file.write("<p>a b</p>\n\f\n");
    for (qsizetype i = first; i < pages.size(); ++i)
        file.write((pages[i] + QStringLiteral("\n\f\n")).toUtf8());
    file.close();

    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.setStandardErrorFile(dir.filePath(QStringLiteral("errors")));
    probe.start(probePath, QStringList{QStringLiteral("--blocks")} + options + QStringList{file.fileName()});
    QElapsedTimer sinceLast;
    sinceLast.start();
    const qint64 pid = probe.processId();
    // The kernel adds a thread's wait for a processor to its figures only once the thread runs
    // again, so a window must be long beside the longest such wait on a crowded machine: at load 50,
    // a page that spun all the while, read in half-second windows, was called hung.
    const qint64 windowMs = std::clamp(pageLimitMs / 6, 2000, 10'000);
    double cpuBefore = 0;  // the probe's processor time when the page before was shown
    ProcessorUse watched;  // over the limit: at the start of the window
    qint64 windowEnd = -1; // over the limit: the end of the window, on sinceLast
    bool setUp = false;
    qsizetype next = first;
    const auto ending = [&] {
        QFile errors(dir.filePath(QStringLiteral("errors")));
        const QByteArray said =
            errors.open(QIODevice::ReadOnly) ? errors.readAll().right(4000) : QByteArray();
        const QString status = probe.exitStatus() == QProcess::CrashExit
                                   ? QStringLiteral("crashed")
                                   : QStringLiteral("exit code %1").arg(probe.exitCode());
        return status + QStringLiteral("; ") + QString::fromLocal8Bit(said);
    };
    const auto stop = [&](ProbedPage::Outcome outcome, double cpuMs) {
        probe.kill();
        probe.waitForFinished();
        out[size_t(next)] = {outcome, true, 0, sinceLast.elapsed(), cpuMs - cpuBefore, {}, {}, {}};
        notePrinted(dir.filePath(QStringLiteral("errors")), first, out);
        return next + 1;
    };
    while (next < pages.size()) {
        if (probe.canReadLine()) {
            QString line = QString::fromUtf8(probe.readLine());
            line.chop(line.endsWith(u'\n') ? 1 : 0);
            const double cpuMs = ReadProcessorUse(pid).cpuMs;
            const qint64 limitMs = qint64(pageLimitMs) * (setUp ? 1 : 2);
            const qint64 wall = sinceLast.restart();
            windowEnd = -1;
            const double cpu = cpuMs - std::exchange(cpuBefore, cpuMs);
            if (!setUp) {
                setUp = true;
                continue;
            }
            const qsizetype tab = line.indexOf(u'\t');
            out[size_t(next++)] = {ProbedPage::Outcome::Shown,
                                   wall > limitMs,
                                   tab > 0 ? line.left(tab).toDouble() : -1,
                                   wall,
                                   cpu,
                                   line.mid(tab + 1),
                                   {},
                                   {}};
            continue;
        }
        // QProcess reads all the probe wrote before it tells that the probe ended.
        if (probe.state() == QProcess::NotRunning) {
            out[size_t(next)] = {
                ProbedPage::Outcome::Ended, false, 0, sinceLast.elapsed(), 0, {}, ending(), {}};
            notePrinted(dir.filePath(QStringLiteral("errors")), first, out);
            return next + 1;
        }
        // The set-up page and the first page share one limit's start: the probe's start counts.
        const qint64 left = qint64(pageLimitMs) * (setUp ? 1 : 2) - sinceLast.elapsed();
        if (left <= 0) {
            // Over the limit: on while the probe works, and its processor time is within the limit.
            if (windowEnd < 0 || sinceLast.elapsed() >= windowEnd) {
                const ProcessorUse now = ReadProcessorUse(pid);
                if (now.cpuMs < 0) { // nothing tells whether it works: it counts as hung at the limit
                    const qsizetype after = stop(ProbedPage::Outcome::Hung, cpuBefore);
                    out[size_t(next)].ending = QStringLiteral("its processor time could not be read");
                    return after;
                }
                if (windowEnd >= 0 && !KeptWorking(watched, now, windowMs + sinceLast.elapsed() - windowEnd))
                    return stop(ProbedPage::Outcome::Hung, now.cpuMs);
                if (now.cpuMs - cpuBefore >= pageLimitMs * (setUp ? 1 : 2))
                    return stop(ProbedPage::Outcome::Stopped, now.cpuMs);
                watched = now;
                windowEnd = sinceLast.elapsed() + windowMs;
            }
            probe.waitForReadyRead(
                int(std::max<qint64>(1, std::min(windowEnd - sinceLast.elapsed(), qint64(1000)))));
            continue;
        }
        probe.waitForReadyRead(int(std::min<qint64>(left, 1000)));
    }
    probe.waitForFinished(pageLimitMs);
    if (probe.state() != QProcess::NotRunning) {
        probe.kill();
        probe.waitForFinished();
    }
    notePrinted(dir.filePath(QStringLiteral("errors")), first, out);
    return next;
}

} // namespace

std::vector<ProbedPage> ShowInProbe(const QString& probePath, const QStringList& pages,
                                    const QStringList& options, int pageLimitMs) {
    std::vector<ProbedPage> out(size_t(pages.size()));
    for (qsizetype next = 0; next < pages.size();)
        next = showFrom(probePath, pages, next, options, pageLimitMs, out);
    return out;
}

const char* OutcomeName(ProbedPage::Outcome outcome) {
    switch (outcome) {
    case ProbedPage::Outcome::Shown:
        return "shown";
    case ProbedPage::Outcome::Stopped:
        return "slow";
    case ProbedPage::Outcome::Hung:
        return "hang";
    case ProbedPage::Outcome::Ended:
        return "ended";
    }
    return "";
}

} // namespace KordoTest
