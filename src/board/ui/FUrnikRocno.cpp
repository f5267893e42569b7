/*
 * Assembles the timetable board's page from its controls and connects them with the
 * BoardController. Signals, keys and wheel turns go to the controller through run(), which also
 * reports errors and counts how deep the page is inside the controller. The controller answers
 * through the view methods in the last part, which hand its orders on to the controls. While a
 * lesson is carried, the pointer handlers here move the carrier and mark the cell or list under
 * it, and a click on the carrier drops it there. Controls are placed in pixels but the controller
 * reckons in twips, so positions are converted on the way.
 */
#include "board/ui/FUrnikRocno.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

#include "board/SidePanelWay.h"
#include "board/ui/BoardUi.h"
#include "board/ui/FDolocitevProstora.h"
#include "board/ui/VoPrenosnik.h"
#include "board/ui/VoSprotniInfo.h"
#include "board/ui/VoUrnik.h"
#include "board/ui/VoUrnikInfo.h"
#include "board/ui/VoUrnikOpozorilo.h"
#include "controls/FocusChain.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/FGlavna.h"
#include "shell/Guarded.h"
#include "shell/KeyDispatch.h"
#include "shell/Navigation.h"
#include "shell/PageLayout.h"
#include "shell/PageRegistry.h"
#include "shell/UnscheduleQuestion.h"
#include "shell/WindowHelpers.h"

