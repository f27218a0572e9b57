// Runs one case of what ThreadSanitizer must report, or leave to Qt, where Qt is on a side of a
// race (tests/common/TsanRacesInsideQt.cpp): tsan-qt-sides-probe CASE
//   read-after-qt-freed  our code reads a string's characters after Qt freed them: reported
//   ours-after-qt        Qt makes a string's characters on one thread, our code reads them on
//                        another, ordered by a QSemaphore only (which the sanitizer does not
//                        see): reported, our code being on a side
//   qt-on-both-sides     the same, but Qt frees the characters where our code read them: left
//                        to Qt
//   shared-count         our code lets go of a copy of a string on one thread, Qt frees the
//                        string's characters on another, ordered by Qt's count of the copies
//                        (which the sanitizer does not see where Qt reads it): left to Qt
// Exit code: 0 done, 64 bad usage; the sanitizer's own (66) when it reported something.

#include <QSemaphore>
#include <QString>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Grown past its room, the string is moved by Qt (QString::append) and its old characters freed.
void growInQt(QString& text) {
    text.append(QString(4096, QLatin1Char('x')));
}

int readAfterQtFreed() {
    QString text = QString::number(1234567);
    const QChar* characters = text.constData();
    growInQt(text);
    volatile char16_t first = characters[0].unicode();
    return first == u'1' ? 0 : 1;
}

// Qt makes a string's characters on another thread (QString::setNum); a QSemaphore orders them,
// which the sanitizer does not see. ourRead: our code reads the first character, else Qt frees
// the characters.
int afterAHandOver(bool ourRead) {
    QString text;
    QSemaphore made;
    std::thread maker([&] {
        text.setNum(1234567);
        made.release();
    });
    made.acquire();
    bool kept = true;
    if (ourRead)
        kept = text.constData()[0] == u'1';
    else
        growInQt(text);
    maker.join();
    return kept ? 0 : 1;
}

int sharedCount() {
    QString text = QString::number(1234567);
    QString copy = text;
    QSemaphore letGo;
    std::thread other([&letGo, copy = std::move(copy)]() mutable {
        copy = QString();
        letGo.release();
    });
    letGo.acquire();
    // Qt's assignment lets go of the last copy: it frees the characters.
    const QString replacement = QStringLiteral("other");
    text = replacement;
    other.join();
    return text == replacement ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "read-after-qt-freed") == 0)
        return readAfterQtFreed();
    if (argc == 2 && std::strcmp(argv[1], "ours-after-qt") == 0)
        return afterAHandOver(true);
    if (argc == 2 && std::strcmp(argv[1], "qt-on-both-sides") == 0)
        return afterAHandOver(false);
    if (argc == 2 && std::strcmp(argv[1], "shared-count") == 0)
        return sharedCount();
    std::fputs("usage: tsan-qt-sides-probe read-after-qt-freed|ours-after-qt|qt-on-both-sides|shared-count\n",
               stderr);
    return 64;
}
