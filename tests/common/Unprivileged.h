#pragma once
// For tests of file permissions. The superuser passes every permission check, and the tests run
// as the superuser on CI; while an AsUnprivilegedUser lives, the process acts as the user
// "nobody" (real and effective user and group, no supplementary groups), and the given folders and files
// belong to that user, so that the permissions bind as they bind any user. Afterwards the
// process is the superuser again and the paths go back to their owners. For another user it does
// nothing.

#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace KordoTest {

class AsUnprivilegedUser {
public:
    explicit AsUnprivilegedUser(const QStringList& ownedPaths = {}) {
        if (geteuid() != 0)
            return;
        const passwd* pw = getpwnam("nobody");
        if (!pw)
            return;
        const uid_t uid = pw->pw_uid;
        const gid_t gid = pw->pw_gid;
        for (const QString& top : ownedPaths) {
            hand(top, uid, gid);
            QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                hand(it.next(), uid, gid);
        }
        const int n = getgroups(0, nullptr);
        groups_.resize(n > 0 ? n : 0);
        if (n > 0)
            getgroups(n, groups_.data());
        // Real and effective ids both, so that access() answers for that user too; the saved ids
        // stay the superuser's, which is what lets the destructor come back.
        ok_ = setgroups(1, &gid) == 0 && setresgid(gid, gid, 0) == 0 && setresuid(uid, uid, 0) == 0;
        dropped_ = true;
    }

    ~AsUnprivilegedUser() {
        if (!dropped_)
            return;
        if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0)
            return;
        setgroups(groups_.size(), groups_.data());
        for (auto it = owners_.rbegin(); it != owners_.rend(); ++it)
            lchown(QFile::encodeName(it->path).constData(), it->uid, it->gid);
    }

    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

    // True when the permissions bind now: the process was not the superuser, or acts as
    // "nobody".
    bool ok() const { return !dropped_ || ok_; }

private:
    struct Owner {
        QString path;
        uid_t uid;
        gid_t gid;
    };

    void hand(const QString& path, uid_t uid, gid_t gid) {
        const QByteArray name = QFile::encodeName(path);
        struct stat st {};
        if (lstat(name.constData(), &st) != 0)
            return;
        owners_.push_back({path, st.st_uid, st.st_gid});
        lchown(name.constData(), uid, gid);
    }

    std::vector<Owner> owners_;
    std::vector<gid_t> groups_;
    bool dropped_ = false;
    bool ok_ = false;
};

} // namespace KordoTest
