/*
 * Takes the sheets of a page as pictures from one PrintJob, shows them in a scrolling view and
 * prints the page through a second PrintJob. makeSheets empties the view and starts the first job;
 * each sheetMade signal appends a picture, and painting asks for an image of a sheet only when
 * that sheet is in the part repainted. Images are made on a pool of one thread and come back
 * through the application's event loop, with a generation number to tell which are still wanted.
 * Both jobs end in jobEnded, and showState derives texts and enabled actions from the job running.
 * Both jobs take their page layout from printer_, so a change of it must be followed by
 * makeSheets.
 */
#include "platform/html/PrintPreview.h"

#include "platform/html/DocumentThreads.h"
#include "platform/html/SheetLayout.h"
#include "platform/threads/HandOver.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolBar>
#include <QVBoxLayout>

#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <map>
#include <set>

namespace platform::html {

namespace {

// The text is the lookup key, so it must be spelt as Qt spells it: translate() gives back an
// unknown text as it stands.
QString qtText(const char* text) {
    return QCoreApplication::translate("QPrintPreviewDialog", text); // Qt's own translation
}

QAction* addQtAction(QToolBar* bar, const char* text, const char* icon) {
    QAction* action = bar->addAction(qtText(text));
    // Qt's own pictures (a theme's would be looked for on the window's thread, across its folders).
    const QString prefix = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/");
    // The icon is named by the stem of its files: "zoom-in" takes zoom-in-24.png and
    // zoom-in-32.png, and QIcon picks by the size asked for.
    QIcon shown;
    shown.addFile(prefix + QString::fromLatin1(icon) + QStringLiteral("-24.png"), QSize(24, 24));
    shown.addFile(prefix + QString::fromLatin1(icon) + QStringLiteral("-32.png"), QSize(32, 32));
    action->setIcon(shown);
    return action;
}

} // namespace

// A scroll bar that is repainted only when what it shows changes: its slider, or whether it stands
// at an end. A sheet more below the view changes the bar's range and nothing it shows once the
// slider is at its least length, yet a bar repaints at every change of range; and the style paints
// a bar as tall as the view with fills that Qt's raster engine hands to the application's thread
// pool and waits for (some ten threads woken a paint, each of which may hold the window's thread a
// tenth of a second on a busy machine), once a sheet.
class RepaintedWhenChanged : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    // The slider has taken its new range or value by the time this is called, so look() sees the
    // new state. The base call does no more than ask for the repaint, which is why it can be left
    // out. A change of orientation goes through in any case.
    void sliderChange(SliderChange change) override {
        const Look now = look();
        if (change != SliderOrientationChange && now == shown_)
            return;
        shown_ = now;
        QScrollBar::sliderChange(change);
    }
    // A resize or a change of style repaints the bar without a call of sliderChange, so what is
    // shown is noted here too; otherwise the next comparison would be with an old look.
    void paintEvent(QPaintEvent* event) override {
        shown_ = look();
        QScrollBar::paintEvent(event);
    }

private:
    // Whatever makes the bar look different must be a field here, or a change of it would not be
    // repainted.
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum()};
    }

    Look shown_; // painted, or to be painted
};

// The sheets one below the other, each a white sheet of paper with its picture. A picture is
// drawn into an image at the view's scale on a thread of the view's own (replaying a dense sheet's
// text lays it out again: a tenth of a second and more), and the image shown once made; the
// images of the last sheets shown are kept.
class SheetsView : public QAbstractScrollArea {
public:
    // None means that zoom_ was set by zoomBy and a resize leaves it alone; the other two have
    // placeSheets work it out from the viewport.
    enum class Fit { Width, Page, None };
    // Pixels of the view, not scaled with the sheets. The gap also has to hold the shadow, which
    // sticks out 3 pixels to the right of a sheet and below it.
    static constexpr int kGap = 12;
    static constexpr int kKeptImages = 12;

    explicit SheetsView(QWidget* parent) : QAbstractScrollArea(parent) {
        // The area takes ownership of the bar and deletes the one it had, so this comes before
        // anything is set on the vertical bar or connected to it.
        setVerticalScrollBar(new RepaintedWhenChanged(Qt::Vertical, this));
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
        verticalScrollBar()->setSingleStep(20);
        horizontalScrollBar()->setSingleStep(20);
        // With one thread the sheets are drawn one after another, and the destructor has at most
        // one drawing to wait for.
        drawing_.setMaxThreadCount(1);
    }
    // The flag is raised first, so that a drawing the pool has taken but not begun returns at
    // once; then the queue is emptied and the one under way waited for.
    ~SheetsView() override {
        *gone_ = true;
        drawing_.clear();
        drawing_.waitForDone(); // a sheet at most, drawn by now
        freeSheets();
    }