namespace dd::board {
namespace {

constexpr int kPageWidth = 15135, kPageHeight = 9165;  // twips
// The left column holds the unit and teacher lists side by side, the side panel (or the
// warning bar in its place) below them.
constexpr int kListWidth = 2085, kTeacherListLeft = 2160;
// 2160 + 2085 = 4245 twips; the frame with the grid starts a little further right, at 4320.
constexpr int kLeftColumnRight = kTeacherListLeft + kListWidth;
constexpr int kCarrierWidth = 960;  // twips
// How far NudgeCarrier shifts the carrier to the right.
constexpr int kCarrierNudge = 100;  // twips
constexpr int kCtrlHeld = 2;        // in the shift mask of a key
// The menus that EnableMainControls switches together with the tab strip.
const char* const kMainMenus[] = {"MenuDatoteka", "MenuUrejanje", "MenuPrikaziInIzpisi"};

// Takes the place in twips, relative to the widget's parent, and rounds each value to pixels by
// itself.
void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

// Turns a widget's pixel position or size into the twips that the controller and the mouse offsets
// use.
int Twips(int pixels) {
    return pixels * gui::kTwipsPerPixel;
}

// Null when the main window is missing or of another class, so callers test the result.
shell::FGlavna* Main() {
    return qobject_cast<shell::FGlavna*>(shell::ui::MainWindow());
}

// Null without a main window; the setters below skip such an item instead of failing.
QAction* Item(const char* name) {
    shell::FGlavna* main = Main();
    return main ? main->MenuItem(QString::fromLatin1(name)) : nullptr;
}

}  // namespace

void RegisterBoardPage() {
    shell::RegisterPageWindow(core::window::kFUrnikRocno,
                              [](QWidget* parent) { return new FUrnikRocno(parent); });
}

// The controller receives the page as its view while the page is still under construction, so it
// must not call the view's methods before the controls exist.
FUrnikRocno::FUrnikRocno(QWidget* parent)
    : shell::ToolPage(parent, {.bar = false, .enterMovesOn = false}),
      m_(timetable::SharedModel()),
      controller_(std::make_unique<BoardController>(connection(), m_, *this)),
      oddelekDG_(new controls::VoDataGrid(this)),
      uciteljDG_(new controls::VoDataGrid(this)),
      sprotniInfo_(new VoSprotniInfo(this)),
      opozorilo_(new VoUrnikOpozorilo(this)),
      statusLine_(new controls::VoStatusLine(this)),
      frame_(new controls::VoFrame(this)),
      frameCaptionL_(new controls::VoLabel(frame_)),
      urnik_(new VoUrnik(frame_)),
      urnikInfo_(new VoUrnikInfo(frame_)),
      prenosnik_(new VoPrenosnik(frame_)) {
    setObjectName(core::window::kFUrnikRocno);
    // Building comes first, so that signals the controls send while being set up reach no handler.
    build();
    connectEvents();
}

FUrnikRocno::~FUrnikRocno() {
    // Undoes the hook that showPage sets.
    gui::UnhookMouseWheel(this);
    // The lists' recordsets go with the controller, before the base class hides the grids
    // (which then ask their rows again): a page closed while shown must not read them.
    for (controls::VoDataGrid* grid : {oddelekDG_, uciteljDG_}) grid->setDataSource(nullptr);
}

void FUrnikRocno::build() {
    resize(gui::twipsToPixels(kPageWidth), gui::twipsToPixels(kPageHeight));
    // Without tracking, Qt sends mouse moves only while a button is held, and plain hovering would
    // never reach clearHover.
    setMouseTracking(true);
    oddelekDG_->setObjectName(QStringLiteral("OddelekDG"));
    uciteljDG_->setObjectName(QStringLiteral("UciteljDG"));
    for (controls::VoDataGrid* grid : {oddelekDG_, uciteljDG_}) {
        grid->setDataField(QStringLiteral("Oznaka"));
        grid->setDataFieldCaption(QStringLiteral("Label"));
        // The focus lands in the grid's inner view, so that is the object to watch; eventFilter
        // compares with the same View().
        grid->View()->installEventFilter(this);
    }
    oddelekDG_->setCaption(QStringLiteral("Units"));
    uciteljDG_->setCaption(QStringLiteral("Teachers"));
    oddelekDG_->Move(0, 60, kListWidth, 5700);
    uciteljDG_->Move(kTeacherListLeft, 60, kListWidth, 5700);
    // The panels below the lists and the status line keep on the right the page's one
    // margin: from the lists' right edge, and from the page's.
    using shell::ui::kFirstColumnX;
    Place(sprotniInfo_, 0, 5820, kLeftColumnRight - kFirstColumnX, 3075);
    Place(opozorilo_, 0, 5880, kLeftColumnRight - kFirstColumnX, 2865);
    opozorilo_->hide();
    Place(statusLine_, 0, 8805, Twips(width()) - kFirstColumnX, 300);
    frame_->setFrameType(controls::VoFrame::kNoFrame);
    frame_->setCaptionShown(false);
    Place(frame_, 4320, 60, 10695, 8730);
    frame_->setMouseTracking(true);
    frameCaptionL_->setObjectName(QStringLiteral("FrameCaptionL"));
    Place(frameCaptionL_, 120, 120, 7710, 330);
    // The grid, the info panel and the carrier are all children of frame_, so their positions
    // share one origin and can be added and compared directly. Moving one of them to another
    // parent would break the carrier's arithmetic.
    Place(urnik_, 0, 480, 7875, 8235);
    Place(urnikInfo_, 7920, 120, 2685, 8535);
    Place(prenosnik_, 1200, 1080, 660, 252);
    prenosnik_->hide();
    // The carrier must lie above its siblings, the grid and the info panel, to be seen while it
    // crosses them.
    prenosnik_->raise();
    // Page loaded: the carrier's width (its period height follows the grid when shown).
    prenosnik_->resize(gui::twipsToPixels(kCarrierWidth), prenosnik_->height());
    urnik_->setModel(&m_);
    urnikInfo_->setModel(&m_);
    sprotniInfo_->setModel(&m_);
    // Lets eventFilter notice the pointer entering the side panel.
    sprotniInfo_->installEventFilter(this);
}

void FUrnikRocno::connectEvents() {
    connect(oddelekDG_, &controls::VoDataGrid::RowColChange, this, [this] {
        // A row change that arises while the controller is at work comes from its own changes to
        // the list and not from the planner, so it is not passed back.
        if (!inController_) run([](BoardController& c) { c.Page().UnitRowChanged(); });
    });
    connect(uciteljDG_, &controls::VoDataGrid::RowColChange, this, [this] {
        if (!inController_) run([](BoardController& c) { c.Page().TeacherRowChanged(); });
    });
    for (controls::VoDataGrid* grid : {oddelekDG_, uciteljDG_})
        connect(grid, &controls::VoDataGrid::SameRecordClick, this,
                [this] { run([](BoardController& c) { c.Page().SameRecordClick(); }); });
    connect(urnik_, &VoUrnik::TerminClick, this,
            [this](int day, int period, int lesson, int block, int x, int y) {
                // A lesson can be picked up just while no change is pending and editing is
                // allowed.
                if (m_.ChangeCount > 0 || !controller_->state().EditingEnabled) return;
                // x and y arrive in twips inside the grid. The carrier is brought to the clicked
                // point before the controller takes up the lesson, so that it does not first
                // appear at its old place.
                moveCarrierTo(urnik_->x() * gui::kTwipsPerPixel + x, Twips(urnik_->y()) + y);
                run([=](BoardController& c) { c.Moves().TerminClick(day, period, lesson, block); });
            });
    connect(urnik_, &VoUrnik::TerminMouseMove, this, &FUrnikRocno::gridMouseMove);
    connect(urnik_, &VoUrnik::MouseOut, this, &FUrnikRocno::clearHoverAtPointer);
    connect(urnik_, &VoUrnik::TerminMouseDown, this,
            [this](int day, int period, int lesson, int block, int button) {
                if (button != kButtonRight) return;
                bool open = false;
                run([&](BoardController& c) {
                    // The controller decides whether the menu may open. If the call fails, open
                    // stays false and no menu appears.
                    open = c.Moves().GridRightButton(day, period, lesson, block);
                });
                // The menu runs its own event loop, so it opens after run() has ended. Inside
                // run() the raised inController_ would hold back row changes for as long as the
                // menu stayed open.
                if (open) popUp();
            });
    connect(urnikInfo_, &VoUrnikInfo::NerazporejeniClick, this, [this](int block, int x, int y) {
        // The same condition as for a click in the grid; here the point lies in the info panel.
        if (m_.ChangeCount > 0 || !controller_->state().EditingEnabled) return;
        moveCarrierTo(Twips(urnikInfo_->x()) + x, Twips(urnikInfo_->y()) + y);
        run([=](BoardController& c) { c.Moves().NerazporejeniClick(block); });
    });
    connect(urnikInfo_, &VoUrnikInfo::NerazporejeniMove, this, &FUrnikRocno::listMouseMove);
    connect(urnikInfo_, &VoUrnikInfo::NerazporejeniMovePredmet, this, [this](int block) {
        run([=](BoardController& c) { c.Moves().HoverUnscheduled(block); });
    });
    connect(urnikInfo_, &VoUrnikInfo::MouseOut, this, &FUrnikRocno::clearHoverAtPointer);
    connect(urnikInfo_, &VoUrnikInfo::RightMouseDown, this, [this] {
        if (controller_->state().PopupAllowed) popUp();
    });
    connect(urnikInfo_, &VoUrnikInfo::ZgodovinaDblClick, this, [this](int index) {
        run([=](BoardController& c) { c.History().RollBack(index + 1, true); });
    });
    connect(prenosnik_, &VoPrenosnik::MouseMove, this,
            [this](int, int, int dX, int dY) { carrierMoved(dX, dY); });
    connect(prenosnik_, &VoPrenosnik::Click, this, [this] {
        // The carrier lies under the pointer and takes the click itself, so the target is the cell
        // that the grid last marked, normally by OznaciTermin in carrierMoved. Both values are
        // copied before the controller starts, as it may change the mark.
        const int day = urnik_->IzbranDan, period = urnik_->IzbranaUra;
        run([=](BoardController& c) { c.Moves().Drop(day, period); });
    });
    connect(prenosnik_, &VoPrenosnik::MouseDown, this, [this](int button, int, int, int) {
        if (controller_->state().EditingEnabled) statusLine_->setText(QString());
        if (button != kButtonRight) return;
        // A right click on the carrier belongs to no grid cell. Setting -1 keeps the menu's
        // commands from working with a cell that was active earlier.
        m_.Board.ActiveDay = -1;
        m_.Board.ActivePeriod = -1;
        popUp();
    });
    connect(opozorilo_, &VoUrnikOpozorilo::Potrdi, this,
            [this] { run([](BoardController& c) { c.History().PotrditevSprememb(true); }); });
    connect(opozorilo_, &VoUrnikOpozorilo::Preklici, this,
            [this] { run([](BoardController& c) { c.History().PotrditevSprememb(false); }); });
    connect(opozorilo_, &VoUrnikOpozorilo::NovaMenjava, this,
            [this] { run([](BoardController& c) { c.Commands().PopUpMenuMenjava(); }); });
}

// Calls f with the controller inside shell::reported. inController_ is a counter and not a flag
// because the calls can nest: an inner run() that ends must not let row changes through while the
// outer one is still going. The count is lowered by a plain statement, so shell::reported has to
// keep exceptions from passing beyond it.
template <class F>
void FUrnikRocno::run(F f) {
    ++inController_;
    shell::reported([&] { f(*controller_); });
    --inController_;
}

// ---- showing --------------------------------------------------------------------------------

void FUrnikRocno::showPage(int pageId) {
    // The destructor removes this hook.
    gui::HookMouseWheel(this, this);
    // The grid lays itself out when first shown; the carrier and the zones need its sizes.
    show();
    // VisinaTermina is in twips and is valid once show() has laid out the grid; the carrier takes
    // its period height in pixels.
    prenosnik_->setVisinaUre(urnik_->VisinaTermina / gui::kTwipsPerPixel);
    run([pageId](BoardController& c) { c.PrikaziForm(pageId); });
    shell::ui::ShowAndActivate(this);
    // Asked after PrikaziForm has run, so the panel follows the state that the controller has
    // settled on for this page.
    if (!controller_->state().EditingEnabled) urnikInfo_->setEnabled(false);
}

bool FUrnikRocno::RefuseUnload() {
    // The board has no record-editing protocol; pending changes keep the menus disabled.
    return false;
}

// The arguments are references, but none is changed here; the controller gets a copy of delta.
void FUrnikRocno::MouseWheel(int&, int& delta, int&, int&) {
    const int d = delta;
    run([d](BoardController& c) { c.Commands().MouseWheel(d); });
}

void FUrnikRocno::PopUpMenu(shell::PopUpCommand command) {
    using shell::PopUpCommand;
    // The switch has no default, so a command without a case does nothing, and a compiler can warn
    // when a new one is added to the enum.
    run([command](BoardController& c) {
        switch (command) {
            case PopUpCommand::NovProstor:
                c.Commands().PopUpMenuNovProstor();
                break;
            case PopUpCommand::Najdi:
                c.Commands().PopUpMenuNajdi();
                break;
            case PopUpCommand::Menjava:
                c.Commands().PopUpMenuMenjava();
                break;
            case PopUpCommand::StalenVnos:
                c.Commands().PopUpMenuStalenVnos();
                break;
            case PopUpCommand::PreklopUrnikov:
                c.Commands().PopUpMenuPreklopUrnikov();
                break;
            case PopUpCommand::PreklopOznak:
                c.Commands().PopUpMenuPreklopOznak();
                break;
            case PopUpCommand::BrisiUrnikOddelka:
                c.Commands().PopUpMenuBrisiUrnikOddelka();
                break;
            case PopUpCommand::KorakNazaj:
                c.Commands().PopUpMenuKorakNazaj();
                break;
            case PopUpCommand::PrekliciVse:
                c.Commands().PopUpMenuPrekliciVse();
                break;
        }
    });
}

// Opens the main window's shared menu at the pointer and returns once it has closed.
void FUrnikRocno::popUp() {
    shell::FGlavna* main = Main();
    if (main && main->PopUp1()) main->PopUp1()->exec(QCursor::pos());
}

// ---- keys and the pointer -------------------------------------------------------------------

// The lists tell the controller when they take the focus. The pointer that reaches the side
// panel has ended its way there: leaving the panel clears it.
bool FUrnikRocno::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sprotniInfo_ && event->type() == QEvent::Enter) leftCellAt_.reset();
    if (event->type() != QEvent::FocusIn) return shell::ToolPage::eventFilter(watched, event);
    if (watched == oddelekDG_->View())
        run([](BoardController& c) { c.Page().UnitListFocus(); });
    else if (watched == uciteljDG_->View())
        run([](BoardController& c) { c.Page().TeacherListFocus(); });
    // The focus event is reported but not consumed, so the grid still receives it.
    return false;
}

