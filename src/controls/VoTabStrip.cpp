/*
 * Runs a two-row tab control in which the QTabBar rows only show what the strip has decided. A
 * left press in a row and a digit taken by CheckTabSelect both end in ClickMainTab or ClickSubTab,
 * which ask the host through BeforeTabClick before anything moves. The selection itself lives in
 * currentMain_ and in the rememberedSub of each entry; applyMain brings both rows, the remembered
 * state of the group and the host into line with it. SetTabs only collects tabs, so ShowTab has to
 * follow before the captions are padded and a page is announced.
 */
#include "controls/VoTabStrip.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <algorithm>

#include "controls/Appearance.h"
#include "platform/gui/Twips.h"
#include "platform/gui/FontText.h"

namespace dd::controls {
namespace {

constexpr int kMainFontType = 13;
constexpr int kSubFontType = 5;
// The sub row sits inside the frame of the main row.
constexpr int kSubRowLeftTwips = 60;
// A lower bound: layoutRows puts the sub row further down when the main row is taller than this.
constexpr int kSubRowTopTwips = 400;

}  // namespace

// One row of tabs. Selection is decided by the strip, never by the row itself: a click
// asks the strip, which may refuse before anything changes.
class VoTabStrip::Row : public QTabBar {
  public:
    // clicked receives the index of the tab under a left press, or -1 when the press hit no tab,
    // so the receiver must check the range.
    Row(QWidget* parent, std::function<void(int)> clicked)
        : QTabBar(parent), clicked_(std::move(clicked)) {
        setFocusPolicy(Qt::NoFocus);
        setDrawBase(false);
        setExpanding(false);
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideNone);
    }
    void setTabWidth(int width) {
        tabWidth_ = width;
        updateGeometry();
    }
    void setTabHeight(int height) { tabHeight_ = height; }
    // Selects without a click being reported.
    void select(int index) {
        if (index < 0 || index >= count()) return;
        QSignalBlocker block(this);
        setCurrentIndex(index);
    }

  protected:
    // A width or height of 0 leaves Qt's own size. The set width covers the text alone, so the
    // style's horizontal tab space is added: a width of 100 with a space of 24 gives a tab of 124
    // pixels.
    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        if (tabWidth_ > 0)
            size.setWidth(tabWidth_ +
                          style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this));
        if (tabHeight_ > 0) size.setHeight(tabHeight_);
        return size;
    }
    // The base handler is not called, because it would switch the tab before the strip could ask
    // the host. Other buttons do nothing.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        clicked_(tabAt(event->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent*) override {}
    // QTabBar would change tabs on a turn of the wheel, past BeforeTabClick.
    void wheelEvent(QWheelEvent*) override {}

  private:
    std::function<void(int)> clicked_;
    int tabWidth_ = 0;
    int tabHeight_ = 0;
};

VoTabStrip::VoTabStrip(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    mainRow_ = new Row(this, [this](int index) {
        // Emitted before the click is judged, so it comes also when the press misses the tabs or
        // the host refuses the change.
        Q_EMIT ActivatedWithMouse();
        ClickMainTab(index);
    });
    subRow_ = new Row(this, [this](int index) {
        Q_EMIT ActivatedWithMouse();
        ClickSubTab(index);
    });
    Initialize();
}

void VoTabStrip::Initialize() {
    while (mainRow_->count() > 0) mainRow_->removeTab(0);
    while (subRow_->count() > 0) subRow_->removeTab(0);
    entries_.clear();
    mainCaptions_.clear();
    // Until ShowTab or a click selects a tab, the current main tab, sub tab and page id all read
    // -1.
    currentMain_ = -1;
    setFont(FontOfType(kSubFontType));
    mainRow_->setFont(FontOfType(kMainFontType));
    subRow_->setFont(FontOfType(kSubFontType));
    // Measured with the strip's own font, so setFont above has to come first.
    subRow_->setTabHeight(QFontMetrics(font()).height() + 6);
    mainRow_->show();
    subRow_->hide();
    layoutRows();
    initialized_ = true;
}

void VoTabStrip::SetTabs(const QString& caption, int pageId) {
    // A list of one entry makes rebuildSubRow leave the sub row hidden.
    SetTabs(caption, std::vector<core::SubTabDef>{{caption, pageId}});
}