    // Starts over for another paper: the sheets and images go, and the view returns to the top.
    // Page rectangles come in points, 72 to the inch, and are turned into units of kSheetDpi.
    // Drawings still queued keep their own copy of their picture, and their images are refused by
    // the generation that dropImages has raised.
    void setPage(const QPageLayout& page) {
        const QRectF full = page.fullRect(QPageLayout::Point);
        const QRectF body = page.paintRect(QPageLayout::Point);
        sheet_ = QSizeF(full.width(), full.height()) * (kSheetDpi / 72);
        body_ = body.topLeft() * (kSheetDpi / 72);
        freeSheets();
        dropImages();
        placeSheets();
        verticalScrollBar()->setValue(0);
    }
    // A sheet more, at the end: the view is repainted only where the sheet shows.
    void add(const QPicture& picture) {
        sheets_.push_back(picture);
        if (sheet_.isEmpty())
            return;
        setRanges();
        // The new sheet's top in the viewport: with a step of 1012 the third sheet starts at 12 +
        // 2 * 1012 = 2036, less the scroll value. The extra kGap of height takes in the shadow
        // below the paper.
        const QRect added(0, int(kGap + (count() - 1) * sheetStep()) - verticalScrollBar()->value(),
                          viewport()->width(), paperSize().height() + kGap);
        if (added.intersects(viewport()->rect()))
            viewport()->update(added);
    }
    int count() const { return int(sheets_.size()); }
    void setFit(Fit fit) {
        fit_ = fit;
        placeSheets();
        showSheet(current_);
    }
    // The current sheet is read before the scale changes, since currentSheet() divides the scroll
    // value by a step that depends on zoom_.
    void zoomBy(double factor) {
        const int current = currentSheet();
        fit_ = Fit::None;
        zoom_ = std::clamp(zoom_ * factor, 0.1, 8.0);
        placeSheets();
        showSheet(current);
    }
    // The sheet that lies a third of the way down the view, so a sheet counts as current before
    // its top reaches the view's. With a step of 900, a view 600 high and a scroll value of 1600
    // it is (1600 + 200) / 900 = 2, though sheet 2 starts only at 1800. Gives 0 when there are no
    // sheets or no paper yet.
    int currentSheet() const {
        const double step = sheetStep();
        return step > 0 ? std::clamp(int((verticalScrollBar()->value() + viewport()->height() / 3) / step), 0,
                                     std::max(0, count() - 1))
                        : 0;
    }
    // Any index may be passed: it is clamped to the sheets there are, and to 0 when there are
    // none. The scroll bar clamps the value in turn, so the last sheet may not reach the top of
    // the view.
    void showSheet(int index) {
        current_ = std::clamp(index, 0, std::max(0, count() - 1));
        verticalScrollBar()->setValue(int(current_ * sheetStep()));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(viewport());
        const double step = sheetStep();
        if (step <= 0)
            return;
        const int top = verticalScrollBar()->value() + event->rect().top();
        const int bottom = verticalScrollBar()->value() + event->rect().bottom();
        // Only sheets touching the rectangle to repaint are visited, which keeps a long document
        // from having all its sheets drawn. The gap above the first sheet gives a negative
        // quotient, hence the max; without sheets last is -1 and the loop does not run.
        const int first = std::max(0, int((top - kGap) / step));
        const int last = std::min(count() - 1, int(bottom / step));
        for (int i = first; i <= last; ++i) {
            const QRect paper(int(left()) - horizontalScrollBar()->value(),
                              int(kGap + i * step) - verticalScrollBar()->value(), paperSize().width(),
                              paperSize().height());
            // Painted before the paper, which covers all but the 3 pixels at its right and bottom.
            painter.fillRect(paper.translated(3, 3), palette().color(QPalette::Shadow));
            // zoomBy changes the scale without dropping the images, so one of another size may
            // still be kept; it is not shown.
            if (const auto image = images_.find(i);
                image != images_.end() && image->second.size() == paper.size())
                painter.drawImage(paper.topLeft(), image->second);
            else {
                // Blank paper stands in until the image is made; drawnAt then repaints the view.
                painter.fillRect(paper, Qt::white);
                draw(i);
            }
        }
    }
    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        // Read before placeSheets, which may change the scale and so the step the sheet is
        // reckoned with.
        const int current = currentSheet();
        placeSheets();
        if (fit_ != Fit::None)
            showSheet(current);
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }

