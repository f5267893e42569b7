/*
 * Runs the page that creates a new project from chosen parts of an existing one. The choice is
 * held in selection_, and the controls only mirror it: a click or list change is passed to
 * selection_, then showSelection refreshes the boxes, lists, path and save key together.
 * PrikaziForm places the controls, shows the page and asks for the source file straight away.
 * Saving goes through UvoziUrnik, which closes the source and the page only after the project has
 * been created.
 */
#include "shell/FUvoz.h"

#include <QFontMetrics>
#include <algorithm>

#include "controls/FocusChain.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoFrame.h"
#include "controls/VoNapis.h"
#include "controls/VoText.h"
#include "core/IniFile.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "platform/gui/Twips.h"
#include "platform/sys/Clock.h"
#include "shell/KeyDispatch.h"
#include "shell/Navigation.h"
#include "shell/PageLayout.h"
#include "shell/PageRegistry.h"
#include "shell/WindowHelpers.h"

namespace dd::shell {
namespace {

using controls::VoComndBar;

// Catalogue ids of the keys and the types that reach ButtonClick.
constexpr int kKeyCancel = 13;
constexpr int kKeyBrowse = 49;
constexpr int kKeySave = 12;
constexpr int kTypeSave = 8;
// The number 12 is the save key's id and also the cancel type. Ids go out to the command bar and
// types come back in ButtonClick, so the two sets must not be mixed.
constexpr int kTypeCancel = 12;
constexpr int kTypeBrowse = 27;

// Geometry in twips.
constexpr int kListWidth = 2570;
constexpr int kRowHeight = 390;
constexpr int kLeft = 120;
constexpr int kPathWidth = 10000;
constexpr int kPathLeft = 1450;  // from the caption's left
constexpr int kBoxWidth = 10000;
constexpr int kChoiceBoxWidth = 5000;
constexpr int kFrameWidth = 10400;
constexpr int kFrameHeight = 3900;

// The order is that of the boxes and of the indexes in selection_; entries 1 and 2 have a list
// beside them.
const char* const kBoxCaptions[3] = {
    "Elementary data (buildings, rooms, subjects, units, teachers, programs) without students",
    "Arrangement (with corresponding teachers)",
    "Time table",
};

// Width of the path field in twips: wide enough for "..." and the last 80 characters of a
// long path in the field's own font, so that the planner sees the whole shortened path.
int PathFieldWidth(const QWidget* field) {
    constexpr int kMargins = 16;  // pixels of the field's frame and inner padding
    // 83 characters are the 3 dots and the 80 of the path, measured with the digit 0 as a typical
    // width.
    const int pixels = QFontMetrics(field->font()).horizontalAdvance(QString(83, QChar('0')));
    // The field is never narrower than 10000 - 1450 = 8550 twips.
    return std::max(kPathWidth - kPathLeft, gui::pixelsToTwips(pixels + kMargins));
}

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace

void RegisterImportPage() {
    // What is registered is a factory; the page itself is built when the registry calls it with a
    // parent.
    RegisterPageWindow(core::window::kFUvoz, [](QWidget* parent) { return new FUvoz(parent); });
}

FUvoz::FUvoz(QWidget* parent) : PageWindow(parent) {
    setObjectName(core::window::kFUvoz);
    build();
}

FUvoz::~FUvoz() = default;

void FUvoz::build() {
    vnosFrame_ = new QWidget(this);
    vnosFrame_->setObjectName("VnosFrame");
    uvozCon_ = new controls::VoFrame(vnosFrame_);
    uvozCon_->setObjectName("UvozCon");
    vhDNapis_ = new controls::VoNapis(uvozCon_);
    vhDNapis_->setObjectName("VhDNapis");
    inpF_ = new controls::VoText(uvozCon_);
    inpF_->setObjectName("InpF");
    // The path is for reading only: it changes through showSelection, after a file has been
    // picked.
    inpF_->setDisplayOnly(true);
    inpF_->setLocked(true);
    inpF_->setTabStop(false);
    podatkiNapis_ = new controls::VoNapis(uvozCon_);
    podatkiNapis_->setObjectName("PodatkiNapis");
    for (int i = 0; i < 3; ++i) {
        uvozCB_[i] = new controls::VoCheckBox(uvozCon_);
        uvozCB_[i]->setObjectName(QString("UvozCB%1").arg(i));
        uvozCB_[i]->setShowChange(false);
        uvozCB_[i]->setTag(i == 0 ? "F" : "M");
        // Boxes take the tab indexes 0, 2 and 4 and lists 3 and 5, so Tab leads from a box to its
        // own list. Index 1 stays free, as the first box has no list.
        uvozCB_[i]->setTabIndex(i * 2);
        connect(uvozCB_[i], &controls::VoCheckBox::Click, this, [this, i] { onBoxClick(i); });
    }
    // Lists exist only at 1 and 2, so every loop over uvozDC_ has to start at 1.
    for (int i = 1; i < 3; ++i) {
        uvozDC_[i] = new controls::VoComboBox(uvozCon_);
        uvozDC_[i]->setObjectName(QString("UvozDC%1").arg(i));
        uvozDC_[i]->setListFields("IME");
        uvozDC_[i]->setIdField("ID");
        uvozDC_[i]->setShowDataChanged(false);
        uvozDC_[i]->setTag(i == 2 ? "L" : "M");
        uvozDC_[i]->setTabIndex(i * 2 + 1);
        connect(uvozDC_[i], &controls::VoComboBox::Change, this, [this, i] { onListChange(i); });
    }
    commandBar_ = new controls::VoComndBarClient(this);
    connect(commandBar_, &controls::VoComndBarClient::ButtonClick, this,
            [this](int type, bool& cancel) { onButtonClick(type, cancel); });
    keys_ = std::make_unique<KeyPreview>(this);
}

void FUvoz::PrikaziForm(int) {
    hide();
    for (int i = 0; i < 3; ++i) uvozCB_[i]->setCaption(QString::fromLatin1(kBoxCaptions[i]));
    vhDNapis_->setCaption(QStringLiteral("Project file:"));
    podatkiNapis_->setCaption(QStringLiteral("Data selection") + ':');
    placeControls();
    initCommandBar();
    uvozCon_->setCaption(QStringLiteral("Existing project"));
    showSelection();
    ui::ShowAndActivate(this);
    // Asked for after the page is shown. If the dialog is cancelled, the page stays open and the
    // browse key can ask again.
    OdpriUrnikZaUvoz();
    ui::SafeSetFocus(this);
}

void FUvoz::placeControls() {
    const int pathWidth = PathFieldWidth(inpF_);
    ui::PageLayout layout(this, vnosFrame_);
    // At the smallest path width the sum is 120 + 1450 + 8550 + 240 = 10360, so kFrameWidth
    // (10400) applies; a wider path field widens the frame with it.
    layout.LayoutControl(uvozCon_, std::max(kFrameWidth, kLeft + kPathLeft + pathWidth + 2 * kLeft),
                      kFrameHeight);
    const int top = 450;
    Place(vhDNapis_, kLeft, top, 1400, kRowHeight);
    Place(inpF_, kLeft + kPathLeft, top, pathWidth, kRowHeight);
    Place(podatkiNapis_, kLeft, top + 600, 2400, kRowHeight);
    // The rows lie at 1500, 2000 and 2500 twips. The boxes with a list are only 5000 wide, which
    // leaves room for the lists at 5220.
    for (int i = 0; i < 3; ++i)
        Place(uvozCB_[i], kLeft, top + 1050 + i * 500, i == 0 ? kBoxWidth : kChoiceBoxWidth,
              kRowHeight);
    for (int i = 1; i < 3; ++i)
        Place(uvozDC_[i], kLeft + kChoiceBoxWidth + 100, top + 1050 + i * 500, kListWidth,
              kRowHeight);
    controls::InitControlChain(uvozCon_);
}

void FUvoz::initCommandBar() {
    VoComndBar* bar = controls::CommandBar();
    // There may be no command bar; the page is then shown without its keys.
    if (!bar) return;
    bar->Init(commandBar_, nullptr, {kKeyCancel, kKeyBrowse, kKeySave});
    bar->ButtonActivate(true, {kKeyCancel, kKeyBrowse});
    // Saving starts disabled; showSelection enables it once selection_ allows it.
    bar->ButtonActivate(false, {kKeySave});
    bar->setShowChangeAndResetDisabled(true);
}

// Mirrors the choice into the controls; setting them by code raises no click.
void FUvoz::showSelection() {
    for (int i = 0; i < 3; ++i) {
        uvozCB_[i]->setValue(selection_.box(i).ticked ? 1 : 0);
        uvozCB_[i]->setLocked(selection_.box(i).locked);
    }
    for (int i = 1; i < 3; ++i) {
        const core::ImportSelection::List& l = selection_.list(i);
        // List 1 shows the arrangements and list 2 the timetables; onListChange relies on the same
        // pairing.
        db::Recordset& rows = i == 1 ? selection_.arrangementRows() : selection_.timetableRows();
        // A recordset that is not open is never handed over: the list gets no source instead.
        uvozDC_[i]->setRowSource(rows.isOpen() ? &rows : nullptr);
        // The list keeps the page's width, not the one its column would ask for.
        uvozDC_[i]->resize(gui::twipsToPixels(kListWidth), gui::twipsToPixels(kRowHeight));
        // A negative index means no row is chosen, and the list is then left as it stands. The row
        // source has to be set first, since the index refers to its rows.
        if (l.current >= 0) uvozDC_[i]->setListIndex(l.current);
        uvozDC_[i]->setLocked(l.locked);
        uvozDC_[i]->setTabStop(l.tabStop);
        uvozDC_[i]->setVisible(l.visible);
    }
    inpF_->setText(selection_.ShownPath());
    if (VoComndBar* bar = controls::CommandBar())
        bar->ButtonActivate(selection_.SaveEnabled(), {kKeySave});
}

void FUvoz::OdpriUrnikZaUvoz() {
    const QString path = ui::FileDialog(ui::kFileOpen, QStringLiteral("Existing project"),
                                        core::Settings().folders[core::kSourceProjectFolder],
                                        QString(), ui::kProjectFileFilter);
    // Cancelling keeps the source opened earlier, with its choices.
    if (path.isEmpty()) return;
    const bool opened = selection_.OpenSource(path);
    // Refreshed after a failed opening too, so that the controls show the state selection_ was
    // left in.
    showSelection();
    if (opened) ui::SafeSetFocus(uvozCB_[1]);
}

void FUvoz::UvoziUrnik() {
    const QString path =
        ui::FileDialog(ui::kFileSave, QStringLiteral("Create new project"),
                       core::Settings().folders[core::kProjectFolder],
                       core::DefaultNewProjectName(sys::today()), ui::kProjectFileFilter);
    // Any result but kFinished leaves the source open and the page in place, so the planner can
    // try again with the same choice.
    if (selection_.CreateProject(path) != core::ImportSelection::kFinished) return;
    selection_.CloseSource();
    CloseChildForms();
}

void FUvoz::onButtonClick(int type, bool& cancel) {
    switch (type) {
        case kTypeSave:
            UvoziUrnik();
            // The page can still be open here, after a cancelled or failed save, so the key is
            // released. The bar is fetched only after UvoziUrnik, which may have closed the page.
            if (VoComndBar* bar = controls::CommandBar()) bar->ButtonPress(false, {kKeySave});
            break;
        case kTypeCancel:
            CloseChildForms();
            break;
        case kTypeBrowse:
            OdpriUrnikZaUvoz();
            cancel = true;
            break;
        default:
            break;
    }
}

void FUvoz::onBoxClick(int index) {
    // All controls are refreshed, not just the clicked box, so changes selection_ makes to other
    // boxes or lists show as well.
    selection_.PlannerClick(index);
    showSelection();
}

// The list stands on the chosen row of its recordset.
void FUvoz::onListChange(int index) {
    db::Recordset& rows = index == 1 ? selection_.arrangementRows() : selection_.timetableRows();
    // A change reported with no open recordset or no current row has nothing to choose and is
    // ignored.
    if (!rows.isOpen() || !rows.hasCurrentRow()) return;
    // Positions in the recordset count from 1 and indexes in selection_ from 0: the first row,
    // position 1, becomes 0.
    selection_.Choose(index, rows.absolutePosition() - 1);
    showSelection();
}

// Unloading is never refused. The call serves to close the source when the page goes away without
// a finished import.
bool FUvoz::RefuseUnload() {
    selection_.CloseSource();
    return false;
}

}  // namespace dd::shell
