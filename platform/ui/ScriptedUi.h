#pragma once
// Test implementation of the user-contact services: records every message and question,
// answers questions from a queue, and holds a fixed clock. Installs itself on construction
// and restores the defaults on destruction.

#include "platform/ui/Ui.h"

#include <QStringList>
#include <deque>

namespace platform::ui {

class ScriptedUi : public Messages, public WaitCursor, public Clock {
public:
    struct Shown {
        QString text;
        MsgType type;
        QString caption;
    };
    struct Asked {
        QString text;
        QString caption;
        YesNoOptions options;
    };

    explicit ScriptedUi(const QDateTime& now = QDateTime(QDate(2026, 1, 17), QTime(12, 0, 0)));
    ~ScriptedUi() override;

    void show(const QString& text, MsgType type, const QString& caption) override;
    bool askYesNo(const QString& text, const QString& caption, const YesNoOptions& options) override;
    void set() override {
        ++waitDepth;
        ++waitCount;
    }
    void restore() override { --waitDepth; }
    QDateTime now() const override { return fixedNow; }

    // Script: the answers the next questions get, in order. An unscripted question gets the
    // unscripted answer (No unless changed) and is counted in unansweredQuestions.
    void answerNext(bool yes) { answers.push_back(yes); }
    void setUnscriptedAnswer(bool yes) { unscriptedAnswer = yes; }
    void setNow(const QDateTime& dt) { fixedNow = dt; }
    void setToday(const QDate& d) { fixedNow = QDateTime(d, QTime(12, 0, 0)); }

    // All message texts shown, in order.
    QStringList messageTexts() const;
    void clear();

    std::vector<Shown> shown;
    QStringList questions;    // the texts of the questions asked, in order
    std::vector<Asked> asked; // the same questions with their captions and options
    int unansweredQuestions = 0;
    int waitDepth = 0;
    int waitCount = 0;

private:
    std::deque<bool> answers;
    bool unscriptedAnswer = false;
    QDateTime fixedNow;
};

} // namespace platform::ui