private:
    // The sheets, freed off the window's thread: thousands of dense sheets take a second and more.
    void freeSheets() {
        // The sheets are moved out as the lambda is made, not when it runs, so the view can take
        // new ones at once. The clear() after it makes sure that the vector moved from is empty.
        FreeLater(
            [sheets = std::make_shared<std::vector<QPicture>>(std::move(sheets_))] { sheets->clear(); });
        sheets_.clear();
    }
    // At least one pixel each way, so that an image of this size can be made. Images are matched
    // against this size, so both sides must get it from here.
    QSize paperSize() const {
        return QSize(std::max(1, int(sheet_.width() * zoom_)), std::max(1, int(sheet_.height() * zoom_)));
    }
    // Centres the paper in the view; a sheet too wide for that starts at kGap and is reached by
    // the horizontal bar.
    double left() const { return std::max(double(kGap), (viewport()->width() - sheet_.width() * zoom_) / 2); }

    // Has sheet index drawn at the view's scale, unless it is being drawn.
    void draw(int index) {
        // Every repaint of a sheet without its image comes here, so a sheet already asked for is
        // not queued again.
        if (!drawn_.insert(index).second)
            return;
        const QSize size = paperSize();
        const double zoom = zoom_;
        // The drawing works on copies alone, as the view may change its scale or sheets meanwhile.
        // The picture's copy shares its data with the original, so it costs little and outlasts
        // freeSheets.
        drawing_.start(HandedOver([gone = gone_, view = QPointer<QWidget>(this), index, size, zoom,
                                   body = body_, picture = sheets_[size_t(index)], generation = generation_] {
            if (*gone)
                return;
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                // The painter lives in a block of its own because it must be done with the image
                // before the image is moved away below.
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setRenderHint(QPainter::TextAntialiasing);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                // Scaled first, so the move to the body is in units of the sheet: at zoom 0.5 a
                // body at (96, 96) puts the picture's origin at pixel (48, 48).
                painter.scale(zoom, zoom);
                painter.translate(body);
                painter.drawPicture(0, 0, picture);
            }
            // Posted to the application object, which outlives the view. The view's pointer is
            // looked at only there, on the thread that destroys widgets, and is null once the view
            // is gone.
            QMetaObject::invokeMethod(QCoreApplication::instance(),
                                      HandedOver([view, index, image = std::move(image), generation] {
                                          if (auto* sheets = static_cast<SheetsView*>(view.data()))
                                              sheets->drawnAt(index, image, generation);
                                      }),
                                      Qt::QueuedConnection);
        }));
    }
    void drawnAt(int index, const QImage& image, int generation) {
        // An image of an earlier scale or set of sheets. It leaves drawn_ alone: dropImages has
        // emptied that, and the same index may have been asked for again since.
        if (generation != generation_)
            return;
        drawn_.erase(index);
        if (image.size() != paperSize())
            return;
        images_[index] = image;
        order_.push_back(index);
        // A sheet drawn again, after a zoom for instance, stands in order_ twice. The image goes
        // only with its last entry: for 3, 4, 3 the first 3 is taken off and the image kept, as
        // the later 3 stands for it.
        while (order_.size() > kKeptImages) {
            if (std::count(order_.begin(), order_.end(), order_.front()) == 1)
                images_.erase(order_.front());
            order_.pop_front();
        }
        viewport()->update();
    }
    // drawn_ is emptied too, so that sheets can be asked for at the new scale while old drawings
    // are still under way; raising the generation is what makes those harmless.
    void dropImages() {
        ++generation_;
        images_.clear();
        order_.clear();
        drawn_.clear();
    }
    // Works out the scale for the fit chosen, then the scroll ranges, which depend on it. For a
    // sheet of 800 by 1000 in a view of 724 by 624, fitting the width gives 700 / 800 = 0.875 and
    // fitting the page the lesser of that and 600 / 1000, so 0.6. Does nothing until setPage has
    // given a paper.
    void placeSheets() {
        if (sheet_.isEmpty())
            return;
        const double before = zoom_;
        const double widthZoom = (viewport()->width() - 2.0 * kGap) / sheet_.width();
        if (fit_ == Fit::Width)
            zoom_ = widthZoom;
        else if (fit_ == Fit::Page)
            zoom_ = std::min(widthZoom, (viewport()->height() - 2.0 * kGap) / sheet_.height());
        // A view smaller than its two gaps would give a scale of zero or less.
        zoom_ = std::max(zoom_, 0.05);
        if (zoom_ != before)
            dropImages();
        setRanges();
        viewport()->update();
    }
    double sheetStep() const { return sheet_.height() * zoom_ + kGap; } // from a sheet's top to the next's
    void setRanges() {
        // Each step holds a sheet and the gap below it, and one more gap stands on top: three
        // sheets 1000 high take 12 + 3 * 1012 = 3048, so a view 700 high scrolls to 2348. Before
        // the first sheet comes, room is kept for one.
        const int height = int(std::ceil(kGap + std::max(1, count()) * sheetStep()));
        verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
        verticalScrollBar()->setPageStep(viewport()->height());
        const int width = int(std::ceil(sheet_.width() * zoom_ + 2 * kGap));
        horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
        horizontalScrollBar()->setPageStep(viewport()->width());
    }

    QSizeF sheet_; // the paper, at kSheetDpi
    QPointF body_; // where its body starts
    std::vector<QPicture> sheets_;
    Fit fit_ = Fit::Width;
    double zoom_ = 1;
    int current_ = 0;
    QThreadPool drawing_;
    // Held together with the drawings, which can read it without touching the view.
    std::shared_ptr<std::atomic_bool> gone_ = std::make_shared<std::atomic_bool>(false);
    int generation_ = 0; // of the scale and the sheets the images are of
    std::map<int, QImage> images_;
    std::deque<int> order_; // the images in the order made
    std::set<int> drawn_;   // being drawn
};

