// What a node kind decides, over every named kind and a few unnamed ones: the click type, the
// icon, and whether the goods card's and the extra unit's buttons are enabled when it is selected.

#include "foundation/KordoType.h"
#include "foundation/UGlVar.h"
#include "shell/KordoTree.h"
#include "shell/ui/TfrmKordo.h"
#include "shell/ui/TreeIcons.h"
#include "tests/shell_ui/TreeWindowTest.h"

#include <gtest/gtest.h>

#include <QAction>

namespace {

using namespace KordoType;

// Names the expected picture instead of holding a pixmap. Book stands for two pixmaps, and the
// test picks the open or the closed one by the expanded flag.
enum class Icon { Book, Docs, ExclDocs, KodTNVED };

struct KindCase {
    int Kind;
    TNodeClickType Click;
    Icon Picture;
    bool GoodsCard; // btnGoodInfo enabled
    bool ExtraUnit; // btnEdIzm enabled
};

// The loop visits these rows alone, so a new kind goes unchecked until it has a row here. Plain
// numbers such as 0 and 13 stand for kinds without a name: they must fall back to StrNode, the
// documents' icon and both buttons disabled.
const KindCase Cases[] = {
    {nkFolder, Expanding, Icon::Book, false, false},
    {nkExcludedDoc, DocShow, Icon::ExclDocs, false, false},
    {nkDoc, DocShow, Icon::Docs, false, false},
    {nkCodeGroup, Expanding, Icon::Book, false, false},
    {nkFolder5, Expanding, Icon::Book, false, false},
    {nkFolder6, Expanding, Icon::Book, false, false},
    {nkFolder7, Expanding, Icon::Book, false, false},
    {nkFolder8, Expanding, Icon::Book, false, false},
    {nkGoodsCode, DocShow, Icon::KodTNVED, true, false},
    {nkGoodsItem, DocShow, Icon::KodTNVED, true, true},
    {nkPlainNode, StrNode, Icon::Docs, false, false},
    {nkFolder12, Expanding, Icon::Book, false, false},
    {nkMyFolder, Expanding, Icon::Book, false, false},
    {nkMyDoc, DocShow, Icon::Docs, false, false},
    {nkReestrTC, nctShowReestrTC, Icon::Docs, false, false},
    {nkMyNode94, StrNode, Icon::Docs, false, false},
    {nkMyNode99, StrNode, Icon::Docs, false, false},
    {0, StrNode, Icon::Docs, false, false},
    {13, StrNode, Icon::Docs, false, false},
    {90, StrNode, Icon::Docs, false, false},
    {100, StrNode, Icon::Docs, false, false},
};

class NodeKinds : public KordoTest::TreeWindowTest {};

} // namespace

TEST_F(NodeKinds, EachKindDecidesClickIconAndButtons) {
    start();
    ASSERT_TRUE(frm->Started());
    const TreeIcons icons = TreeIcons::Create();
    auto* goodsCard = frm->findChild<QAction*>(QStringLiteral("btnGoodInfo"));
    auto* extraUnit = frm->findChild<QAction*>(QStringLiteral("btnEdIzm"));
    // Checked before the loop, which dereferences both pointers.
    ASSERT_TRUE(goodsCard && extraUnit);
    for (const KindCase& c : Cases) {
        SCOPED_TRACE(c.Kind);
        EXPECT_EQ(KordoTree::GetNodeClickType(c.Kind), c.Click);
        // The folder test and the click type must agree: true for the rows that expand, false for
        // the others.
        EXPECT_EQ(KordoTree::IsFolderKind(c.Kind), c.Click == Expanding);
        for (bool expanded : {false, true}) {
            // Kept as references, because the check below compares addresses: the very member of
            // icons must come back, not an equal picture.
            const QPixmap& shown = icons.GetDrawBmp(c.Kind, expanded);
            const QPixmap& expected = c.Picture == Icon::Book
                                          ? (expanded ? icons.bmpBookOpen : icons.bmpBookClose)
                                      : c.Picture == Icon::ExclDocs ? icons.bmpExclDocs
                                      : c.Picture == Icon::KodTNVED ? icons.bmpKodTNVED
                                                                    : icons.bmpDocs;
            EXPECT_EQ(&shown, &expected) << expanded;
        }
        // The kind is written straight into the shared tree record, so even kinds with no node in
        // the data can be tried. Nothing is clicked, so ActTreeUpdate must be called by hand to
        // bring the buttons in line with it.
        UGlVar::TreeRec.SelNodeKind = c.Kind;
        frm->ActTreeUpdate();
        EXPECT_EQ(goodsCard->isEnabled(), c.GoodsCard);
        EXPECT_EQ(extraUnit->isEnabled(), c.ExtraUnit);
    }
}
