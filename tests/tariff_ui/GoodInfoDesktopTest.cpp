// The goods card on a 1024 x 768 screen: a card closed at the right of a wider screen comes back
// wholly on this one, also once the code list opens; a spreadsheet's conversion for the code list
// runs while the card's events go on, under a progress window whose "Отменить" stops it.

#include "tests/tariff_ui/GoodInfoCardFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace {

class GoodInfoDesktop : public GoodInfoCard {
protected:
    TfrmGoodInfo* openShownCard(const QString& code) {
        TfrmGoodInfo* card = openCard(code);
        QApplication::processEvents();
        return card;
    }
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

} // namespace

TEST_F(GoodInfoDesktop, ACardClosedAtTheRightOfAWiderScreenStaysOnThisOne) {
    ASSERT_EQ(area(), QRect(0, 0, 1024, 768)) << "the test runs on its own 1024 x 768 screen";
    KordoTest::writeFile(file("Forms.ini"), "[frmGoodInfo]\r\nLeft=700\r\nTop=300\r\n");
    TfrmGoodInfo* card = openShownCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isVisible());
    EXPECT_TRUE(area().contains(card->frameGeometry()))
        << card->frameGeometry().x() << "," << card->frameGeometry().y() << " "
        << card->frameGeometry().width();
    // Only as far to the left as the card's width needs.
    EXPECT_EQ(card->frameGeometry().right(), area().right());

    auto* codies = card->findChild<QPushButton*>(QStringLiteral("btnCodies"));
    ASSERT_NE(codies, nullptr);
    const int narrow = card->width();
    codies->click();
    QApplication::processEvents();
    ASSERT_GT(card->width(), narrow);
    EXPECT_TRUE(area().contains(card->frameGeometry())) << card->frameGeometry().x() << " " << card->width();
    auto* list = card->findChild<QGroupBox*>(QStringLiteral("grbxCodies"));
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_TRUE(area().contains(QRect(list->mapToGlobal(QPoint(0, 0)), list->size())));

    // Closed and opened again, it keeps that place.
    const QRect placed = card->geometry();
    card->close();
    card = openShownCard(QStringLiteral("0101210000"));
    EXPECT_EQ(card->geometry(), placed);
}

TEST_F(GoodInfoDesktop, TheConversionOfASpreadsheetRunsUnderAProgressWindowThatStopsIt) {
    // A converter that does not finish on its own, with a helper process of its own. The helper's
    // number is there whole once its file is: on a busy machine the stop may come between the two.
    const QString pidFile = file("helper.pid");
    const QString converter = file("slow-soffice");
    KordoTest::writeFile(converter,
                         QStringLiteral("#!/bin/sh\nsleep 120 & echo $! > '%1.new'; mv '%1.new' '%1'; wait\n")
                             .arg(pidFile)
                             .toUtf8());
    ASSERT_TRUE(QFile::setPermissions(converter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString sheet = file("codes.xlsx");
    KordoTest::writeFile(sheet, "not read by the fake converter");
    platform::office::setSofficeProgram(converter);
    TfrmGoodInfo* card = openShownCard(QStringLiteral("0101210000"));
    ASSERT_NE(card, nullptr);
    card->PickSpreadsheetFile = [sheet] { return sheet; };

    // While the converter runs, the card's events go on and the progress window is up; its
    // "Отменить" stops the converter.
    bool progressShown = false;
    QTimer whileConverting;
    QObject::connect(&whileConverting, &QTimer::timeout, [&] {
        if (!QFile::exists(pidFile))
            return;
        auto* progress = card->findChild<QProgressDialog*>();
        if (!progress || !progress->isVisible())
            return;
        progressShown = true;
        EXPECT_EQ(progress->labelText(), QStringLiteral("Чтение кодов из таблицы..."));
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Отменить"));
        cancel->click();
    });
    whileConverting.start(50);
    ui.clear();
    QElapsedTimer took;
    took.start();
    card->findChild<QPushButton*>(QStringLiteral("btnFromExcel"))->click();
    whileConverting.stop();
    EXPECT_TRUE(progressShown);
    EXPECT_LT(took.elapsed(), 60000); // stopped, long before the converter would end
    EXPECT_TRUE(card->findChild<QPlainTextEdit*>(QStringLiteral("mmCodes"))->toPlainText().isEmpty());
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join("|").toStdString();
    // The converter's helper ended with it.
    const pid_t helper = QString::fromUtf8(KordoTest::readFile(pidFile)).trimmed().toInt();
    ASSERT_GT(helper, 0);
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        const QByteArray stat = KordoTest::readFile(QStringLiteral("/proc/%1/stat").arg(helper));
        gone = stat.isEmpty() || stat.split(' ').value(2) == "Z";
        if (!gone)
            QThread::msleep(20);
    }
    EXPECT_TRUE(gone);
}