PrintPreview::PrintPreview(DocumentBuild build, DocumentRequest request, std::shared_ptr<QPrinter> printer,
                           QWidget* parent)
    : QDialog(parent), build_(std::move(build)), request_(std::move(request)), printer_(std::move(printer)),
      view_(new SheetsView(this)), bar_(new QToolBar(this)), sheetNumber_(new QLabel(this)),
      state_(new QLabel(this)), progress_(new QProgressBar(this)),
      stop_(new QPushButton(QStringLiteral("Остановить"), this)) {
    setWindowTitle(qtText("Print Preview"));
    QAction* fitWidth = addQtAction(bar_, "Fit width", "zoom-fit-width");
    QAction* fitPage = addQtAction(bar_, "Fit page", "zoom-fit-page");
    auto* fits = new QActionGroup(this);
    for (QAction* fit : {fitWidth, fitPage}) {
        fit->setCheckable(true);
        fits->addAction(fit);
    }
    // The same as the view's initial fit_; checking an action emits no triggered signal, so setFit
    // is not called.
    fitWidth->setChecked(true);
    connect(fitWidth, &QAction::triggered, this, [this] { view_->setFit(SheetsView::Fit::Width); });
    connect(fitPage, &QAction::triggered, this, [this] { view_->setFit(SheetsView::Fit::Page); });
    bar_->addSeparator();
    // A zoom by hand is neither fit, so the button still checked is released.
    const auto unfit = [fits] {
        if (QAction* checked = fits->checkedAction())
            checked->setChecked(false);
    };
    connect(addQtAction(bar_, "Zoom out", "zoom-out"), &QAction::triggered, this, [this, unfit] {
        unfit();
        view_->zoomBy(1 / 1.25);
    });
    connect(addQtAction(bar_, "Zoom in", "zoom-in"), &QAction::triggered, this, [this, unfit] {
        unfit();
        view_->zoomBy(1.25);
    });
    // Lets the group stand with neither action checked, as it does after a zoom.
    fits->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    bar_->addSeparator();
    portrait_ = addQtAction(bar_, "Portrait", "layout-portrait");
    landscape_ = addQtAction(bar_, "Landscape", "layout-landscape");
    auto* orientations = new QActionGroup(this);
    for (QAction* orientation : {portrait_, landscape_}) {
        orientation->setCheckable(true);
        orientations->addAction(orientation);
    }
    (printer_->pageLayout().orientation() == QPageLayout::Landscape ? landscape_ : portrait_)
        ->setChecked(true);
    connect(portrait_, &QAction::triggered, this, [this] { setOrientation(false); });
    connect(landscape_, &QAction::triggered, this, [this] { setOrientation(true); });
    bar_->addSeparator();
    // The four actions here pass an index unchecked, one before the first or past the last
    // included; showSheet clamps it.
    connect(addQtAction(bar_, "First page", "go-first"), &QAction::triggered, this,
            [this] { view_->showSheet(0); });
    connect(addQtAction(bar_, "Previous page", "go-previous"), &QAction::triggered, this,
            [this] { view_->showSheet(view_->currentSheet() - 1); });
    bar_->addWidget(sheetNumber_);
    connect(addQtAction(bar_, "Next page", "go-next"), &QAction::triggered, this,
            [this] { view_->showSheet(view_->currentSheet() + 1); });
    connect(addQtAction(bar_, "Last page", "go-last"), &QAction::triggered, this,
            [this] { view_->showSheet(view_->count() - 1); });
    bar_->addSeparator();
    pageSetup_ = addQtAction(bar_, "Page setup", "page-setup");
    pageSetup_->setEnabled(printer_->isValid());
    connect(pageSetup_, &QAction::triggered, this, &PrintPreview::pageSetup);
    print_ = addQtAction(bar_, "Print", "printer");
    connect(print_, &QAction::triggered, this, &PrintPreview::print);
    // Keeps the sheet number in step with scrolling. showState uses the actions made above, so
    // this comes after them.
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, &PrintPreview::showState);

    auto* status = new QHBoxLayout;
    status->setContentsMargins(6, 0, 6, 6);
    status->addWidget(state_, 1);
    // Thousandths of the page: a share of 0.25 laid out shows as 250.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(200);
    status->addWidget(progress_);
    status->addWidget(stop_);
    connect(stop_, &QPushButton::clicked, this, &PrintPreview::stop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar_);
    layout->addWidget(view_, 1);
    layout->addLayout(status);
    resize(760, 700);
    // Last, as it calls showState, which needs the actions, labels and buttons made above.
    makeSheets();
}

