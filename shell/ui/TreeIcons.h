#pragma once
// The five pictures of the document tree, drawn by the program itself: the open and the closed
// book of a folder, a document, an excluded document and a goods-code node.

#include <QPixmap>

struct TreeIcons {
    QPixmap bmpBookOpen;  // "BOOKOPEN"
    QPixmap bmpBookClose; // "BOOKCLOSE"
    QPixmap bmpDocs;      // "DOCS"
    QPixmap bmpExclDocs;  // "EXCLDOCS"
    QPixmap bmpKodTNVED;  // "KODTNVED"

    // Draws all five; 16 by 16 pixels, transparent background.
    static TreeIcons Create();

    // The picture of a row by its kind: folders (KordoTree::IsFolderKind) show the open or the
    // closed book, goods codes (KordoTree::IsGoodsCodeKind) the goods code, kind 2 the excluded
    // document, any other kind the document.
    const QPixmap& GetDrawBmp(int kind, bool expanded) const;
};