bool FUrnikRocno::keyDown(int keyCode, int shift, const QKeyEvent& event) {
    // Tab keys are tried first; the controller sees a key just when it did not switch the tab.
    if (tabKey(event, shift)) return true;
    if (keyCode == 0) return false;
    // Stays false when the command fails, so the key then counts as not handled.
    bool handled = false;
    run([&](BoardController& c) { handled = c.Commands().KeyDown(keyCode, shift); });
    return handled;
}

void FUrnikRocno::keyUp(int keyCode, int, const QKeyEvent& event) {
    // Qt sends release events for a held key's repeats too; the controller is told of the real
    // release alone.
    if (!event.isAutoRepeat()) run([keyCode](BoardController& c) { c.Page().KeyUp(keyCode); });
}

// Ctrl(+Shift)+digit chooses a tab, as on the data pages; not while the tab strip is disabled
// (a lesson carried or a chain of moves waiting for its confirmation).
bool FUrnikRocno::tabKey(const QKeyEvent& key, int shift) {
    // The mask is tested by bit, so Ctrl together with other keys passes as well: 3 & 2 is 2,
    // while 1 & 2 is 0.
    if (!(shift & kCtrlHeld) || !shell::ui::TabStripEnabled()) return false;
    int digit = shell::DigitKeyOf(&key);
    // A digit of 0 means that the key is no digit key.
    return digit != 0 && shell::CheckTabSelect(digit, shift);
}

