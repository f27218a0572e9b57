/*
 * Shows memory figures in a grid that is filled once on construction and again on each press of
 * the refresh button, both through ReadFigures. Showing the window does not read the figures
 * again; it only places the window, and only the first time.
 */
#include "authoring/ui/TfrmHeapSt.h"

#include "authoring/MemoryFigures.h"
#include "foundation/ui/NamedControl.h"
#include "foundation/ui/ptAppFunForms.h"

#include <QGuiApplication>
#include <QScreen>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmHeapSt::TfrmHeapSt(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmHeapSt"));
    setWindowTitle(QStringLiteral("Состояние памяти"));
    auto* layout = new QVBoxLayout(this);
    StringGrid1 = named<QTableWidget>(this, "StringGrid1", MemoryFigures::RowCount, 2);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setColumnWidth(0, 310);
    StringGrid1->setColumnWidth(1, 110);
    layout->addWidget(StringGrid1, 1);
    auto* buttons = new QHBoxLayout;
    btnRefresh = named<QPushButton>(this, "btnRefresh", QStringLiteral("Обновить"));
    btnClose = named<QPushButton>(this, "btnClose", QStringLiteral("Закрыть"));
    buttons->addStretch();
    buttons->addWidget(btnRefresh);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmHeapSt::ReadFigures);
    // Hiding keeps the object, its figures and its position for the next show.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
    resize(460, 360);
    ReadFigures();
}

void TfrmHeapSt::ReadFigures() {
    const auto figures = MemoryFigures::Figures(MemoryFigures::ReadSources());
    // Labels and figures are matched by index alone, so both must hold at least RowCount entries
    // in the same order.
    const QStringList& labels = MemoryFigures::RowLabels();
    for (int row = 0; row < MemoryFigures::RowCount; ++row) {
        // setItem takes ownership and deletes the item that was in the cell, so repeated refreshes
        // do not pile up items.
        StringGrid1->setItem(row, 0, new QTableWidgetItem(labels.at(row)));
        auto* figure = new QTableWidgetItem(MemoryFigures::FormatKiB(figures[static_cast<size_t>(row)]));
        figure->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StringGrid1->setItem(row, 1, figure);
    }
}

void TfrmHeapSt::showEvent(QShowEvent* e) {
    // Later shows skip the placement, so a window the user has moved stays where it was left.
    if (!placed_) {
        placed_ = true;
        // Uses the top-level window of the owner, so the figures appear on the screen that holds
        // the main window.
        const QWidget* owner = parentWidget() ? parentWidget()->window() : this;
        const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            // In the corner; the placement rule makes room for the window's frame.
            const QRect area = screen->availableGeometry();
            // The values are left, top, height, width, in that order. For a free area of 1920 by
            // 1040 at 0,0 and a window of 460 by 360, left is 1920 - 460 = 1460 and top is 1040 -
            // 360 = 680. Left plus width is used because QRect::right() is one pixel less.
            ptAppFun::PlaceFormOnScreen(this,
                                        {area.left() + area.width() - width(),
                                         area.top() + area.height() - height(), height(), width()},
                                        true);
        }
    }
    QWidget::showEvent(e);
}
