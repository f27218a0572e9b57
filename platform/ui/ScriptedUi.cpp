/*
 * Records what callers show and ask, and answers from a queue, oldest first, without ever waiting
 * for a user.
 */
#include "platform/ui/ScriptedUi.h"

namespace platform::ui {

ScriptedUi::ScriptedUi(const QDateTime& now) : fixedNow(now) {
    setMessages(this);
    setWaitCursor(this);
    setClock(this);
}

ScriptedUi::~ScriptedUi() {
    // A default is restored only where this object is still installed, so a service set later
    // stays.
    if (&messages() == this)
        setMessages(nullptr);
    if (&waitCursor() == this)
        setWaitCursor(nullptr);
    if (&clock() == this)
        setClock(nullptr);
}

void ScriptedUi::show(const QString& text, MsgType type, const QString& caption) {
    shown.push_back({text, type, caption});
}

bool ScriptedUi::askYesNo(const QString& text, const QString& caption, const YesNoOptions& options) {
    questions << text;
    asked.push_back({text, caption, options});
    if (answers.empty()) {
        ++unansweredQuestions;
        return unscriptedAnswer;
    }
    bool yes = answers.front();
    answers.pop_front();
    return yes;
}

QStringList ScriptedUi::messageTexts() const {
    QStringList out;
    for (const auto& s : shown)
        out << s.text;
    return out;
}

// The clock, the unscripted answer and the wait counters keep their values.
void ScriptedUi::clear() {
    shown.clear();
    questions.clear();
    asked.clear();
    answers.clear();
    unansweredQuestions = 0;
}

} // namespace platform::ui
