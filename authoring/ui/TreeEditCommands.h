#pragma once
// The tree tools' commands on the main window's holder list: the methods the main window has
// always had for them (DeleteNode, AddNode, EditNode, CopyNode, PasteNode, PasteNodeAsChild),
// thin over HolderEdit, and the commands of the editing panel and the menu "Отладка" that use
// them.
//
// After every insert, edit, delete or move, and on refresh, the index lists, the section bounds and the
// visible rows are rebuilt, so that no painted row points past the list.

#include "authoring/HolderEdit.h"
#include "foundation/ui/MainWindowHooks.h"

#include <functional>
#include <memory>

class TreeEditCommands {
public:
    explicit TreeEditCommands(std::shared_ptr<const MainWindowServices> services);

    // ---- The main window's methods
    int DeleteNode(int HolderNo, int Level);
    int AddNode(int HolderNo, int Level, int Kind, const QString& FileName, const QString& KodTNVED,
                const QString& KodDEI, int NodeID, const QString& NodeText);
    bool EditNode(int HolderNo, int Level, int Kind, const QString& FileName, const QString& KodTNVED,
                  const QString& KodDEI, int NodeID, const QString& Text);
    int CopyNode(int HolderNo, int Level, bool aCopy);
    int PasteNodeAsChild(int HolderNo);
    int PasteNode(int HolderNo);

    // ---- Commands of the editing panel
    void btnAddNodeClick();      // "Добавить узел"
    void btnAddChildNodeClick(); // "Добавить дочерний узел"
    void btnDelNodeClick();      // "Удалить текущий узел"
    void SpeedButton12Click();   // "Редактировать узел"
    void SpeedButton9Click();    // "Скопировать узел"
    void SpeedButton11Click();   // "Вырезать узел"
    void SpeedButton10Click();   // "Вставить узел, как дочерний"
    void SpeedButton16Click();   // "Вставить узел за текущим узлом"
    void SpeedButton5Click();    // "Документ вверх"
    void SpeedButton6Click();    // "Документ вниз"
    void SpeedButton13Click();   // save "Kordo.slf" with a time-stamped backup
    void btnLoadSlHolderFromFileClick();
    void SpeedButton14Click(); // refresh the visible tree

    // ---- The node dialog's list buttons, and the menu "Отладка"
    void SaveWithoutBackup();             // "Kordo.slf" of the program folder
    void SaveSlHolderToCurrentFolder();   // "Сохранить список SlHolder в файле"
    void LoadSlHolderFromCurrentFolder(); // "Загрузить список из файла"

private:
    const MainWindowTree& tree() const { return services_->tree; }
    TStringList& holder() const { return *services_->tree.SlHolder; }
    HolderEdit::CopyBuffer buffer() const;
    // Opens the node dialog in the mode; true when the user confirmed.
    bool runNodeDialog(UGlVar::TBuildMode mode);
    // Add, add child or edit through the node dialog, for the selected line.
    void nodeDialogCommand(UGlVar::TBuildMode mode);
    // Rebuilds after lines were inserted at `at` (count > 0) or deleted from it (count < 0).
    void linesChanged(int at, int count);
    // Rebuilds everything and shows holder line goTo (none: no selection is left). With newIndex,
    // which maps a line's old holder index to its new one, the rows open before stay open and the
    // tree stays in place; without, the tree shows its top level opened to goTo.
    void rebuildAndShow(int goTo, const std::function<int(int)>& newIndex = {});
    // The commands of the main window that act on the current node (open, close) take the shown
    // row of the line, as a click on it would.
    void takeShownRowAsCurrent(int holderNo);
    int paste(int HolderNo, bool asChild);
    // Moves the selected node with its subtree past its sibling above or below and shows it in
    // its new place; at the first or last sibling the status line says why nothing moved.
    void moveSelected(bool up);
    void showStatus(const QString& text) const;
    void loadInto(const QString& path);
    void saveTo(const QString& path);

    std::shared_ptr<const MainWindowServices> services_;
};
