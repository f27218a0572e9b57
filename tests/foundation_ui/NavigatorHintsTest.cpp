// A data navigator's buttons get their hints in button order.

#include "tests/common/TestApp.h"

#include "foundation/ui/ptAppFunForms.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

TEST(NavigatorHints, TenButtonsInOrderNullSkippedExtraLeftAlone) {
    KordoTest::guiApp();
    // Keeps all eleven buttons alive, while the list passed on holds plain pointers. The button
    // behind the null entry can therefore still be checked.
    std::vector<std::unique_ptr<QPushButton>> owned;
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < 11; ++i) {
        owned.push_back(std::make_unique<QPushButton>());
        // A mark that shows which buttons were left untouched.
        owned.back()->setToolTip("old");
        buttons << owned.back().get();
    }
    // A null entry still takes up its place: button 5 must get the sixth hint, not the fifth that
    // was skipped.
    buttons[4] = nullptr;
    ptAppFun::SetDbNavigatorHints(buttons);

    const struct {
        int index;
        const char* hint;
    } cases[] = {
        {0, "Первая запись"},
        {1, "Предыдущая запись"},
        {2, "Следующая запись"},
        {3, "Последняя запись"},
        {4, "old"}, // not passed
        {5, "Удалить запись"},
        {6, "Редактировать запись"},
        {7, "Подтвердить изменения (CTRL+S)"},
        {8, "Отменить изменения"},
        {9, "Обновить"},
        {10, "old"}, // no eleventh hint
    };
    for (const auto& c : cases)
        EXPECT_EQ(owned[size_t(c.index)]->toolTip(), QString::fromUtf8(c.hint)) << c.index;
    // The skipped hint does exist in the list; it was just not given to any button.
    EXPECT_EQ(ptAppFun::DbNavigatorHints.value(4), QString::fromUtf8("Добавить запись"));

    // Fewer buttons than hints: only those are touched.
    QPushButton single;
    // A list shorter than the hints ends the work early, after the first hint here.
    ptAppFun::SetDbNavigatorHints({&single});
    EXPECT_EQ(single.toolTip(), QString::fromUtf8("Первая запись"));
}
