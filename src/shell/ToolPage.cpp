/*
 * Gives a tool page its keys, its end of the shared command bar and its nested busy state. Key
 * events reach routeKey through a filter on the whole application; it tries Enter, the page's
 * buttons and keyDown in turn, and what it does not consume goes on to the bar's dispatch and the
 * focused control. Bar keys come back through the client's ButtonClick signal to barKey. Steps
 * nest through one shared depth count, which a failed step drops to 0 at once.
 */
#include "shell/ToolPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <exception>

#include "controls/FocusChain.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoTipka.h"
#include "core/MGlavni.h"
#include "shell/KeyDispatch.h"

namespace dd::shell {

void BusyCount::PokaziDaDelam(bool on) {
    depth_ += on ? 1 : -1;
    // Levels around a failed step still switch off afterwards. With two steps nested, a failure
    // inside takes the depth from 2 to 0, and the outer off would make it -1; without the clamp
    // the next on would then only reach 0 and show no busy state.
    if (depth_ < 0) depth_ = 0;
    // One run covers the whole nest: deeper levels keep the one the first level opened.
    if (depth_ > 0 && !run_) run_.emplace();
    if (depth_ == 0) run_.reset();
    core::SetBusy(depth_ > 0);
    core::DoEvents();
}

bool BusyCount::step(const std::function<void()>& work) {
    PokaziDaDelam(true);
    try {
        work();
    } catch (const std::exception& error) {
        // Whatever the depth: the steps around this one see the busy state ended.
        depth_ = 1;
        // Goes from 1 to 0, so the long run and the busy state are over before the error is
        // reported.
        PokaziDaDelam(false);
        core::ReportError(error);
        return false;
    }
    PokaziDaDelam(false);
    return true;
}

// Watches the program's keys for the page; installed after the bar's key dispatch, so the
// page's own keys come first.
class ToolPage::KeyRouter : public QObject {
  public:
    explicit KeyRouter(ToolPage* page) : page_(page) { qApp->installEventFilter(this); }
    ~KeyRouter() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return page_->routeKey(watched, event);
    }

  private:
    ToolPage* page_;
};

ToolPage::ToolPage(QWidget* parent) : ToolPage(parent, Keys{.bar = true, .enterMovesOn = false}) {}

ToolPage::ToolPage(QWidget* parent, Keys keys)
    : PageWindow(parent), keys_(keys), client_(new controls::VoComndBarClient(this)) {
    connect(client_, &controls::VoComndBarClient::ButtonClick, this,
            [this](int type, bool& cancel) { barKey(type, cancel); });
    if (keys_.bar) barKeys_ = std::make_unique<KeyPreview>(this);
    router_ = std::make_unique<KeyRouter>(this);
}

// Defined here because the header only declares KeyPreview and KeyRouter, and unique_ptr needs the
// complete types to delete them.
ToolPage::~ToolPage() = default;

void ToolPage::PrikaziForm(int pageId) {
    handInConnection();
    busy_.reset();
    showPage(pageId);
    busy_.reset();
    // reset() leaves the program's busy state alone, so it is ended here even when showPage left a
    // level on.
    core::SetBusy(false);
}

void ToolPage::attachBar(controls::VoFrame* frame, const std::vector<int>& keys) {
    controls::VoComndBar* bar = controls::CommandBar();
    if (!bar) return;
    std::vector<controls::VoComndBar::Param> params(keys.begin(), keys.end());
    bar->Init(client_, frame, params);
    bar->ButtonActivate(true, keys);
    bar->setShowChangeDisabled(true);
}

void ToolPage::attachBar(controls::VoFrame* frame, std::initializer_list<core::CommandId> keys) {
    std::vector<int> ids;
    for (core::CommandId key : keys) ids.push_back(core::ToInt(key));
    attachBar(frame, ids);
}

void ToolPage::activateKeys(bool on, std::initializer_list<core::CommandId> keys) {
    if (controls::VoComndBar* bar = controls::CommandBar()) bar->ButtonActivate(on, keys);
}

void ToolPage::giveFocusBack(const QPointer<QWidget>& control) {
    // The QPointer is null once a refresh has deleted the control; a hidden control, or one no
    // longer inside the page, is passed over too.
    if (control && control->isVisible() && isAncestorOf(control)) control->setFocus();
}

bool ToolPage::routeKey(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Each tool page that exists has its own filter on the application, so a hidden one must let
    // the key pass.
    if (!isVisible() || !widget || (widget != this && !isAncestorOf(widget))) return false;
    // A key that no widget took travels up to the parents; the page sees it once, at the
    // widget it was meant for.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != this) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = controls::KeyCodeOf(key);
    const int shift = controls::ShiftMaskOf(key->modifiers().toInt());
    // Releases are handed over before the tests below and never consumed, so keyUp also sees the
    // release of a key whose press clicked a button.
    if (type == QEvent::KeyRelease) {
        keyUp(code, shift, *key);
        return false;
    }
    if (keys_.enterMovesOn && focus &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The Tab passes the application's filters as well, so routeKey runs again inside this
        // call; it is not Enter, so it goes no deeper than that.
        QCoreApplication::sendEvent(focus, &tab);
        return true;
    }
    // Code 0 stands for a key without a virtual-key code and must not match a button that has
    // none.
    if (code != 0) {
        for (controls::VoTipka* button : keyButtons()) {
            if (button->KeyCode() != code) continue;
            bool cancel = false;
            // The first button with the code wins; what its handler puts in cancel is not read,
            // and the key counts as consumed either way.
            Q_EMIT button->Click(cancel);
            return true;
        }
    }
    return keyDown(code, shift, *key);
}

}  // namespace dd::shell
