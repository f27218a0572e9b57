/*
 * Supplies the Qt message boxes, the wait cursor and the Russian texts of the user interface.
 * installQtUi registers the two static implementations and then loads the translations. The locale
 * functions go around the creation of the application: one puts a Russian LC_ALL into the
 * environment for Qt to read, the other puts the former value back, and both work on one static
 * record.
 */
#include "foundation/ui/QtUi.h"

#include <QApplication>
#include <QCursor>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <clocale>
#include <memory>

namespace platform::ui {

namespace {

QString captionOrTitle(const QString& caption) {
    if (!caption.isEmpty())
        return caption;
    const QString title = QApplication::applicationDisplayName();
    return title.isEmpty() ? QApplication::applicationName() : title;
}

QMessageBox::Icon iconOf(MsgType type) {
    switch (type) {
    case MsgType::Information:
        return QMessageBox::Information;
    case MsgType::Warning:
        return QMessageBox::Warning;
    case MsgType::Error:
        return QMessageBox::Critical;
    case MsgType::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtMessages::show(const QString& text, MsgType type, const QString& caption) {
    // Keys pressed while the program could not answer (a long start-up, a start that waits)
    // wait in the queue and go to the window that has the focus when they are handled: they were
    // meant for what was on the screen then, and must not answer a box the user has not seen.
    QCoreApplication::processEvents();
    QMessageBox box(iconOf(type), captionOrTitle(caption), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

// The box is returned unshown. A parent deletes it along with itself, but the caller may delete it
// sooner, as askYesNo does; without a parent the caller is its only owner.
QMessageBox* makeYesNoBox(const QString& text, const QString& caption, const YesNoOptions& options,
                          QWidget* parent) {
    const QMessageBox::Icon icon =
        options.icon == YesNoOptions::Icon::Warning ? QMessageBox::Warning : QMessageBox::Question;
    auto* box =
        new QMessageBox(icon, captionOrTitle(caption), text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(options.defaultButton == YesNoOptions::Answer::No ? QMessageBox::No
                                                                            : QMessageBox::Yes);
    return box;
}

bool QtMessages::askYesNo(const QString& text, const QString& caption, const YesNoOptions& options) {
    std::unique_ptr<QMessageBox> box(makeYesNoBox(text, caption, options, QApplication::activeWindow()));
    // Anything but Yes counts as a refusal, including a box closed without a choice.
    return box->exec() == QMessageBox::Yes;
}

void QtWaitCursor::set() {
    // Qt keeps override cursors on a stack. Changing the top entry instead of pushing another
    // keeps repeated calls from piling up.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtWaitCursor::restore() {
    // Empties the whole stack, entries pushed by other code included, so one call ends any number
    // of set calls.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

namespace {

// The file dialog's kinds of entry, which Qt's Russian translation lacks.
class FileKindsInRussian : public QTranslator {
public:
    // No file is loaded here, so the base class would report the translator as empty although
    // translate has texts to give.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        // A null string sends Qt on to the next translator, so texts of other contexts are not
        // affected.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 || !sourceText)
            return {};
        static const struct {
            const char* english;
            const char16_t* russian;
        } kinds[] = {{"Drive", u"Диск"},     {"Folder", u"Папка"}, {"File Folder", u"Папка"},
                     {"Shortcut", u"Ярлык"}, {"Alias", u"Ярлык"},  {"File", u"Файл"},
                     {"%1 File", u"Файл %1"}};
        for (const auto& k : kinds)
            if (qstrcmp(sourceText, k.english) == 0)
                return QString::fromUtf16(k.russian);
        return {};
    }
};

} // namespace

bool installQtRussian(QString* error, const QString& folder) {
    // Takes effect even when the translation file is not found below.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    static QTranslator* installed = nullptr;
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto translator = std::make_unique<QTranslator>();
    // Loading comes before the swap, so a failed repeat call keeps the translator installed
    // earlier.
    if (!translator->load(QStringLiteral("qtbase_ru"), dir)) {
        if (error)
            *error = QStringLiteral("Qt's Russian texts (qtbase_ru.qm) not found in %1").arg(dir);
        return false;
    }
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    static FileKindsInRussian fileKinds;
    // Qt asks the translator installed last first. On a repeat call, removing and installing again
    // puts this one ahead of the new file's translator without listing it twice; on the first call
    // the removal does nothing.
    QCoreApplication::removeTranslator(&fileKinds);
    QCoreApplication::installTranslator(&fileKinds);
    return true;
}

namespace {

struct SavedLcAll {
    bool changed = false;
    // Tells an unset LC_ALL from one set to an empty text, since the saved value is empty in both
    // cases.
    bool wasSet = false;
    QByteArray value;
};

SavedLcAll& savedLcAll() {
    static SavedLcAll saved;
    return saved;
}

} // namespace

// Must run before the application object exists, because Qt reads these variables as it starts.
void nameRussianToQtBeforeApplication() {
    // The variable that decides the date formats, in the order the C library asks them.
    QByteArray time = qgetenv("LC_ALL");
    // An empty variable counts as unset. With LC_ALL empty, LC_TIME "de_DE.UTF-8" and LANG
    // "ru_RU.UTF-8", LC_TIME decides and LC_ALL is replaced.
    if (time.isEmpty())
        time = qgetenv("LC_TIME");
    if (time.isEmpty())
        time = qgetenv("LANG");
    if (time.startsWith("ru"))
        return;
    SavedLcAll& saved = savedLcAll();
    saved.changed = true;
    saved.wasSet = qEnvironmentVariableIsSet("LC_ALL");
    saved.value = qgetenv("LC_ALL");
    qputenv("LC_ALL", "ru_RU.UTF-8");
}

void restoreRegionalSettingsAfterApplication() {
    SavedLcAll& saved = savedLcAll();
    // Also ends a second call, because the record is reset below.
    if (!saved.changed)
        return;
    (void)QLocale::system(); // Qt keeps what it has read
    if (saved.wasSet)
        qputenv("LC_ALL", saved.value);
    else
        qunsetenv("LC_ALL");
    // The C library keeps its locale until setlocale is called again; the empty name makes it read
    // the environment, which by now holds the user's own value.
    std::setlocale(LC_ALL, "");
    saved = {};
}

void installQtUi() {
    // Static, so the pointers handed over stay valid until the program exits.
    static QtMessages messagesImpl;
    static QtWaitCursor waitCursorImpl;
    setMessages(&messagesImpl);
    setWaitCursor(&waitCursorImpl);
    QString error;
    // Missing Russian texts cause only a warning; the message boxes and the wait cursor are
    // already registered.
    if (!installQtRussian(&error))
        qWarning("%s", qPrintable(error));
}

} // namespace platform::ui