// The jobs are members and so are destroyed before the child widgets, while the view and labels
// that their signals lead to still stand.
PrintPreview::~PrintPreview() = default;

int PrintPreview::sheetsShown() const {
    return view_->count();
}

bool PrintPreview::complete() const {
    return complete_;
}

// A running print comes before the sheets' job. The pointer stays owned by the preview and is good
// only until that job is replaced or ended, so callers should not keep it.
PrintJob* PrintPreview::job() const {
    if (printJob_ && printJob_->outcome() == PrintJob::Outcome::Running)
        return printJob_.get();
    if (sheetsJob_ && sheetsJob_->outcome() == PrintJob::Outcome::Running)
        return sheetsJob_.get();
    return nullptr;
}

// Makes all the sheets anew for the printer's present layout. The view is emptied before the new
// job starts, and the assignment destroys the job before it along with its connections.
void PrintPreview::makeSheets() {
    complete_ = false;
    view_->setPage(printer_->pageLayout());
    sheetsJob_ = std::make_unique<PrintJob>(build_, request_, printer_->pageLayout(), PrintTarget{});
    connect(sheetsJob_.get(), &PrintJob::sheetMade, this,
            [this](int, double laidOut, const QPicture& picture) {
                view_->add(picture);
                progress_->setValue(int(laidOut * 1000));
                showState();
                emit sheetsChanged();
            });
    connect(sheetsJob_.get(), &PrintJob::finished, this, &PrintPreview::jobEnded);
    showState();
}

// The end of either job comes here, so outcomes are looked at rather than the sender. A print that
// was made closes the dialog; one stopped or failed leaves the preview open for another try.
void PrintPreview::jobEnded() {
    if (sheetsJob_ && sheetsJob_->outcome() == PrintJob::Outcome::Made)
        complete_ = true;
    if (printJob_ && printJob_->outcome() != PrintJob::Outcome::Running) {
        // Taken out of printJob_ before anyone is told, so that showState and the receivers of
        // printEnded no longer find a print, and print() can start another. The local keeps the
        // outcome and the error at hand until the end.
        const std::unique_ptr<PrintJob> ended = std::move(printJob_);
        showState();
        emit printEnded();
        if (ended->outcome() == PrintJob::Outcome::Made) {
            printed_ = true;
            accept();
            return;
        }
        // A print stopped may still be painting on its printer for a while: the preview takes a
        // printer of the same settings.
        auto fresh = std::make_shared<QPrinter>(QPrinter::HighResolution);
        fresh->setPrinterName(printer_->printerName());
        fresh->setOutputFormat(printer_->outputFormat());
        fresh->setOutputFileName(printer_->outputFileName());
        // Set last, over whatever layout the printer named above brings with it.
        fresh->setPageLayout(printer_->pageLayout());
        printer_ = std::move(fresh);
        if (ended->outcome() == PrintJob::Outcome::Failed)
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("Печать не выполнена: %1").arg(ended->error()));
        return;
    }
    showState();
    emit sheetsChanged();
}