void FUrnikRocno::mouseMoveEvent(QMouseEvent* event) {
    clearHover(event->position().toPoint());
    shell::ToolPage::mouseMoveEvent(event);
}

// The MouseOut signals are handled without a position, so it is read from the cursor and mapped to
// the page.
void FUrnikRocno::clearHoverAtPointer() {
    clearHover(mapFromGlobal(QCursor::pos()));
}

// Takes at in pixels of the page, as the panel's geometry is. With a grown panel from x -20 to 290
// and y 370 to 610, a pointer that left the cells at (400, 200) and is now at (380, 240) moves by
// (-20, 40) a step. After 5.5 steps it would be at (290, 420), on the panel's edge, so toward is
// true. Without a remembered leaving point, toward is true just inside the panel itself.
void FUrnikRocno::clearHover(const QPoint& at) {
    const QRect panel = sprotniInfo_->geometry();
    const QRect way = panel.adjusted(-kSidePanelWayMargin, -kSidePanelWayMargin,
                                     kSidePanelWayMargin, kSidePanelWayMargin);
    const bool toward = panel.contains(at) || (leftCellAt_ && OnTheWayTo(*leftCellAt_, at, way));
    run([toward](BoardController& c) { c.Moves().ClearHover(toward); });
}

int FUrnikRocno::carrierLeft() const {
    return Twips(prenosnik_->x());
}

