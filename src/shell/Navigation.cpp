#include "shell/Navigation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "controls/FocusChain.h"
#include "controls/VoComndBar.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTabStrip.h"
#include "core/CurrentArrangementHint.h"
#include "core/MGlavni.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/FCommandBar.h"
#include "shell/FOzadjeTabStrip.h"
#include "shell/FTabStrip.h"
#include "shell/KeyDispatch.h"
#include "shell/LongRun.h"
#include "shell/PageRegistry.h"
#include "shell/PageWindow.h"

namespace dd::shell {
namespace {

// The main window, its background and the dialog holder stay loaded.
constexpr int kPermanentWindows = 3;
constexpr int kPageTopTwips = 800;
constexpr int kPageSideTwips = 150;

Navigation* running = nullptr;

// A run may leave the page without the focus (LongRun.h): the page shown takes it back as it
// does when it is shown. A control of the page that has it keeps it, shown or not at that
// moment. Only the window's own focus is set, never the keyboard: another program that has it
// keeps it.
void pageTakesItsFocusBack() {
    auto* page = qobject_cast<PageWindow*>(CurrentChildForm());
    if (!page) return;
    const QWidget* focus = page->window()->focusWidget();
    if (focus && page->isAncestorOf(focus)) return;
    page->SettleFocus();
}

}  // namespace

Navigation::Navigation(QWidget* clientArea)
    : QObject(clientArea),
      client_(clientArea),
      context_([] { return core::HeaderContext{}; }),
      timetableCurrent_([] { return false; }) {
    running = this;
    qApp->installEventFilter(this);
    // Keys typed ahead go where the planner's windows have the focus when their turn comes.
    LongRun::InstallInputWindows();
    LongRun::SetPageFocus(&pageTakesItsFocusBack);
}

Navigation::~Navigation() {
    qApp->removeEventFilter(this);
    if (running == this) running = nullptr;
}

// Installed before any page, this filter sees a key after every page's own key handling. It
// takes Ctrl(+Shift)+digit for the tab strip when the key is meant for the main window (a
// widget with the focus there, or the window itself while nothing has it) and the page
// would take a key now: no list dropped down, not busy, the strip enabled (the board
// disables it while a lesson is carried). Keys of other windows (dialogs, the preview) and
// Ctrl+Alt (AltGr typing a character) pass.
bool Navigation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || running != this) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* page = current_;
    if (!widget || !page || !tabStrip_ || !page->isVisible()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int shift = controls::ShiftMaskOf(key->modifiers().toInt());
    if (!(shift & controls::VoTabStrip::kCtrlMask) || (shift & 4)) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus || focus->window() != page->window()
              : widget != page && widget != page->window())
        return false;
    if (gui::DropDownAttached() || !tabStrip_->isEnabled()) return false;
    int digit = DigitKeyOf(key);
    if (digit == 0) return false;
    return tabStrip_->TabStrip()->CheckTabSelect(digit, shift);
}

Navigation* Navigation::Current() {
    return running;
}

void Navigation::RegisterLoadedWindow(QWidget* window) {
    prune();
    loaded_.push_back(window);
}

int Navigation::LoadedWindowCount() {
    prune();
    return static_cast<int>(loaded_.size());
}

void Navigation::prune() {
    loaded_.erase(std::remove_if(loaded_.begin(), loaded_.end(),
                                 [](const QPointer<QWidget>& w) { return w.isNull(); }),
                  loaded_.end());
}

void Navigation::SetContextSource(std::function<core::HeaderContext()> context,
                                  std::function<bool()> timetableCurrent) {
    context_ = std::move(context);
    timetableCurrent_ = std::move(timetableCurrent);
}

void Navigation::SetHeaderText(const QString& text) {
    if (headerSink_) headerSink_(core::StripAccelerators(text));
}

QSize Navigation::InnerTwips() const {
    return {gui::pixelsToTwips(client_->width()), gui::pixelsToTwips(client_->height())};
}

