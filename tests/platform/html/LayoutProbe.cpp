// Shows pages in a viewer, one after the other, each laid out whole and painted:
//   html-layout-probe FILE
// FILE holds the pages in UTF-8, each ended by a line of one form feed. For each page shown, the
// probe prints one line: its plain text, with its line breaks as blanks. A page whose layout never
// ends leaves the probe running, so that the test that runs it sees it and stops it: the test
// fails rather than hangs.

#include "platform/html/DocumentThreads.h"
#include "platform/html/HtmlViewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::html::DocumentThreadsGuard documentThreads;
    if (argc < 2) {
        std::fprintf(stderr, "usage: html-layout-probe FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    const QStringList pages = QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\f\n"));

    platform::html::HtmlViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    for (qsizetype i = 0; i + 1 < pages.size(); ++i) {
        viewer.loadFromString(pages[i]);
        if (!viewer.waitForLoaded()) {
            std::fprintf(stderr, "page %lld: the load did not end\n", static_cast<long long>(i));
            return 1;
        }
        viewer.document()->documentLayout()->documentSize();
        viewer.grab();
        QString text = viewer.document()->toPlainText();
        text.replace(u'\n', u' ')
            .replace(QChar::ParagraphSeparator, u' ')
            .replace(QChar::LineSeparator, u' ');
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}
