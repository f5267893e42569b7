/*
 * Shows the laid-out report in a modal window and turns keys and toolbar clicks into page, zoom,
 * size and print actions. A key is mapped by actionForKey, a button carries the action given to
 * addButton, and both pass through run to perform, which checks the limits before turning or
 * zooming. Page and zoom changes go to the engine through GoToPage and SetPreviewZoom, while the
 * PreviewView setters let labels and button states be set from outside. Accepting and rejecting
 * meet in done; PreviewReport owns the window and reads PrintRequested from PageState once exec
 * returns.
 */
#include "printing/ui/Fpreview.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "core/IniFile.h"
#include "core/MGlavni.h"
#include "platform/gui/Twips.h"
#include "printing/PreviewPages.h"
#include "printing/ReportLayout.h"
#include "printing/ui/CurrentPrinter.h"
#include "printing/ui/voPreview.h"
#include "shell/Guarded.h"
#include "shell/WindowHelpers.h"

namespace dd::printing {
namespace {

constexpr int kToolbarHeight = 435;
constexpr int kPreviewTop = 360;
// Buttons end at 90 + 255 = 345 twips, just above the preview, which starts at 360.
constexpr int kButtonTop = 90;
constexpr int kButtonSize = 255;
constexpr int kPanelTop = 75;
constexpr int kPanelHeight = 285;
constexpr int kWheelNotch = 120;
constexpr float kZoomStep = 0.1F;
// Both limits sit 0.01 inside the end stops because steps of 0.1F add up inexactly: at about 1.5 a
// further step up is refused, and at about 0.5 a further step down, even when the stored value has
// drifted slightly.
constexpr double kZoomInLimit = 1.49;
constexpr double kZoomOutLimit = 0.51;
const QColor kGreyLine(0x80, 0x80, 0x80);

QRect twipsRect(int left, int top, int width, int height) {
    return gui::twipsToPixels(QRect(left, top, width, height));
}

void fill(QWidget* w, const QColor& colour) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

// The whole sheet of the printer the engine lays out on; the printable area alone when the
// engine measures on something else.
QSizeF paperOfPrinter() {
    if (ReportPrinter() == &CurrentPrinter()) return PaperSizeTwips();
    return QSizeF(PrinterScaleWidth(), PrinterScaleHeight());
}

QString printerName() {
    return ReportPrinter() ? ReportPrinter()->deviceName() : QString();
}

}  // namespace

Fpreview::Fpreview(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      frame1_(new QFrame(this)),
      printPreview_(
          new voPreview(paperOfPrinter(), QSizeF(PrinterScaleWidth(), PrinterScaleHeight()), this)),
      past_(new QLineEdit(this)) {
    setSizeGripEnabled(false);
    // The buttons must exist before the window changes size or state, since those events end in
    // showSizeButtons, and before the filter loop, which reaches only children already created.
    buildToolbar();
    // The field lies wholly left of the window, from -2000 to -1265 twips, and only holds the
    // focus; text that gets into it is wiped at once. Clearing emits textChanged once more, but
    // the text is then empty and the chain ends.
    past_->setGeometry(twipsRect(-2000, 0, 735, 285));
    connect(past_, &QLineEdit::textChanged, past_, [this] { past_->clear(); });
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    gui::HookMouseWheel(this, this);
    PageState().PrintRequested = false;
    if (QWidget* main = shell::ui::MainWindow())
        setGeometry(main->geometry());
    else
        resize(gui::twipsToPixels(QSize(15000, 10000)));
    // Either call writes back the value just read, so opening a window leaves the setting as it
    // was.
    if (core::Settings().previewMaximized)
        Maximize();
    else
        NormalSize();
    setWindowTitle(QStringLiteral("Preview (") + printerName() + QStringLiteral(")"));
    past_->setFocus();
}

// Also serves a window destroyed without passing through done, as when beforeShown throws in
// PreviewReport. After a normal close PreviewClosed is called here a second time, and the hook is
// checked because done has already removed it.
Fpreview::~Fpreview() {
    PreviewClosed(this);
    if (gui::IsMouseWheelHooked(this)) gui::UnhookMouseWheel(this);
}

QAbstractButton* Fpreview::addButton(int left, int width, const QString& text, const QString& tip,
                                     Action action) {
    QAbstractButton* button = nullptr;
    // The width picks the kind of button: 1035 or 1095 twips give a push button with text, 255
    // gives a flat tool button.
    if (width > kButtonSize) {
        button = new QPushButton(text, frame1_);
    } else {
        auto* tool = new QToolButton(frame1_);
        tool->setAutoRaise(true);
        tool->setText(text);
        button = tool;
    }
    button->setGeometry(twipsRect(left, kButtonTop, width, kButtonSize));
    button->setToolTip(tip);
    // A click must not take the focus away from past_.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QAbstractButton::clicked, this, [this, action] { run(action); });
    return button;
}

// A white panel between two grey lines holding a centred label.
QLabel* Fpreview::addPanel(int left, int width, QWidget** panel) {
    auto* box = new QWidget(frame1_);
    box->setGeometry(twipsRect(left, kPanelTop, width, kPanelHeight));
    fill(box, Qt::white);
    auto* label = new QLabel(box);
    label->setGeometry(0, 0, box->width(), box->height());
    label->setAlignment(Qt::AlignCenter);
    QList<QWidget*> parts = {box};
    // The lines lie at 60 and 360 twips, directly above and below the box; 15 twips are one pixel
    // at 96 dots per inch.
    for (int top : {kPanelTop - 15, kPanelTop + kPanelHeight}) {
        auto* line = new QWidget(frame1_);
        line->setGeometry(twipsRect(left, top, width, 15));
        fill(line, kGreyLine);
        parts << line;
    }
    // Asking for the box also enrols it and its lines in bandControls_, to be shown and hidden
    // with the horizontal page controls. The label is a child of the box and follows it.
    if (panel) {
        *panel = box;
        bandControls_ << parts;
    }
    return label;
}

void Fpreview::buildToolbar() {
    frame1_->setFrameShape(QFrame::NoFrame);
    auto* line1 = new QWidget(frame1_);
    // resizeEvent finds the line by this name and stretches it to the window's width.
    line1->setObjectName(QStringLiteral("Line1"));
    fill(line1, Qt::white);
    line1->setGeometry(0, 0, 1, 1);
    QStyle* st = style();
    print_ =
        addButton(60, 1035, QStringLiteral("Print"), QStringLiteral("Key Enter"), Action::Print);
    print_->setGeometry(twipsRect(60, kButtonTop + 15, 1035, 225));
    printPage_ = addButton(1200, 1095, QStringLiteral("Print page"), QStringLiteral("Key F5"),
                           Action::PrintPage);
    close_ =
        addButton(2400, 1095, QStringLiteral("Close"), QStringLiteral("Key Esc"), Action::Close);
    zoomOut_ = addButton(3600, kButtonSize, QStringLiteral("-"), QStringLiteral("Key \"-\""),
                         Action::ZoomOut);
    zoomLabel_ = addPanel(3840, 780);
    zoomIn_ = addButton(4680, kButtonSize, QStringLiteral("+"), QStringLiteral("Key \"+\""),
                        Action::ZoomIn);
    maximize_ =
        addButton(5040, kButtonSize, QString(), QStringLiteral("Key F12"), Action::ToggleSize);
    maximize_->setIcon(st->standardIcon(QStyle::SP_TitleBarMaxButton));
    // Shares the place and the action of maximize_; showSizeButtons keeps one of the two visible.
    normalSize_ =
        addButton(5040, kButtonSize, QString(), QStringLiteral("Key F12"), Action::ToggleSize);
    normalSize_->setIcon(st->standardIcon(QStyle::SP_TitleBarNormalButton));
    pageUp_ =
        addButton(5400, kButtonSize, QString(), QStringLiteral("Key Page Up"), Action::PageUp);
    pageUp_->setIcon(st->standardIcon(QStyle::SP_ArrowUp));
    pageLabel_ = addPanel(5640, 780);
    pageDown_ =
        addButton(6480, kButtonSize, QString(), QStringLiteral("Key Page Down"), Action::PageDown);
    pageDown_->setIcon(st->standardIcon(QStyle::SP_ArrowDown));
    pageLeft_ =
        addButton(6840, kButtonSize, QString(), QStringLiteral("Left arrow"), Action::PageLeft);
    pageLeft_->setIcon(st->standardIcon(QStyle::SP_ArrowLeft));
    QWidget* bandPanel = nullptr;
    bandLabel_ = addPanel(7080, 900, &bandPanel);
    pageRight_ =
        addButton(8040, kButtonSize, QString(), QStringLiteral("Right arrow"), Action::PageRight);
    pageRight_->setIcon(st->standardIcon(QStyle::SP_ArrowRight));
    bandControls_ << pageLeft_ << pageRight_;
    for (QWidget* w : {static_cast<QWidget*>(maximize_), static_cast<QWidget*>(normalSize_)})
        w->hide();
}

// --- PreviewView ---------------------------------------------------------------------------

DrawingSurface& Fpreview::paper() {
    return printPreview_->Papir();
}
double Fpreview::zoom() const {
    return printPreview_->Merilo();
}
void Fpreview::setZoom(double factor) {
    printPreview_->Merilo(factor);
}
void Fpreview::setSheetColor(int color) {
    printPreview_->ColorPodlaga(color);
}
void Fpreview::setPaperVisible(bool visible) {
    printPreview_->ImagePapir()->setVisible(visible);
    // The printable area is refreshed only when the paper comes into view, not when it is hidden.
    if (visible) printPreview_->refreshPrintableArea();
}
void Fpreview::setZoomText(const QString& text) {
    zoomLabel_->setText(text);
}
void Fpreview::setZoomInEnabled(bool enabled) {
    zoomIn_->setEnabled(enabled);
}
void Fpreview::setZoomOutEnabled(bool enabled) {
    zoomOut_->setEnabled(enabled);
}
void Fpreview::setPageText(const QString& text) {
    pageLabel_->setText(text);
}
void Fpreview::setPageUpEnabled(bool enabled) {
    pageUp_->setEnabled(enabled);
}
void Fpreview::setPageDownEnabled(bool enabled) {
    pageDown_->setEnabled(enabled);
}
void Fpreview::SetVisibleStraniDesno(bool visible) {
    for (QWidget* w : bandControls_) w->setVisible(visible);
}
void Fpreview::setHorizontalPageText(const QString& text) {
    bandLabel_->setText(text);
}
void Fpreview::setPageLeftEnabled(bool enabled) {
    pageLeft_->setEnabled(enabled);
}
void Fpreview::setPageRightEnabled(bool enabled) {
    pageRight_->setEnabled(enabled);
}

// --- Actions -------------------------------------------------------------------------------

Fpreview::Action Fpreview::actionForKey(const QKeyEvent& event) {
    // Modifiers are not looked at, so a key acts the same with Ctrl or Shift held.
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Action::Print;
        case Qt::Key_Escape:
            return Action::Close;
        case Qt::Key_PageUp:
        case Qt::Key_Up:
            return Action::PageUp;
        case Qt::Key_PageDown:
        case Qt::Key_Down:
            return Action::PageDown;
        case Qt::Key_Left:
            return Action::PageLeft;
        case Qt::Key_Right:
            return Action::PageRight;
        case Qt::Key_Plus:
        case Qt::Key_Equal:  // the plus key of the main keyboard without Shift
            return Action::ZoomIn;
        case Qt::Key_Minus:
            return Action::ZoomOut;
        case Qt::Key_F5:
            return Action::PrintPage;
        case Qt::Key_F12:
            return Action::ToggleSize;
        default:
            return Action::None;
    }
}

void Fpreview::run(Action action) {
    shell::reported([&] {
        // Print, Close and PrintPage run directly; the others first put the focus back on past_
        // and hold the busy state until the action is over.
        const bool toolbar =
            action != Action::Print && action != Action::Close && action != Action::PrintPage;
        if (!toolbar) {
            perform(action);
            return;
        }
        shell::ui::SafeSetFocus(past_);
        core::ScopedBusy busy;
        // Pending events run before perform reads the page state, so its checks see whatever those
        // events changed.
        core::DoEvents();
        perform(action);
    });
}

void Fpreview::perform(Action action) {
    const ReportPageState& st = PageState();
    switch (action) {
        case Action::Print:
            // Set before accept, because PreviewReport looks at this flag and not at the dialog's
            // result. Close leaves it false.
            PageState().PrintRequested = true;
            accept();
            break;
        case Action::Close:
            reject();
            break;
        case Action::PageUp:
            if (st.PageNumber > 1) turnTo(st.PageNumber - 1, st.HorizontalPage);
            break;
        case Action::PageDown:
            // On page 3 of 3 the test 3 < 3 fails and nothing is redrawn; the horizontal page is
            // kept when turning.
            if (st.PageNumber < st.PageCount) turnTo(st.PageNumber + 1, st.HorizontalPage);
            break;
        case Action::PageLeft:
            if (st.HorizontalPage > 1) turnTo(st.PageNumber, st.HorizontalPage - 1);
            break;
        case Action::PageRight:
            if (st.HorizontalPage < st.HorizontalPageCount)
                turnTo(st.PageNumber, st.HorizontalPage + 1);
            break;
        case Action::ZoomIn:
            zoomBy(kZoomStep);
            break;
        case Action::ZoomOut:
            zoomBy(-kZoomStep);
            break;
        case Action::PrintPage:
            PrintCurrentPage();
            break;
        case Action::ToggleSize:
            if (isMaximized())
                NormalSize();
            else
                Maximize();
            break;
        case Action::None:
            break;
    }
}

void Fpreview::turnTo(int page, int band) {
    GoToPage(page, band, false);
    printPreview_->refreshPrintableArea();
}

void Fpreview::zoomBy(float step) {
    const int slot = PageState().ZoomSlot;
    const float factor = Magnification(slot);
    const bool allowed = step > 0 ? !(factor >= kZoomInLimit) : factor > kZoomOutLimit;
    if (!allowed) return;
    // The new factor is stored first, since SetPreviewZoom is given only the slot. Zooming in from
    // 1.4 passes the check and stores 1.5; from 1.5 the method has already returned.
    SetMagnification(slot, factor + step);
    SetPreviewZoom(slot, true);
    printPreview_->refreshPrintableArea();
}

// A maximized window has no sizing border to remove; restoring gives the normal size back.
void Fpreview::Maximize() {
    // Only the maximized bit is changed, here and in NormalSize, so other window states survive.
    setWindowState(windowState() | Qt::WindowMaximized);
    core::Settings().previewMaximized = true;
    showSizeButtons();
}

void Fpreview::NormalSize() {
    setWindowState(windowState() & ~Qt::WindowMaximized);
    core::Settings().previewMaximized = false;
    showSizeButtons();
}

void Fpreview::showSizeButtons() {
    // Asks the window itself rather than the setting, because the title bar can change the state
    // without going through Maximize or NormalSize.
    const bool maximized = isMaximized();
    normalSize_->setVisible(maximized);
    maximize_->setVisible(!maximized);
}

void Fpreview::MouseWheel(int& /*keys*/, int& delta, int& /*x*/, int& /*y*/) {
    QScrollBar* bar = printPreview_->VBar();
    // A notch of 120 moves one single step, and a positive delta moves towards the top: with a
    // step of 20, value 100 becomes 80, and a half notch of 60 gives 90. Computing in double keeps
    // such partial notches from being cut off by integer division.
    const double moved =
        bar->value() - static_cast<double>(delta) * bar->singleStep() / kWheelNotch;
    const long target = std::lround(moved);
    bar->setValue(static_cast<int>(std::clamp<long>(target, bar->minimum(), bar->maximum())));
}

// --- Events --------------------------------------------------------------------------------

bool Fpreview::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the child widgets, so mapped keys are taken before a focused child can use them
    // for itself, such as arrows for scrolling. Returning true stops them there; other keys go on
    // as usual.
    if (event->type() == QEvent::KeyPress) {
        const Action action = actionForKey(*static_cast<QKeyEvent*>(event));
        if (action != Action::None) {
            run(action);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Fpreview::keyPressEvent(QKeyEvent* event) {
    // Serves keys that reach the dialog itself, which the filter does not watch. Enter and Esc
    // thus go through run and not through QDialog's own handling.
    const Action action = actionForKey(*event);
    if (action == Action::None) {
        QDialog::keyPressEvent(event);
        return;
    }
    run(action);
}

void Fpreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int top = gui::twipsToPixels(kPreviewTop);
    // In a window lower than the toolbar the height stops at zero instead of going negative.
    printPreview_->setGeometry(0, top, width(), std::max(0, height() - top));
    frame1_->setGeometry(0, 0, width(), gui::twipsToPixels(kToolbarHeight));
    if (auto* line1 = frame1_->findChild<QWidget*>(QStringLiteral("Line1")))
        line1->setGeometry(0, 0, width(), 1);
    showSizeButtons();
}

void Fpreview::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) showSizeButtons();
    // A busy state still set when the window becomes active is ended here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && core::Busy())
        core::SetBusy(false);
}