QRect Navigation::PageRectTwips(bool withBar) const {
    QSize inner = InnerTwips();
    int height = inner.height() - (withBar ? 2220 : 890);
    return {kPageSideTwips, kPageTopTwips, inner.width() - 2 * kPageSideTwips, height};
}

void Navigation::setGeometryTwips(QWidget* window, const QRect& twips) {
    window->setGeometry(gui::twipsToPixels(twips));
}

// A window that closes leaves the open-window list at once (its deletion follows later);
// one that refuses stays, and the count does not change.
bool Navigation::closeLoaded(QWidget* window) {
    if (!window->close()) return false;
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), QPointer<QWidget>(window)),
                  loaded_.end());
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (it->second == window)
            it = pages_.erase(it);
        else
            ++it;
    }
    if (window == tabStrip_) tabStrip_ = nullptr;
    if (window == background_) background_ = nullptr;
    if (window == commandBarWindow_) commandBarWindow_ = nullptr;
    if (window == current_) current_ = nullptr;
    return true;
}

bool Navigation::CloseChildForms() {
    prune();
    if (current_) {
        if (!closeLoaded(current_)) return false;
        if (commandBarWindow_) commandBarWindow_->hide();
        if (background_) background_->hide();
        if (tabStrip_) tabStrip_->hide();
        core::DoEvents();
    }
    prune();
    while (static_cast<int>(loaded_.size()) > kPermanentWindows) {
        QWidget* last = loaded_.back();
        if (!closeLoaded(last)) return false;
        prune();
    }
    core::ClearTabLoaded();
    SetHeaderText("");
    return true;
}

void Navigation::ShowTabGroup(int group, const QString& title) {
    if (!CloseChildForms()) return;
    auto* strip = new FTabStrip(this, client_);
    tabStrip_ = strip;
    RegisterLoadedWindow(strip);
    // The shown tab chosen again (its key or a click) shows no page anew; but the keys that
    // chose it cleared the status line, so a page that needs the current arrangement says
    // once more that none is, as it did when it was shown.
    connect(strip->TabStrip(), &controls::VoTabStrip::ReturnFocus, this, [this] {
        if (tabStrip_) core::SayWhenPageLacksArrangement(tabStrip_->TabStrip()->CurrentPageId());
    });
    strip->Prikazi(group, title);
}

bool Navigation::ShowPageWindow(int pageId) {
    int rowIndex = core::PageRowIndex(pageId);
    if (rowIndex < 0) return false;
    core::SetBusy(true);  // the page's PrikaziForm switches it off
    if (current_) {
        ensureBackground()->raise();
        core::DoEvents();
        if (current_) current_->hide();
    }
    const core::PageRow& row = core::PageRows()[rowIndex];
    current_ = ensurePage(row.window);
    QString groupTitle = tabStrip_ ? tabStrip_->GroupTitle() : QString();
    if (auto header = core::HeaderTextFor(row.header, groupTitle, context_()))
        SetHeaderText(*header);
    currentWithBar_ = row.withCommandBar;
    if (tabStrip_ && !tabStrip_->PagePlaced[rowIndex]) {
        placePageFirstTime(row.withCommandBar);
        tabStrip_->PagePlaced[rowIndex] = true;
    }
    ensureBackground()->Nastavi(row.withCommandBar);
    // The frame was brought forward to hide the previous page; a shown command bar and then
    // the page go back in front of it, so that a page without the bar covers a bar that an
    // earlier page of the group showed.
    if (commandBarWindow_ && commandBarWindow_->isVisible()) commandBarWindow_->raise();
    current_->raise();
    return true;
}

void Navigation::placePageFirstTime(bool withBar) {
    if (current_) current_->hide();
    PlaceChildForm(withBar);
    tabStrip_->setEnabled(true);
    tabStrip_->show();
    tabStrip_->raise();
    if (tabStrip_->ShowBackground) {
        FOzadjeTabStrip* background = ensureBackground();
        background->show();
        core::DoEvents();
        tabStrip_->ShowBackground = false;
    }
    if (withBar) ShowCommandBar();
}