int FUrnikRocno::carrierTop() const {
    return Twips(prenosnik_->y());
}

// The position is that of the carrier's top left corner within frame_.
void FUrnikRocno::moveCarrierTo(int leftTwips, int topTwips) {
    prenosnik_->move(gui::twipsToPixels(leftTwips), gui::twipsToPixels(topTwips));
}

void FUrnikRocno::gridMouseMove(int day, int period, int lesson, int block, int x, int y) {
    // The pointer is over the grid, so it can no longer be in the info panel.
    urnikInfo_->MouseIn = false;
    if (controller_->state().Carrying) {
        controller_->state().HoverCleared = false;
        // Subtracting the offsets keeps the point where the carrier is held under the pointer.
        // With the grid's left edge at 0, x at 3000 and an offset of 300, the carrier's left edge
        // goes to 2700.
        moveCarrierTo(Twips(urnik_->x()) + x - prenosnik_->MouseOffsetX,
                      Twips(urnik_->y()) + y - prenosnik_->MouseOffsetY);
        // carrierMoved hides the carrier outside its zone; coming back over the grid shows it
        // again.
        prenosnik_->show();
        return;
    }
    // Overwritten with each move over the cells, so once the pointer has gone it holds the point
    // where it left them. It is converted from twips in the grid to pixels of the page, which
    // clearHover needs. Moves with a carried lesson return earlier and leave it alone.
    leftCellAt_ = urnik_->mapTo(this, QPoint(x, y) / gui::kTwipsPerPixel);
    run([=](BoardController& c) { c.Moves().HoverCell(day, period, lesson, block); });
}

