/*
 * Keeps one current pointer per service, each starting at a built-in default object, and hands out
 * references to whatever is current. The setters swap the pointer and turn null into the default,
 * so the pointers are never null and the accessors can dereference them without a check.
 */
#include "platform/ui/Ui.h"

#include <cstdio>

namespace platform::ui {
namespace {

class StderrMessages : public Messages {
public:
    void show(const QString& text, MsgType, const QString&) override {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    bool askYesNo(const QString& text, const QString&, const YesNoOptions&) override {
        std::fprintf(stderr, "%s [answered No]\n", text.toLocal8Bit().constData());
        return false;
    }
};

class NoWaitCursor : public WaitCursor {
public:
    void set() override {}
    void restore() override {}
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

StderrMessages defaultMessages;
NoWaitCursor defaultWaitCursor;
SystemClock defaultClock;

// Installed objects are not deleted here, so a caller must install another one or pass nullptr
// before destroying its own.
Messages* currentMessages = &defaultMessages;
WaitCursor* currentWaitCursor = &defaultWaitCursor;
Clock* currentClock = &defaultClock;

} // namespace

Messages& messages() {
    return *currentMessages;
}
WaitCursor& waitCursor() {
    return *currentWaitCursor;
}
Clock& clock() {
    return *currentClock;
}

void setMessages(Messages* m) {
    currentMessages = m ? m : &defaultMessages;
}
void setWaitCursor(WaitCursor* w) {
    currentWaitCursor = w ? w : &defaultWaitCursor;
}
void setClock(Clock* c) {
    currentClock = c ? c : &defaultClock;
}

} // namespace platform::ui
