/*
 * A dialog that asks the register of customs values for the entries matching a goods code, a
 * description and two countries, and shows the answer as HTML. A request cleans the four fields,
 * checks them, goes out through ptSiteFun and, if an answer comes back, adds the inputs to the
 * field histories and loads the answer into the viewer. Dictionary and history windows hand their
 * choice back through the shared record UGlVar::SprRec, which is read only after they report a
 * choice. Histories are loaded on construction and, like the font size, written when the dialog is
 * first finished through done().
 */
#include "tariff/ui/register/TfrmReestrTC.h"

#include "foundation/SysUtils.h"
#include "foundation/UGlVar.h"
#include "foundation/ptStrFun.h"
#include "foundation/ui/NamedControl.h"
#include "platform/html/HtmlViewer.h"
#include "platform/ui/Ui.h"
#include "tariff/register/ptSiteFun.h"
#include "tariff/ui/FormKeys.h"
#include "tariff/ui/dictionaries/TfrmSprCountry.h"
#include "tariff/ui/dictionaries/TfrmTNVED.h"
#include "tariff/ui/register/TfrmShowList.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString ViewerFontName = QStringLiteral("Times New Roman");
}

TfrmReestrTC::TfrmReestrTC(QWidget* parent) : TPlacedDialog(parent) {
    // This name is also the key under which showEvent reads the font size and done writes it, so
    // renaming the dialog loses the stored size.
    setObjectName(QStringLiteral("frmReestrTC"));
    setWindowTitle(
        QStringLiteral("Реестр таможенной стоимости (Данный реестр носит рекомендательный характер, "
                       "достоверность информации не гарантирована)"));
    resize(900, 600);

    auto* top = new QGridLayout;
    // Builds one row: caption, field, clear button, history button. field and history are
    // references to the members, so they must be assigned before the connections are made: the
    // history lambda copies the pointer as it stands at that moment.
    auto addField = [this, top](int row, const QString& label, const char* name, const char* buttonName,
                                QLineEdit*& field, QToolButton*& history) {
        field = named<QLineEdit>(this, name);
        auto* clear = new QToolButton(this);
        clear->setObjectName(QLatin1String(name) + QStringLiteral("Clear"));
        clear->setText(QStringLiteral("X"));
        clear->setToolTip(QStringLiteral("Очистить поле ввода"));
        connect(clear, &QToolButton::clicked, field, &QLineEdit::clear);
        history = named<QToolButton>(this, buttonName);
        history->setText(QStringLiteral("..."));
        history->setToolTip(QStringLiteral("Открыть сохранённое"));
        connect(history, &QToolButton::clicked, this, [this, field] { ShowHistory(field); });
        top->addWidget(new QLabel(label, this), row, 0);
        top->addWidget(field, row, 1);
        top->addWidget(clear, row, 2);
        top->addWidget(history, row, 3);
    };
    addField(0, QStringLiteral("Код ТНВЭД"), "edG33", "btnG33", edG33, btnG33);
    addField(1, QStringLiteral("Описание товара"), "edG31Name", "btnG31Name", edG31Name, btnG31Name);
    addField(2, QStringLiteral("Страна отправления"), "edG15a", "btnG15a", edG15a, btnG15a);
    addField(3, QStringLiteral("Страна происхождения"), "edG34", "btnG34", edG34, btnG34);

    btnShowReestrTC = named<QPushButton>(this, "btnShowReestrTC", QStringLiteral("Выбрать данные"));
    connect(btnShowReestrTC, &QPushButton::clicked, this, [this] { btnShowReestrTCClick(); });
    btnClose = named<QPushButton>(this, "btnClose", QStringLiteral("Закрыть"));
    connect(btnClose, &QPushButton::clicked, this, [this] { done(Rejected); });
    btnDop = named<QPushButton>(this, "btnDop", QStringLiteral("ДОП"));
    pmDop = named<QMenu>(this, "pmDop");
    miFontUp =
        pmDop->addAction(QStringLiteral("Увеличить шрифт (изменения будут видимы при следующем запросе)"),
                         this, [this] { ChangeFontSize(+1); });
    miFontUp->setObjectName(QStringLiteral("miFontUp"));
    miFontDown =
        pmDop->addAction(QStringLiteral("Уменьшить шрифт (изменения будут видимы при следующем запросе),"),
                         this, [this] { ChangeFontSize(-1); });
    miFontDown->setObjectName(QStringLiteral("miFontDown"));
    connect(btnDop, &QPushButton::clicked, this,
            [this] { pmDop->popup(btnDop->mapToGlobal(QPoint(0, btnDop->height()))); });
    // Push buttons in a QDialog are auto-default, so without this Enter in a field could press one
    // of them, such as the one that closes the dialog.
    for (QPushButton* b : {btnShowReestrTC, btnClose, btnDop})
        b->setAutoDefault(false);

    auto* side = new QVBoxLayout;
    side->addWidget(btnShowReestrTC);
    side->addWidget(btnClose);
    side->addWidget(btnDop);
    side->addWidget(new QLabel(QStringLiteral("[] - стоимость за товар"), this));
    side->addWidget(new QLabel(QStringLiteral("() - стоимость за грузовое место"), this));
    side->addStretch(1);
    auto* panel = new QHBoxLayout;
    panel->addLayout(top, 1);
    panel->addLayout(side);

    viReestrTC = named<platform::html::HtmlViewer>(this, "viReestrTC");
    // The answer comes from the network: its links stay inert and no image is asked for.
    viReestrTC->setImageRequestHandler([](const QString&) { return QByteArray(); });
    // Only links within the page, those beginning with "#", move the viewer; a click on another
    // href does nothing.
    connect(viReestrTC, &platform::html::HtmlViewer::hotSpotClicked, this, [this](const QString& href, bool) {
        if (href.startsWith(QLatin1Char('#')))
            viReestrTC->positionToAnchor(href);
    });

    StatusBar = named<QStatusBar>(this, "StatusBar");
    StatusBar->setSizeGripEnabled(false);
    // The publisher's text, its slips included. It wraps in a window narrower than its line.
    auto* status =
        named<QLabel>(StatusBar, "lbStatus",
                      QStringLiteral("Реестр таможенной стоиомости формируется на основе тех "
                                     "деклараций. которые вы отправили в реестр! При отправке ваших "
                                     "деклараций в реестр они обезличиваются!"));
    status->setWordWrap(true);
    StatusBar->addWidget(status, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel);
    layout->addWidget(viReestrTC, 1);
    layout->addWidget(StatusBar);

    // Under this policy a right click reaches the field as a ContextMenu event, which eventFilter
    // turns into the dictionary. edG31Name has no dictionary and keeps its ordinary edit menu.
    for (QLineEdit* field : {edG33, edG15a, edG34})
        field->setContextMenuPolicy(Qt::DefaultContextMenu);
    WatchKeysFirst(this);

    for (ReestrTC::THistory* h : {&slG33, &slG31Name, &slG15a, &slG34})
        h->Load();
}

