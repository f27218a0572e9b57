#pragma once
// What one probed call carries, and the readers of its positional arguments. A reader throws
// BadArgs for a missing or malformed argument.

#include "foundation/CustType.h"
#include "foundation/SysUtils.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <functional>
#include <map>
#include <stdexcept>

namespace probe {

using namespace CustType;

struct Call {
    QStringList args;
    QJsonValue result;
    QJsonObject out;
    QStringList globals; // names of the global records the routine may write
    QJsonObject extra;   // further global records, printed beside the result under their names
};

class BadArgs : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline QString arg(const Call& c, int i) {
    if (i >= c.args.size())
        throw BadArgs("too few arguments");
    return c.args.at(i);
}
inline double num(const Call& c, int i) {
    QString s = arg(c, i);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    double v = 0;
    if (!SysUtils::TryStrToFloat(s, v))
        throw BadArgs("not a number: " + arg(c, i).toStdString());
    return v;
}
inline int integer(const Call& c, int i) {
    int v = 0;
    if (!SysUtils::TryStrToInt(arg(c, i), v))
        throw BadArgs("not an integer: " + arg(c, i).toStdString());
    return v;
}
inline bool flag(const Call& c, int i) {
    const QString s = arg(c, i);
    if (s != QLatin1String("0") && s != QLatin1String("1"))
        throw BadArgs("not a Boolean 0/1: " + s.toStdString());
    return s == QLatin1String("1");
}
inline TDateTime date(const Call& c, int i) {
    TDateTime d = 0;
    if (!SysUtils::TryStrToDate(arg(c, i), d))
        throw BadArgs("not a date: " + arg(c, i).toStdString());
    return d;
}
// An enumeration argument given by its name.
template <class E> E byName(const Call& c, int i, const std::map<QString, E>& names, const char* what) {
    const auto it = names.find(arg(c, i));
    if (it == names.end())
        throw BadArgs(std::string("not ") + what + ": " + arg(c, i).toStdString());
    return it->second;
}
inline TRegimTypeImExTr regime(const Call& c, int i) {
    static const std::map<QString, TRegimTypeImExTr> names = {
        {"rtImp", rtImp}, {"rtExp", rtExp}, {"rtTr", rtTr}, {"rtNotDef", rtNotDef}};
    return byName(c, i, names, "a regime direction");
}
inline PayNoList payNo(const Call& c, int i) {
    static const std::map<QString, PayNoList> names = {
        {"PayNotDef", PayNotDef}, {"Pay10", Pay10}, {"Pay20", Pay20}, {"Pay27", Pay27}, {"Pay29", Pay29},
        {"Pay43", Pay43},         {"Pay46", Pay46}, {"Pay76", Pay76}, {"Pay79", Pay79}, {"PayETP", PayETP}};
    return byName(c, i, names, "a payment");
}

using Routine = std::function<void(Call&)>;

// The routines of the goods card's lines, pages and requirements.
void AddGoodInfoRoutines(std::map<QString, Routine>& m);
// The routines of the rate getters, the vehicle rules and the code substitution.
void AddGetterRoutines(std::map<QString, Routine>& m);
// The headless card refill (arguments after "card"); the exit code of the program.
int RunCard(QStringList args);

} // namespace probe
