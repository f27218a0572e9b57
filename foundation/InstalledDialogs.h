#pragma once
// The installed implementation of a subsystem's dialog interface. Engine code asks `get()`; the
// program's installer (Qt forms) or a test (a scripted implementation) calls `set()`. Until then,
// and after `set(nullptr)`, `NoDialogs` answers: it closes every dialog without an answer.
//
//     Dialogs& dialogs() { return InstalledDialogs<Dialogs, NoDialogs>::get(); }
//     void setDialogs(Dialogs* d) { InstalledDialogs<Dialogs, NoDialogs>::set(d); }

template <class Interface, class NoDialogs> class InstalledDialogs {
public:
    static Interface& get() { return *slot(); }
    static void set(Interface* dialogs) { slot() = dialogs ? dialogs : &none(); }

private:
    static Interface& none() {
        static NoDialogs noDialogs;
        return noDialogs;
    }
    static Interface*& slot() {
        static Interface* installed = &none();
        return installed;
    }
};