void PrintPreview::showState() {
    const int count = view_->count();
    // With the second of seven sheets current and more on the way this reads "2 / 7…"; without
    // sheets, "0 / 0". The second test of job() is for when there is neither job nor sheetsJob_,
    // as two null pointers compare equal.
    sheetNumber_->setText(QStringLiteral(" %1 / %2%3 ")
                              .arg(count ? view_->currentSheet() + 1 : 0)
                              .arg(count)
                              .arg(job() == sheetsJob_.get() && job() ? QStringLiteral("…") : QString()));
    const bool running = job() != nullptr;
    const bool printing = printJob_ && running;
    if (printing)
        state_->setText(QStringLiteral("Печать: лист %1").arg(printJob_->lastSheet()));
    else if (running)
        state_->setText(QStringLiteral("Подготовка листов: %1").arg(count));
    else if (sheetsJob_ && sheetsJob_->outcome() == PrintJob::Outcome::Failed)
        state_->setText(QStringLiteral("Листы не подготовлены: %1").arg(sheetsJob_->error()));
    else if (sheetsJob_ && sheetsJob_->outcome() == PrintJob::Outcome::Stopped)
        state_->setText(QStringLiteral("Подготовка остановлена: листов %1").arg(count));
    else
        state_->setText(QStringLiteral("Листов: %1").arg(count));
    progress_->setVisible(running);
    stop_->setVisible(running);
    // While a print runs, page setup and orientation would change the very printer it paints on,
    // and one print at a time is all printJob_ holds. Page setup also needs a valid printer.
    for (QAction* action : {print_, pageSetup_, portrait_, landscape_})
        action->setEnabled(!printing && (action != pageSetup_ || printer_->isValid()));
}

void PrintPreview::stop() {
    if (PrintJob* running = job())
        running->stop();
}

// Escape and the window's close button both end up here, so a job is told to stop whichever way
// the preview is dismissed.
void PrintPreview::reject() {
    stop();
    QDialog::reject();
}

void PrintPreview::setOrientation(bool landscape) {
    // A click on the orientation already checked triggers its action all the same; without this
    // the sheets would be made again for nothing.
    if (printer_->pageLayout().orientation() == (landscape ? QPageLayout::Landscape : QPageLayout::Portrait))
        return;
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    makeSheets();
}

void PrintPreview::pageSetup() {
    // The dialog writes into printer_ when accepted. Its exec() runs an event loop, so sheets may
    // go on arriving behind it.
    QPageSetupDialog dialog(printer_.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    (printer_->pageLayout().orientation() == QPageLayout::Landscape ? landscape_ : portrait_)
        ->setChecked(true);
    // Checking the action above emits no triggered signal, so setOrientation does not run and the
    // sheets are made once.
    makeSheets();
}

void PrintPreview::print() {
    // printJob_ is set from here until jobEnded takes it out, so a second print cannot replace one
    // under way.
    if (printJob_)
        return;
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printed anew on the printer's sheets, which the dialog may have changed.
    if (sheetsJob_ && sheetsJob_->outcome() == PrintJob::Outcome::Running)
        sheetsJob_->stop();
    // The page is built again from build_ and request_ rather than taken from the pictures in the
    // view, so printing need not wait for the preview to be complete. The sheets already shown
    // stay.
    printJob_ = std::make_unique<PrintJob>(build_, request_, printer_->pageLayout(),
                                           PrintTarget{{}, printer_, SheetsAskedOf(*printer_)});
    // The picture that sheetMade also carries is left out: a print adds nothing to the view and
    // only moves the progress on.
    connect(printJob_.get(), &PrintJob::sheetMade, this, [this](int, double laidOut) {
        progress_->setValue(int(laidOut * 1000));
        showState();
    });
    connect(printJob_.get(), &PrintJob::finished, this, &PrintPreview::jobEnded);
    showState();
}

} // namespace platform::html
