#pragma once
// The program's few contacts with the user and the system clock, behind interfaces so that
// engine code never opens a window or reads the clock itself. The program installs the Qt
// implementations at start-up; tests install ScriptedUi, which records every message and
// answers questions from a script.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform::ui {

// The kind of a message box, as the icons of the platform's message dialogs.
enum class MsgType { Plain, Information, Warning, Error };

// How a Yes/No question looks: the button Enter presses and the icon beside the text.
struct YesNoOptions {
    enum class Answer { Yes, No };
    enum class Icon { Question, Warning };
    Answer defaultButton = Answer::Yes;
    Icon icon = Icon::Question;
};

class Messages {
public:
    virtual ~Messages() = default;
    // A modal message box with one OK button. An empty caption means the application title.
    virtual void show(const QString& text, MsgType type = MsgType::Plain, const QString& caption = {}) = 0;
    // A modal Yes/No question; true for Yes. By default Yes is the default button and the icon
    // is a question mark.
    virtual bool askYesNo(const QString& text, const QString& caption = {},
                          const YesNoOptions& options = {}) = 0;
};

class WaitCursor {
public:
    virtual ~WaitCursor() = default;
    virtual void set() = 0;     // hourglass over the whole screen
    virtual void restore() = 0; // back to the default cursor
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// The installed services. Before anything is installed, messages go to stderr, questions are
// answered No, the cursor does nothing and the clock is the system clock.
Messages& messages();
WaitCursor& waitCursor();
Clock& clock();

// Installs a service (nullptr puts the default back). The caller keeps ownership.
void setMessages(Messages* m);
void setWaitCursor(WaitCursor* w);
void setClock(Clock* c);

// Shorthands.
inline void showMessage(const QString& text) {
    messages().show(text, MsgType::Plain);
}
inline QDate today() {
    return clock().today();
}

// Sets the wait cursor for its lifetime (the pair CursWait / CursDef with a finally path). Scopes
// nest: the cursor goes back when the outermost one ends, not when a step inside a long piece of
// work finishes.
class WaitCursorScope {
public:
    WaitCursorScope() {
        if (depth()++ == 0)
            waitCursor().set();
    }
    ~WaitCursorScope() {
        if (--depth() == 0)
            waitCursor().restore();
    }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    static int& depth() {
        static int open = 0;
        return open;
    }
};

} // namespace platform::ui