void FUrnikRocno::listMouseMove(int x, int y) {
    // Brings the carrier back when the pointer returns over the list, as gridMouseMove does over
    // the grid.
    if (!controller_->state().Carrying) return;
    // The last 200 twips at the panel's right edge do not call the carrier back.
    if (x >= Twips(urnikInfo_->width()) - 200) return;
    prenosnik_->show();
    moveCarrierTo(Twips(urnikInfo_->x()) + x - prenosnik_->MouseOffsetX,
                  Twips(urnikInfo_->y()) + y - prenosnik_->MouseOffsetY);
}

// dX and dY are the pointer's movement in twips. The new position is tested before the carrier
// goes there: inside the zone the carrier follows and either a cell or the list may be marked,
// outside it the carrier hides and the marks are removed.
void FUrnikRocno::carrierMoved(int dX, int dY) {
    BoardPageState& s = controller_->state();
    const int left = carrierLeft() + dX, top = carrierTop() + dY;
    if (s.EditingEnabled) statusLine_->setText(QString());
    if (controller_->Moves().InCarrierZone(left, top, prenosnik_->MouseOffsetX,
                                           prenosnik_->MouseOffsetY)) {
        moveCarrierTo(left, top);
        // The grid is asked with the carrier's top left corner, measured from the grid's own
        // corner.
        if (urnik_->OznaciTermin(left - Twips(urnik_->x()), top - Twips(urnik_->y()))) {
            // The controller is not used here; run() serves to report an error from the side panel
            // and to hold back row changes.
            run([this](BoardController&) {
                sprotniInfo_->Prikazi(urnik_->IzbranDan, urnik_->IzbranaUra, urnik_->IzbranTermin);
            });
            // With a cell as the target, the list must not look like one too.
            urnikInfo_->setOznaceniNerazporejeni(false);
            s.HoverCleared = false;
            return;
        }
        // No day is chosen, so there is no cell for the side panel to show.
        if (urnik_->IzbranDan <= 0) sprotniInfo_->Clear();
        // What counts is the held point, not the carrier's edge. With the list zone starting at
        // 7920, a left edge at 7700 and an offset of 300, the held point is at 8000 and the list
        // is marked.
        urnikInfo_->setOznaceniNerazporejeni(s.ListZone.left < left + prenosnik_->MouseOffsetX);
    } else {
        // The lesson is still carried; the carrier appears again when the pointer comes back over
        // the grid or the list.
        prenosnik_->hide();
        urnik_->BrisiOznacboTermina();
        sprotniInfo_->Clear();
        urnikInfo_->setOznaceniNerazporejeni(false);
    }
    s.HoverCleared = false;
}

// ---- BoardView ------------------------------------------------------------------------------

void FUrnikRocno::ShowStatusCells() {
    statusLine_->setStatusShown(true);
}
void FUrnikRocno::SetStatus1(const QString& text) {
    statusLine_->setStatus1(text);
}
void FUrnikRocno::SetStatus2(const QString& text) {
    statusLine_->setStatus2(text);
}
void FUrnikRocno::SetStatusText(const QString& text) {
    statusLine_->setText(text);
}
void FUrnikRocno::SetWarningText(const QString& text) {
    statusLine_->setWarningText(text);
}
void FUrnikRocno::SetEmphasisedText(const QString& text) {
    statusLine_->setEmphasisedText(text);
}
void FUrnikRocno::SetCaption(const QString& text) {
    frameCaptionL_->setCaption(text);
}