void Fpreview::done(int result) {
    // The hook is removed and PreviewClosed told only on the first call, before QDialog::done ends
    // the modal loop.
    if (!closed_) {
        closed_ = true;
        gui::UnhookMouseWheel(this);
        PreviewClosed(this);
    }
    QDialog::done(result);
}

// --- The way in ----------------------------------------------------------------------------

void InstallPreviewWindow() {
    // The factory hands out a bare pointer; PreviewReport takes ownership of it. The parent is
    // looked up when a window is made, not when the factory is installed.
    SetPreviewFactory([] { return new Fpreview(shell::ui::MainWindow()); });
}

bool PreviewReport(int zoomSlot, const std::function<void()>& beforeShown) {
    InstallPreviewWindow();
    PageState().PrintRequested = false;
    PageState().PreviewMode = 1;
    SetPreviewZoom(zoomSlot, false);
    // From here the window is destroyed on every way out, also when GoToPage or beforeShown
    // throws. If there is no window, or it is of another type, the cast gives null and the result
    // is false.
    std::unique_ptr<Fpreview> window(dynamic_cast<Fpreview*>(PreviewWindow()));
    if (!window) return false;
    GoToPage(1, 1, true);
    if (beforeShown) beforeShown();
    window->exec();
    // The flag lives in PageState, and its value is taken before the window is destroyed.
    return PageState().PrintRequested;
}

}  // namespace dd::printing