FOzadjeTabStrip* Navigation::ensureBackground() {
    if (background_) return background_;
    auto* background = new FOzadjeTabStrip(this, client_);
    background_ = background;
    RegisterLoadedWindow(background);
    background->Nastavi(currentWithBar_);
    return background;
}

PageWindow* Navigation::ensurePage(const QString& windowName) {
    auto found = pages_.find(windowName);
    if (found != pages_.end() && found->second) return found->second;
    PageWindow* page = CreatePageWindow(windowName, client_);
    page->hide();
    pages_[windowName] = page;
    RegisterLoadedWindow(page);
    return page;
}

PageWindow* Navigation::LoadedPage(const QString& windowName) const {
    auto found = pages_.find(windowName);
    return found == pages_.end() ? nullptr : found->second.data();
}

void Navigation::PlaceChildForm(bool withBar) {
    if (!current_) return;
    setGeometryTwips(current_, PageRectTwips(withBar));
}

void Navigation::PlaceCommandBar() {
    if (!commandBarWindow_) {
        auto* window = new FCommandBar(client_);
        window->hide();
        commandBarWindow_ = window;
        RegisterLoadedWindow(window);
    }
    // The message interface, the status line and the grids (which ask the bar before they
    // leave a record with pending changes) all reach this bar.
    controls::SetCommandBar(commandBarWindow_->CommandBar());
    QSize inner = InnerTwips();
    setGeometryTwips(commandBarWindow_, QRect(kPageSideTwips, inner.height() - 1300,
                                              inner.width() - 2 * kPageSideTwips, 1150));
}

void Navigation::ShowCommandBar() {
    if (!commandBarWindow_) return;
    commandBarWindow_->show();
    commandBarWindow_->raise();
}

controls::VoComndBar* Navigation::CommandBar() const {
    return commandBarWindow_ ? commandBarWindow_->CommandBar() : nullptr;
}

void Navigation::ResetCommandBarKeys(bool& cancel, bool& someActionDone) {
    if (controls::VoComndBar* bar = CommandBar()) bar->ResetAllKeys(cancel, someActionDone);
}

bool Navigation::CanUnloadChild(QWidget* form) {
    if (!form || form != current_) return false;
    bool cancel = false;
    bool someActionDone = false;
    ResetCommandBarKeys(cancel, someActionDone);
    if (cancel) return true;
    current_ = nullptr;
    return false;
}

void Navigation::onBeforeTabClick(bool& cancel, bool& someActionDone) {
    ResetCommandBarKeys(cancel, someActionDone);
}

void Navigation::onTabClick(int pageId) {
    if (tabStrip_) tabStrip_->ActivatedWithMouse = false;
    gui::UnhookMouseWheel();
    if (background_ && tabStrip_)
        background_->SetInnerFrameVisible(tabStrip_->TabStrip()->SubRowVisible());
    if (!ShowPageWindow(pageId)) return;
    core::ClearStatusText();
    QPointer<PageWindow> page = qobject_cast<PageWindow*>(current_.data());
    if (!page) return;
    // The page starts on the control it names while it is shown, else on its first control.
    page->ForgetFocus();
    page->PrikaziForm(pageId);
    if (page && page == current_) page->SettleFocus();
    core::SayWhenPageLacksArrangement(pageId);
}

void ShowTabGroup(int group, const QString& title) {
    if (running) running->ShowTabGroup(group, title);
}

bool CloseChildForms() {
    return running ? running->CloseChildForms() : true;
}

bool CanUnloadChild(QWidget* form) {
    return running ? running->CanUnloadChild(form) : false;
}

void SetHeaderText(const QString& text) {
    if (running) running->SetHeaderText(text);
}

QWidget* CurrentChildForm() {
    return running ? running->CurrentChildForm() : nullptr;
}

void ResetCommandBarKeys(bool& cancel, bool& someActionDone) {
    if (running) running->ResetCommandBarKeys(cancel, someActionDone);
}

bool CheckTabSelect(int& keyCode, int shift) {
    if (!running || !running->TabStripWindow()) return false;
    return running->TabStripWindow()->TabStrip()->CheckTabSelect(keyCode, shift);
}

}  // namespace dd::shell