// Draws the grid and the unscheduled list anew and gives the grid the focus, so that keys work on
// the board.
void FUrnikRocno::DrawWeek() {
    urnik_->Prikazi();
    urnikInfo_->PrikaziNerazporejene();
    shell::ui::SafeSetFocus(urnik_);
    urnikInfo_->PrikaziPreUciPro();
}

// Unlike DrawWeek, leaves the unscheduled list and the focus as they are, but refreshes the side
// panel.
void FUrnikRocno::RedrawWeek() {
    urnik_->Prikazi();
    urnikInfo_->PrikaziPreUciPro();
    sprotniInfo_->Refresh();
}

void FUrnikRocno::ClearGrid() {
    urnik_->ResetAll();
}

// The data source is set again after each rebuild, so that the grid takes up the list's new rows.
// Row changes this causes during a controller call are held back by inController_.
void FUrnikRocno::ListRebuilt(bool teacherList) {
    controls::VoDataGrid* grid = teacherList ? uciteljDG_ : oddelekDG_;
    grid->setDataSource(teacherList ? &controller_->Lists().TeacherList()
                                    : &controller_->Lists().UnitList());
    grid->setCaption(teacherList ? QStringLiteral("Teachers") : QStringLiteral("Units"));
}

// Marks one list and unmarks the other, so the two are never highlighted together.
void FUrnikRocno::HighlightList(bool teacher) {
    uciteljDG_->setIzbran(teacher);
    oddelekDG_->setIzbran(!teacher);
}

void FUrnikRocno::SetPopupCaptions(const QString& viewSwitch, const QString& labels) {
    if (QAction* item = Item("PopUpMenuPreklopUrnikov")) item->setText(viewSwitch);
    if (QAction* item = Item("PopUpMenuPreklopOznak")) item->setText(labels);
}

void FUrnikRocno::SetPopupEnabled(bool stepBack, bool replacement, bool cancelAll,
                                  bool unschedule) {
    if (QAction* item = Item("PopUpMenuKorakNazaj")) item->setEnabled(stepBack);
    if (QAction* item = Item("PopUpMenuMenjava")) item->setEnabled(replacement);
    if (QAction* item = Item("PopUpMenuPrekliciVse")) item->setEnabled(cancelAll);
    if (QAction* item = Item("PopUpMenuBrisiUrnikOddelka")) item->setEnabled(unschedule);
}

void FUrnikRocno::SetPermanentCheck(bool on) {
    if (QAction* item = Item("PopUpMenuStalenVnos")) {
        // Qt shows a check mark on checkable actions only, so this has to be set as well.
        item->setCheckable(true);
        item->setChecked(on);
    }
}

void FUrnikRocno::EnableMainControls(bool enabled) {
    for (const char* name : kMainMenus)
        if (QAction* item = Item(name)) item->setEnabled(enabled);
    // tabKey asks for the strip's state, so this switches the Ctrl+digit keys along with it.
    shell::ui::EnableTabStrip(enabled);
}

void FUrnikRocno::ShowWarningBar(bool visible, bool fromReplacement) {
    // The bar is told what it asks about before it appears; hiding it leaves that setting alone.
    if (visible) opozorilo_->setIzMenjave(fromReplacement);
    opozorilo_->setVisible(visible);
    // The bar covers nearly the same place as the side panel, which stays visible, so it has to be
    // brought to the front.
    if (visible) opozorilo_->raise();
}

void FUrnikRocno::EnableInfoPanel(bool enabled) {
    urnikInfo_->setEnabled(enabled);
}

void FUrnikRocno::ShowCarrier(bool visible) {
    prenosnik_->setVisible(visible);
    // Keeps the carrier above the grid and the info panel whenever it is shown.
    if (visible) prenosnik_->raise();
}

void FUrnikRocno::SetCarrierLabel(const QString& label) {
    prenosnik_->setOznaka(label);
}

void FUrnikRocno::SetCarrierPeriods(int periods) {
    prenosnik_->setSteviloUr(periods);
}