void VoTabStrip::SetTabs(const QString& caption, const std::vector<core::SubTabDef>& subs) {
    if (!initialized_) Initialize();
    // Every entry must hold at least one sub tab, since pageIdOf reads subs[rememberedSub] without
    // a check.
    if (subs.empty()) return;
    entries_.push_back({subs, 0});
    mainCaptions_.append(caption);
    // The caption goes in unpadded; padding needs the widest caption and so waits for ShowTab,
    // when all are known.
    int index = mainRow_->addTab(caption);
    mainRow_->setTabToolTip(index, QString("Key Ctrl+%1").arg(index + 1));
    // Moves the highlight only: currentMain_ is unchanged and no TabClick is emitted.
    mainRow_->select(0);
}

// Switches without asking BeforeTabClick. With no tabs it stops after setting the group, leaving
// currentMain_ at -1 and emitting no TabClick.
void VoTabStrip::ShowTab(int group) {
    group_ = group;
    currentMain_ = -1;
    // Padding starts from the plain captions kept in mainCaptions_, so showing a group again does
    // not pad padded text.
    padRow(mainRow_, mainCaptions_, FontOfType(kMainFontType));
    mainRow_->show();
    int main = core::RememberedTabs(group).MainTabIndex;
    // An index remembered for a longer strip falls back to the first tab: 5 with three tabs
    // becomes 0.
    if (main < 0 || main >= MainTabCount()) main = 0;
    if (MainTabCount() == 0) return;
    applyMain(main);
}

bool VoTabStrip::CheckTabSelect(int& keyCode, int shift) {
    // A greyed strip takes no key, as it takes no click: a disabled ancestor (the host window
    // greyed without a timetable or while the board carries a lesson) disables it too.
    if (!isEnabled()) return false;
    // Key_3 gives digit 3 and so tab index 2; 0 stands for any other key. Whether Ctrl is held is
    // not tested here, so the caller must do it.
    int digit = (keyCode >= Qt::Key_1 && keyCode <= Qt::Key_9) ? keyCode - Qt::Key_0 : 0;
    if (digit == 0) return false;
    bool subRow = (shift & kShiftMask) != 0;
    int count = subRow ? SubTabCount() : MainTabCount();
    if (count < digit) return false;
    // The key counts as used from here on, even if the host then refuses the change or the tab is
    // already current.
    keyCode = 0;
    if (subRow)
        ClickSubTab(digit - 1);
    else
        ClickMainTab(digit - 1);
    return true;
}

void VoTabStrip::ClickMainTab(int index) {
    if (index < 0 || index >= MainTabCount()) return;
    if (index == currentMain_) {
        Q_EMIT ReturnFocus();
        return;
    }
    // A refusal needs no undoing, as the main row's highlight moves only in applyMain.
    if (!askBeforeChange()) return;
    applyMain(index);
}

void VoTabStrip::ClickSubTab(int index) {
    // SubTabCount is 0 while the sub row is hidden, so this also turns away a click under a main
    // tab with a single page.
    if (currentMain_ < 0 || index < 0 || index >= SubTabCount()) return;
    // A reference into entries_ that is used again after BeforeTabClick, so a handler of that
    // signal must not refill the strip.
    MainTabEntry& entry = entries_[currentMain_];
    if (index == entry.rememberedSub) {
        Q_EMIT ReturnFocus();
        return;
    }
    if (!askBeforeChange()) {
        subRow_->select(entry.rememberedSub);
        return;
    }
    entry.rememberedSub = index;
    subRow_->select(index);
    int pageId = entry.subs[index].pageId;
    // Stored before TabClick, so that a handler asking the strip for its current page gets the new
    // one.
    core::RememberedTabs(group_) = {currentMain_, pageId};
    Q_EMIT TabClick(pageId);
}

// A host that accepted a pending edit on its own (someActionDone) still lets the change go
// on unless it also cancelled.
bool VoTabStrip::askBeforeChange() {
    // Starts false, so a host that does not answer lets the change go on.
    bool cancel = false;
    bool someActionDone = false;
    Q_EMIT BeforeTabClick(cancel, someActionDone);
    return !cancel;
}

// The caller must have checked main against MainTabCount. TabClick comes last, when the rows,
// currentMain_ and the remembered state already agree.
void VoTabStrip::applyMain(int main) {
    mainRow_->select(main);
    const MainTabEntry& entry = entries_[main];
    rebuildSubRow(entry);
    currentMain_ = main;
    int pageId = pageIdOf(main);
    core::RememberedTabs(group_) = {main, pageId};
    update();
    Q_EMIT TabClick(pageId);
}