TfrmReestrTC::~TfrmReestrTC() = default;

// The stored size is read again on each show event, so a size saved elsewhere under the same name
// replaces the one held here.
void TfrmReestrTC::showEvent(QShowEvent* e) {
    TPlacedDialog::showEvent(e);
    fontSize_ = ReestrTC::ReadDefFontSize(objectName());
    applyFont();
}

void TfrmReestrTC::applyFont() {
    viReestrTC->setDefaultFont(ViewerFontName, fontSize_);
    viReestrTC->reformat();
}

// Moves the size by one step whatever the magnitude of delta, and leaves it alone at either limit,
// so fontSize_ can't be stepped past MinFontSize or MaxFontSize.
void TfrmReestrTC::ChangeFontSize(int delta) {
    if ((delta > 0 && fontSize_ < ReestrTC::MaxFontSize) ||
        (delta < 0 && fontSize_ > ReestrTC::MinFontSize)) {
        fontSize_ += delta > 0 ? 1 : -1;
        applyFont();
    }
}

// edG33 has no test of its own: it and any field not named above get slG33, so a new field needs
// its own branch.
ReestrTC::THistory& TfrmReestrTC::historyOf(QLineEdit* field) {
    if (field == edG31Name)
        return slG31Name;
    if (field == edG15a)
        return slG15a;
    if (field == edG34)
        return slG34;
    return slG33;
}

// The list works on the field's own history by reference. Closing it without a choice leaves the
// field unchanged.
void TfrmReestrTC::ShowHistory(QLineEdit* field) {
    TfrmShowList list(historyOf(field), this);
    if (list.exec() == TfrmShowList::mrChosen)
        field->setText(UGlVar::SprRec.SelValue);
}