void FUrnikRocno::NudgeCarrier() {
    moveCarrierTo(carrierLeft() + kCarrierNudge, carrierTop());
}

void FUrnikRocno::AddHistoryLine() {
    urnikInfo_->DodajZgodovino();
}

void FUrnikRocno::AddPlacementLine() {
    urnikInfo_->DodajZadnjiDelZgodovine();
}

void FUrnikRocno::ClearHistory(int keep) {
    urnikInfo_->ZGodovinaClear(keep);
}

void FUrnikRocno::MarkUnscheduledList(bool marked) {
    urnikInfo_->setOznaceniNerazporejeni(marked);
}

bool FUrnikRocno::UnscheduledListMarked() const {
    return urnikInfo_->OznaceniNerazporejeni();
}

void FUrnikRocno::ShowSideCell(int day, int period, int termin) {
    sprotniInfo_->Prikazi(day, period, termin);
}

void FUrnikRocno::ShowSideBlock(int block) {
    sprotniInfo_->PrikaziNerazporejenega(block);
}

void FUrnikRocno::ClearSide() {
    sprotniInfo_->Clear();
}

void FUrnikRocno::ClearGridMark() {
    urnik_->BrisiOznacboTermina();
}

// Positions are measured within frame_, from the same origin as carrierLeft and carrierTop, so
// that the controller can compare them with the carrier's. Widget positions are converted from
// pixels; the values that the controls compute themselves are passed on as they are.
ZoneGeometry FUrnikRocno::Geometry() const {
    ZoneGeometry g;
    g.gridLeft = Twips(urnik_->x());
    g.gridTop = Twips(urnik_->y());
    g.terminiLeft = urnik_->TerminiLeft();
    g.terminiRight = urnik_->TerminiRight();
    g.terminiTop = urnik_->TerminiTop();
    g.terminiBottom = urnik_->TerminiBottom();
    g.panelLeft = Twips(urnikInfo_->x());
    g.panelTop = Twips(urnikInfo_->y());
    g.panelWidth = Twips(urnikInfo_->width());
    g.nerazporejeniTop = urnikInfo_->NerazporejeniTop();
    g.nerazporejeniBottom = urnikInfo_->NerazporejeniBottom();
    return g;
}

void FUrnikRocno::Beep() {
    QApplication::beep();
}

void FUrnikRocno::ReportFailure(const std::exception& error) {
    core::ReportError(error);
}

// A warning with Yes and No; the first key agrees.
bool FUrnikRocno::AskReserved(const QString& text) {
    // The result is the position of the pressed button in the list, so Yes must stay first for 0
    // to mean agreement.
    return core::ShowMessageWithButtons(
               text, core::kIconWarning,
               {core::ToInt(core::CommandId::Yes), core::ToInt(core::CommandId::No)}) == 0;
}

// The report as the loader wrote it, its words not quoted.
void FUrnikRocno::ShowLoadReport(const QString& report) {
    core::ShowMessage(core::kMsgInfo, report, QVariant(), QVariant(), false);
}

bool FUrnikRocno::ShowRoomDialog(bool potrjevanje) {
    return ShowRoomChoiceDialog(m_, potrjevanje);
}

bool FUrnikRocno::ShowUnscheduleDialog(const QStringList& texts, bool& includePermanent) {
    const shell::UnscheduleAnswer answer = shell::AskUnschedule(texts, m_.Board.TeacherView);
    // Set even when the planner declines, so the caller should go by the returned answer first.
    includePermanent = answer.includePermanent;
    return answer.confirmed;
}

void FUrnikRocno::FindInList(bool teacherList) {
    (teacherList ? uciteljDG_ : oddelekDG_)->Find(QString(), false);
}

bool FUrnikRocno::MoveList(db::Recordset& list, int move) {
    // The list is recognised by its address, not its content: whatever is not the controller's
    // teacher list moves the unit grid.
    controls::VoDataGrid* grid =
        &list == &controller_->Lists().TeacherList() ? uciteljDG_ : oddelekDG_;
    return grid->RecordMove(move);
}

}  // namespace dd::board