void VoTabStrip::rebuildSubRow(const MainTabEntry& entry) {
    // Hidden first and shown again only for two or more sub tabs; the hidden state is what
    // SubTabCount and SubRowVisible read.
    subRow_->hide();
    while (subRow_->count() > 0) subRow_->removeTab(0);
    if (entry.subs.size() <= 1) return;
    QStringList captions;
    for (size_t k = 0; k < entry.subs.size(); ++k) {
        captions.append(entry.subs[k].caption);
        int index = subRow_->addTab(entry.subs[k].caption);
        subRow_->setTabToolTip(index, QString("Key Shift+Ctrl+%1").arg(k + 1));
    }
    setFont(FontOfType(kSubFontType));
    padRow(subRow_, captions, font());
    subRow_->select(entry.rememberedSub);
    subRow_->show();
    layoutRows();
}

// font must be the one the row draws with, or the blanks counted here will not centre the
// captions.
void VoTabStrip::padRow(Row* row, const QStringList& captions, const QFont& font) {
    PaddedRow padded = PadTabCaptions(
        captions, [&](const QString& text) { return gui::TextPixels(text, font); });
    for (int i = 0; i < padded.captions.size() && i < row->count(); ++i)
        row->setTabText(i, padded.captions[i]);
    row->setTabWidth(padded.tabWidth);
    layoutRows();
}

// With a blank of 4, a digit of 8 and captions 40 and 80 wide, the tab width is 80 + 32 + 8 = 120.
// The fills are 14 and 4 blanks, half of them placed before each caption, and both padded texts
// come to 116 pixels.
VoTabStrip::PaddedRow VoTabStrip::PadTabCaptions(
    const QStringList& captions, const std::function<int(const QString&)>& widthOf) {
    PaddedRow padded;
    // Keeps the division below from dividing by zero when the font reports no width for a blank.
    int blank = std::max(1, widthOf(" "));
    int digit = widthOf("1");
    int widest = 0;
    for (const QString& caption : captions) widest = std::max(widest, widthOf(caption));
    // The eight blanks cover the one before the number, four of fill, the two extra at the end and
    // one to spare.
    padded.tabWidth = widest + 8 * blank + digit;
    for (int k = 0; k < captions.size(); ++k) {
        int fill = std::max(0, (widest + 4 * blank - widthOf(captions[k])) / blank);
        padded.captions.append(" " + QString::number(k + 1) + QString(fill / 2, ' ') + captions[k] +
                               QString(fill / 2 + 2, ' '));
    }
    return padded;
}

int VoTabStrip::MainTabCount() const {
    return static_cast<int>(entries_.size());
}

int VoTabStrip::SubTabCount() const {
    // isHidden tells whether the row itself was hidden; isVisible would also be false while the
    // window around the strip is not yet shown.
    return subRow_->isHidden() ? 0 : subRow_->count();
}

bool VoTabStrip::SubRowVisible() const {
    return !subRow_->isHidden();
}

int VoTabStrip::CurrentSubTab() const {
    if (currentMain_ < 0) return -1;
    return entries_[currentMain_].rememberedSub;
}

int VoTabStrip::CurrentPageId() const {
    return currentMain_ < 0 ? -1 : pageIdOf(currentMain_);
}

int VoTabStrip::pageIdOf(int main) const {
    // Needs a valid main index; callers check it or pass currentMain_ once it is not -1.
    const MainTabEntry& entry = entries_[main];
    return entry.subs[entry.rememberedSub].pageId;
}

QString VoTabStrip::MainTabText(int index) const {
    return mainRow_->tabText(index);
}
QString VoTabStrip::SubTabText(int index) const {
    return subRow_->tabText(index);
}
QString VoTabStrip::MainTabToolTip(int index) const {
    return mainRow_->tabToolTip(index);
}
QString VoTabStrip::SubTabToolTip(int index) const {
    return subRow_->tabToolTip(index);
}

void VoTabStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRows();
}

void VoTabStrip::layoutRows() {
    int mainHeight = mainRow_->sizeHint().height();
    mainRow_->setGeometry(0, 0, width(), mainHeight);
    int left = gui::twipsToPixels(kSubRowLeftTwips);
    // If 400 twips come to 26 pixels and the main row is 30 high, the sub row starts at 32, so the
    // rows never overlap.
    int top = std::max(gui::twipsToPixels(kSubRowTopTwips), mainHeight + 2);
    subRow_->setGeometry(left, top, std::max(0, width() - 2 * left), subRow_->sizeHint().height());
}

// The frame of the main row encloses the sub row, as a tab page encloses its content.
void VoTabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // bottom() is the row's last pixel line, not the one after it: for a height of 30 the frame
    // starts at 29 and joins the tabs without a gap.
    int top = mainRow_->geometry().bottom();
    frame.rect = QRect(0, top, width(), height() - top);
    frame.shape = QTabBar::RoundedNorth;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

}  // namespace dd::controls
