// A program made as the real one is (the application, the guard of the document threads, then its
// window) that ends while a viewer builds a long page:
//   html-exit-probe WAY DELAY_MS
// loads a table of 40,000 rows into a shown viewer and, DELAY_MS after the load call, ends in
// one of these ways:
//   close    closes the window, so that the message loop ends and main() returns
//   quit     ends the message loop with the window still open
//   exit     calls exit() from inside the message loop: nothing is destroyed but static data
// It prints "building" when the load call has returned with the build running, and exits 0; 3
// when a build was still running as the application went.

#include "platform/html/DocumentThreads.h"
#include "platform/html/HtmlViewer.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Ends the program with exit code 3 when a build still runs as the application goes: declared
// between the application and the guard, it goes after the guard and before the application.
struct EndCheck {
    EndCheck() = default;
    EndCheck(const EndCheck&) = delete;
    EndCheck& operator=(const EndCheck&) = delete;
    ~EndCheck() {
        if (platform::html::BuildsRunning() > 0) {
            std::fprintf(stderr, "a build still runs as the application goes\n");
            std::_Exit(3);
        }
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const EndCheck endCheck;
    platform::html::DocumentThreadsGuard documentThreads;
    if (argc < 3) {
        std::fprintf(stderr, "usage: html-exit-probe close|quit|exit DELAY_MS\n");
        return 2;
    }
    const QString way = QString::fromLocal8Bit(argv[1]);
    const int delay = std::atoi(argv[2]);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* viewer = new platform::html::HtmlViewer(&window);
    layout->addWidget(viewer);
    window.resize(600, 400);
    window.show();

    QString page = QStringLiteral("<table border=1>");
    for (int i = 0; i < 40000; ++i)
        page += QStringLiteral("<tr><td>%1<td>8703231981<td>Автомобиль легковой, модель %1</tr>").arg(i);
    page += QStringLiteral("</table>");

    QTimer::singleShot(0, [&] {
        viewer->loadFromString(page);
        std::printf(viewer->isLoading() ? "building\n" : "not building\n");
        std::fflush(stdout);
        QTimer::singleShot(delay, [&] {
            if (way == QStringLiteral("close"))
                window.close();
            else if (way == QStringLiteral("quit"))
                QCoreApplication::quit();
            else
                std::exit(0);
        });
    });
    return QApplication::exec();
}
