/*
 * Shortens string lists from the end and filters typed keys; a rejected key is overwritten through
 * the reference, so the caller's own variable turns into QChar(0) as well as the returned value.
 */
#include "foundation/ptAppFun.h"

#include "foundation/TStringList.h"

namespace ptAppFun {

namespace {

bool isFilterKept(QChar c) {
    return c == QChar(8) || c == u'%' || c == u'\'' || c == u'.' || (c >= u'0' && c <= u'9');
}

} // namespace

void DeleteStringListItemsMoreThen(TStringList& list, int n) {
    if (n < 0)
        n = 0;
    while (list.Count() > n)
        list.Delete(list.Count() - 1);
}

QChar InputOnlyDigits(QChar& key) {
    if (!isFilterKept(key))
        key = QChar(0);
    return key;
}

QChar InputDigitsAndZpt(QChar& key) {
    if (!isFilterKept(key) && key != u',')
        key = QChar(0);
    return key;
}

} // namespace ptAppFun