// The goods code and the country dictionaries fill different members of SprRec, so each branch
// reads its own. For edG31Name nothing opens.
void TfrmReestrTC::ShowDictionary(QLineEdit* field) {
    if (field == edG33) {
        TfrmTNVED dictionary(this);
        if (dictionary.exec() == TSprForm::mrChosen)
            field->setText(UGlVar::SprRec.KodTnved);
    } else if (field == edG15a || field == edG34) {
        TfrmSprCountry dictionary(this);
        if (dictionary.exec() == TSprForm::mrChosen)
            field->setText(UGlVar::SprRec.SelCountryKod);
    }
}

// The cleaned texts are written back to the fields first, so the check, the request and the
// histories all use exactly what the user sees. The wait cursor lasts until the function returns,
// on the early exits too.
void TfrmReestrTC::btnShowReestrTCClick() {
    const platform::ui::WaitCursorScope wait;
    edG33->setText(ptStrFun::LeaveOnlyDigitsInString(edG33->text()));
    edG31Name->setText(SysUtils::Trim(edG31Name->text()));
    edG15a->setText(ptStrFun::LeaveOnlyDigitsInString(edG15a->text()));
    edG34->setText(ptStrFun::LeaveOnlyDigitsInString(edG34->text()));
    const QString G33 = edG33->text(), G31Name = edG31Name->text(), G15a = edG15a->text(),
                  G34 = edG34->text();
    // Inputs that fail the check end here, before any request is sent and with the histories
    // untouched.
    if (!ptSiteFun::CheckZaprosParams(G33, G31Name, G15a, G34))
        return;
    const ptSiteFun::TInstallation in = ptSiteFun::InstallationValues();
    const std::optional<QString> answer =
        ptSiteFun::SelectDataFromReestrTC(in.In1, in.In2, in.In3, in.In4, G33, G31Name, G15a, G34);
    if (!answer)
        return; // reported; the viewer and the histories stay as they were
    // Inputs are remembered only once a request has been answered.
    slG33.Add(G33);
    slG31Name.Add(G31Name);
    slG15a.Add(G15a);
    slG34.Add(G34);
    viReestrTC->loadFromString(*answer);
}

// Runs one request by goods code alone in a temporary dialog and saves a picture of the whole
// window as PNG. The result is true only if the viewer received a non-empty document and the file
// was written. A negative answerY leaves the scroll position as it is.
bool TfrmReestrTC::SaveAnswerPicture(QWidget* parent, const QString& G33, const QString& fileName,
                                     int answerY) {
    TfrmReestrTC frm(parent);
    // Shown without exec(), so control returns at once; showing also triggers showEvent, which
    // sets the stored font size before the answer is loaded.
    frm.show();
    frm.edG33->setText(G33);
    frm.btnShowReestrTCClick();
    const bool answered = !frm.viReestrTC->documentSource().isEmpty();
    // A long answer is pictured once it has loaded.
    frm.viReestrTC->waitForLoaded(60000);
    if (answerY >= 0)
        frm.viReestrTC->setVerticalPosition(answerY);
    // Lets pending layout and paint events run, so that the grab shows the loaded answer at its
    // scrolled position.
    QApplication::processEvents();
    const bool saved = answered && frm.grab().save(fileName, "PNG");
    // The destructor saves nothing, so the histories and font size are stored by this call.
    frm.done(Rejected);
    return saved;
}

// The Close button, Escape and SaveAnswerPicture all end here. saved_ makes the first call do the
// writing; a repeated call only passes the result on to the base class.
void TfrmReestrTC::done(int r) {
    if (!saved_) {
        saved_ = true;
        for (ReestrTC::THistory* h : {&slG33, &slG31Name, &slG15a, &slG34})
            h->Save();
        ReestrTC::WriteDefFontSize(objectName(), fontSize_);
    }
    TPlacedDialog::done(r);
}

// Returning true stops the event: F2 and the right click open the dictionary instead of reaching
// the field, and Escape finishes the dialog through done(), so its state is stored. Other events
// go to the base class. watched may be any object, hence the null check after the cast.
bool TfrmReestrTC::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    const bool dictionaryField = field && (field == edG33 || field == edG15a || field == edG34);
    if (dictionaryField && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        ShowDictionary(field);
        return true;
    }
    if (dictionaryField && event->type() == QEvent::ContextMenu) {
        field->setFocus(Qt::MouseFocusReason);
        ShowDictionary(field);
        return true;
    }
    if (FormKeyOf(event) == TFormKey::Escape) {
        done(Rejected);
        return true;
    }
    return TPlacedDialog::eventFilter(watched, event);
}
