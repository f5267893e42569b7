/*
 * Builds the main window and turns its menu commands into calls on the navigation and on core's
 * project functions. The constructor makes the header line, the client area, the background
 * windows and the menus, and then registers the window with ui and core. Load() sets up paths,
 * tables and options, sizes the window and reopens a project. Core reaches the caption, the menus
 * and the recent list through the project frame and the recent menu builder. Commands that replace
 * the project first close the open pages, and stop when CloseChildForms() returns false.
 */
#include "shell/FGlavna.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include "controls/Appearance.h"
#include "controls/VoHeaderLine.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/MainWindowState.h"
#include "core/PageMap.h"
#include "core/Paths.h"
#include "core/Tables.h"
#include "shell/FIskanje.h"
#include "shell/FOProgramu.h"
#include "shell/FOzadje.h"
#include "shell/Navigation.h"
#include "shell/PageRegistry.h"
#include "shell/PageWindow.h"
#include "shell/WindowHelpers.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "platform/sys/Clock.h"

namespace dd::shell {
namespace {

const QString kTitle = QStringLiteral("DadadeDeziv");
// Sizes the header line and is counted again in frameTwips(), so the two stay in step. At 96 dpi,
// 300 twips are 20 pixels.
constexpr int kHeaderHeightTwips = 300;

// The menu item of each menu group; group 1 shows the caption of its parent menu.
const char* const kGroupItems[core::kGroupCount] = {
    "MenuInfrastruktura", "MenuNastavitve",       "MenuOsnovniPodatki", "MenuRazporedi",
    "MenuUrniki",         "MenuSpremljanje",      "MenuIzpisOsnovnih",  "MenuIzpisRazporedov",
    "MenuIzpisUrnikov",   "MenuIzpisSpremljanja", "MenuRealizacija",    "MenuUcenci",
    "MenuIzpisUcencev"};

// One row of the board's menu. Its position in the table is its command number; separators take
// none.
struct PopUpItem {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    bool separatorBefore;
};

}  // namespace

FGlavna::FGlavna(QWidget* parent) : QMainWindow(parent) {
    setObjectName("FGlavna");
    setWindowTitle(kTitle);
    central_ = new QWidget(this);
    auto* layout = new QVBoxLayout(central_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    headerLine_ = new controls::VoHeaderLine(central_);
    headerLine_->setObjectName("HeaderLine");
    headerLine_->setFixedHeight(gui::twipsToPixels(kHeaderHeightTwips));
    client_ = new QWidget(central_);
    client_->setObjectName("MDIClient");
    layout->addWidget(headerLine_);
    layout->addWidget(client_, 1);
    setCentralWidget(central_);

    navigation_ = new Navigation(client_);
    navigation_->SetHeaderSink([this](const QString& text) { headerLine_->setText(text); });
    // Both functions read core::current() when they are called, so they give the state of that
    // moment and not that of construction. A timetable id of -1 counts as no timetable.
    navigation_->SetContextSource(
        [] {
            const core::CurrentContext& c = core::current();
            return core::HeaderContext{c.arrangementName, c.timetableName, c.turnLabel};
        },
        [] { return core::current().timetableId != -1; });

    ozadje_ = new FOzadje(client_);
    commDlg_ = new QWidget(client_);
    commDlg_->setObjectName("FCommDlg");
    commDlg_->setEnabled(false);
    commDlg_->setGeometry(gui::twipsToPixels(QRect(500, 500, 570, 555)));
    commDlg_->hide();
    // Both windows stay hidden until the end of Load(), after the background has loaded and the
    // other window has its colour.
    ozadje_->hide();
    navigation_->RegisterLoadedWindow(this);
    navigation_->RegisterLoadedWindow(ozadje_);
    navigation_->RegisterLoadedWindow(commDlg_);

    buildMenus();
    buildPopUp();
    // The Contents item of the Help menu carries no shortcut of its own: with the same key on
    // both, Qt would find it ambiguous and not emit activated.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { showHelpContents(); });
    // The default hands the file to the desktop's own program; SetHelpViewer() replaces it.
    helpViewer_ = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    // Registration comes last because the callbacks look up menu items and write to the background
    // window, which must exist by then.
    ui::SetMainWindow(this);
    ui::InstallFindPopup();
    core::SetProjectFrame(this);
    core::SetRecentMenuBuilder([this](const QStringList& list) { RebuildRecentMenu(list); });
}

FGlavna::~FGlavna() {
    // The builder's lambda holds this, and core keeps the frame pointer, so both are cleared
    // before the window goes.
    core::SetProjectFrame(nullptr);
    core::SetRecentMenuBuilder(nullptr);
}

QAction* FGlavna::addItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    // The object name is the key MenuItem() searches by, so it must be unique in the window; the
    // caption can change freely.
    action->setObjectName(name);
    return action;
}

QMenu* FGlavna::addMenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    // The plain name goes to the menu's action and the QMenu gets the suffix.
    // MenuItem("MenuDatoteka") therefore finds an action, through which the whole menu can be
    // hidden, disabled or reached with menu().
    menu->setObjectName(name + "Menu");
    menu->menuAction()->setObjectName(name);
    return menu;
}

// The numbers given to ShowGroup() are indexes into kGroupItems, not menu positions: the students
// item stands between groups 3 and 4 but opens group 11. A changed number or item name must be
// changed in that table too.
void FGlavna::buildMenus() {
    QMenu* file = addMenu(nullptr, "MenuDatoteka", "&File");
    QMenu* newProject = addMenu(file, "MenuNovProjekt", "&New project");
    connect(addItem(newProject, "MenuProjektOdZacetka", "&Empty project"), &QAction::triggered,
            this, [this] { newEmptyProject(); });
    connect(addItem(newProject, "MenuProjektUvoz", "&Import from..."), &QAction::triggered, this,
            [this] { newProjectByImport(); });
    QAction* open = addItem(file, "MenuOdpriProjekt", "&Open project ...");
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this] { openProject(); });
    file->addSeparator();
    connect(addItem(file, "MenuInfrastruktura", "&Infrastructure"), &QAction::triggered, this,
            [this] { ShowGroup(0); });
    QMenu* preferences = addMenu(file, "MenuNastavitve", "&Preferences");
    connect(addItem(preferences, "MenuNastavitveUrejanje", "&Current project"), &QAction::triggered,
            this, [this] { ShowGroup(1); });
    connect(addItem(preferences, "MenuNastavitveShranjevanje", "&Save preferences"),
            &QAction::triggered, this, [this] { savePreferences(); });
    connect(addItem(file, "MenuSkrciDatoteko", "&Compact/repair current project"),
            &QAction::triggered, this, [this] { compactProject(); });
    file->addSeparator();
    // Placeholder for an empty recent list. It has no recentIndex property, so RecentItems()
    // passes over it and a rebuild only hides or shows it.
    QAction* none = addItem(file, "MenuZadnjeDatoteke0", "No recent projects");
    none->setEnabled(false);
    QAction* afterRecent = file->addSeparator();
    // RebuildRecentMenu() inserts the recent projects before this named separator, which keeps
    // them above Exit.
    afterRecent->setObjectName("MenuZadnjeDatotekeEnd");
    connect(addItem(file, "MenuIzhod", "Exit"), &QAction::triggered, this, [this] { close(); });

    QMenu* edit = addMenu(nullptr, "MenuUrejanje", "&Edit");
    connect(addItem(edit, "MenuOsnovniPodatki", "&Elementary data"), &QAction::triggered, this,
            [this] { ShowGroup(2); });
    connect(addItem(edit, "MenuRazporedi", "&Arrangements"), &QAction::triggered, this,
            [this] { ShowGroup(3); });
    connect(addItem(edit, "MenuUcenci", "&Students and electives"), &QAction::triggered, this,
            [this] { ShowGroup(11); });
    connect(addItem(edit, "MenuUrniki", "&Time tables"), &QAction::triggered, this,
            [this] { ShowGroup(4); });
    edit->addSeparator();
    connect(addItem(edit, "MenuSpremljanje", "&Management"), &QAction::triggered, this,
            [this] { ShowGroup(5); });

    QMenu* reports = addMenu(nullptr, "MenuPrikaziInIzpisi", "&Reports");
    connect(addItem(reports, "MenuIzpisOsnovnih", "&Elementary data"), &QAction::triggered, this,
            [this] { ShowGroup(6); });
    connect(addItem(reports, "MenuIzpisRazporedov", "&Arrangements"), &QAction::triggered, this,
            [this] { ShowGroup(7); });
    connect(addItem(reports, "MenuIzpisUcencev", "&Students and electives"), &QAction::triggered,
            this, [this] { ShowGroup(12); });
    connect(addItem(reports, "MenuIzpisUrnikov", "&Time tables"), &QAction::triggered, this,
            [this] { ShowGroup(8); });
    reports->addSeparator();
    connect(addItem(reports, "MenuIzpisSpremljanja", "&Management"), &QAction::triggered, this,
            [this] { ShowGroup(9); });
    connect(addItem(reports, "MenuRealizacija", "&Realization"), &QAction::triggered, this,
            [this] { ShowGroup(10); });

    QMenu* help = addMenu(nullptr, "MenuPomoc", "&Help");
    connect(addItem(help, "MenuVsebinaPomoci", "&Contents"), &QAction::triggered, this,
            [this] { showHelpContents(); });
    help->addSeparator();
    connect(addItem(help, "MenuOProgramu", "&About DadadeDeziv"), &QAction::triggered, this,
            [this] { showAbout(); });
}

// The board shows this menu as its context menu; its keys are the board's own, so the
// shortcuts are only shown here.
void FGlavna::buildPopUp() {
    popUp1_ = new QMenu(this);
    popUp1_->setObjectName("PopUp1");
    // The order is fixed by PopUpCommand, since PopUpMenu_Click() casts the row number to it. In
    // two rows the key follows a tab in the caption: the menu draws it in the shortcut column, but
    // no key sequence is set.
    const PopUpItem items[] = {
        {"PopUpMenuNovProstor", "New room", QKeySequence(Qt::Key_F2), false},
        {"PopUpMenuNajdi", "Find", QKeySequence(Qt::Key_F3), true},
        {"PopUpMenuMenjava", "Find replacement", QKeySequence(Qt::Key_F4), false},
        {"PopUpMenuStalenVnos", "Permanent", QKeySequence(Qt::Key_F5), true},
        {"PopUpMenuPreklopUrnikov", "Show teacher's timetable", QKeySequence(Qt::Key_F6), false},
        {"PopUpMenuPreklopOznak", "Show subjects/teachers/rooms", QKeySequence(Qt::Key_F7), false},
        {"PopUpMenuBrisiUrnikOddelka", "Unschedule all subjects\tF10", QKeySequence(), true},
        {"PopUpMenuKorakNazaj", "Step back\tEsc", QKeySequence(), true},
        {"PopUpMenuPrekliciVse", "Cancel all", QKeySequence(Qt::Key_F11), false},
    };
    int command = 0;
    for (const PopUpItem& item : items) {
        if (item.separatorBefore) popUp1_->addSeparator();
        QAction* action = addItem(popUp1_, item.name, item.caption);
        action->setShortcut(item.shortcut);
        action->setShortcutContext(Qt::WidgetShortcut);
        // Copied for the lambda, as command goes on counting. "Find replacement" is the third row
        // and sends 2, although a separator stands above "Find".
        int index = command++;
        connect(action, &QAction::triggered, this, [this, index] { PopUpMenu_Click(index); });
    }
    popUp1_->addSeparator();
    // Needs no handler and gets no command number, because a menu closes by itself when an item is
    // chosen.
    addItem(popUp1_, "PopUpMenuPreklici", "Close");
}

QAction* FGlavna::MenuItem(const QString& name) const {
    // Searches all descendants and gives null for a name no action carries. Callers use the result
    // at once, so the names they pass must match those set in buildMenus().
    return findChild<QAction*>(name);
}

QList<QAction*> FGlavna::RecentItems() const {
    QList<QAction*> items;
    // A missing property reads as 0, which leaves out every other item of the File menu. The items
    // come in menu order, so the one at position 0 has recentIndex 1.
    for (QAction* action : MenuItem("MenuDatoteka")->menu()->actions())
        if (action->property("recentIndex").toInt() > 0) items.append(action);
    return items;
}

QString FGlavna::HeaderText() const {
    return headerLine_->Text();
}

void FGlavna::SetHelpViewer(std::function<bool(const QString&)> viewer) {
    helpViewer_ = std::move(viewer);
}

// ---- start-up ----------------------------------------------------------------------------

bool FGlavna::Load(const StartupOptions& options) {
    core::SetVersionText(options.version);
    core::SetCaptionHeightClass(core::CaptionHeightClassFor(frameTwips()));
    core::SetUpPaths(options.appFolder, options.userDataFolder, options.documentsFolder);
    core::SetBusy(false);
    // The menus start in the no-project state, so a start that opens nothing leaves them right.
    EnableProjectMenus(false);
    placeOnScreen();
    core::InitTextTables();
    core::InitTables();
    core::ResetTabGroups();
    SetEnglishCaptions();
    // On failure the window is already placed, but no settings are read, no project is opened and
    // the background stays hidden.
    if (!core::OpenOptionDatabase()) return false;
    core::LoadIni();
    controls::SetBackground(this, controls::GetColour(kMainBackgroundColour));
    controls::SetBackground(client_, controls::GetColour(kMainBackgroundColour));
    ozadje_->Load();
    commDlg_->move(gui::twipsToPixels(QPoint(500, 500)));
    controls::SetBackground(commDlg_, controls::GetColour(kMainBackgroundColour));
    navigation_->SetHeaderText("");
    bool opened = ReopenLastProject();
    // EnableProjectMenus(false) wrote this name earlier, before the option database was opened and
    // the settings were loaded, so it is written again when no project opens. An empty name is
    // passed over.
    if (!opened && !core::Project().optionSchoolName.isEmpty())
        ozadje_->NapisiImeSole(core::Project().optionSchoolName);
    gui::RemoveMaximizeBox(this);
    gui::TrimSystemMenu(this);
    // Without its Size item the frame keeps the size it was given: the tab strip, the pages
    // and the command bar are placed once for it.
    gui::SetSizable(this, false);
    if (options.initReportStyles) options.initReportStyles();
    ozadje_->show();
    // Showing a child does not change its place in the stacking order, so the background is put
    // below its siblings in the client area, where a reopened project may already have pages.
    ozadje_->lower();
    commDlg_->show();
    return true;
}

void FGlavna::SetEnglishCaptions() {
    setWindowTitle(kTitle);
}

// What the window has above its client area: its frame, the menu bar and the header line. The
// pages are laid out for a client area of the window's inner height, the header line apart.
int FGlavna::frameTwips() const {
    // sizeHint() is used because the menu bar may not be laid out yet. With 30 pixels of frame, a
    // 20 pixel menu bar and 15 twips to the pixel, the result is 50 * 15 + 300 = 1050.
    return gui::pixelsToTwips(frameGeometry().height() - geometry().height() +
                              menuBar()->sizeHint().height()) +
           kHeaderHeightTwips;
}

void FGlavna::placeOnScreen() {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // The placement is worked out in twips. Without any screen it gets a size of 0 by 0.
    QSize screenTwips = screen ? QSize(gui::pixelsToTwips(screen->geometry().width()),
                                       gui::pixelsToTwips(screen->geometry().height()))
                               : QSize(0, 0);
    QRect outer = gui::twipsToPixels(core::MainWindowPlacement(screenTwips, frameTwips()));
    int frameWidth = frameGeometry().width() - geometry().width();
    int frameTop = frameGeometry().height() - geometry().height();
    // move() takes the position of the outer frame but resize() the inner size, so the frame is
    // subtracted from the size alone. An outer size of 1000 by 700 with 16 and 39 pixels of frame
    // gives an inner size of 984 by 661. frameTop holds the whole vertical difference, the bottom
    // edge included.
    move(outer.topLeft());
    resize(outer.width() - frameWidth, outer.height() - frameTop);
}

bool FGlavna::ReopenLastProject() {
    const QStringList& recent = core::Settings().recentFiles;
    // Only the first recent entry is tried. If its file is missing, the example project is next,
    // even when a second recent file exists. If the file exists but does not open, that result is
    // returned and the example is not tried.
    if (!recent.isEmpty() && QFileInfo::exists(recent.first()))
        return core::OpenProject(recent.first());
    const QString& example = core::Paths().exampleProjectPath;
    if (!example.isEmpty() && QFileInfo::exists(example)) return core::OpenProject(example);
    return false;
}

// ---- the project frame -------------------------------------------------------------------

void FGlavna::EnableProjectMenus(bool open) {
    if (!open) {
        // No project: the caption and the background both show the no-project state, also
        // after a failed open that left the former project's school name behind.
        setWindowTitle(kTitle);
        ozadje_->NapisiImeSole(core::Project().optionSchoolName);
    }
    // These two menus disappear without a project, while the two File entries below are only
    // greyed. The commands that create or open a project are not touched, so a project can still
    // be opened.
    MenuItem("MenuUrejanje")->setVisible(open);
    MenuItem("MenuPrikaziInIzpisi")->setVisible(open);
    MenuItem("MenuNastavitve")->setEnabled(open);
    MenuItem("MenuSkrciDatoteko")->setEnabled(open);
}

void FGlavna::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void FGlavna::NapisiImeSole(const QString& schoolName) {
    ozadje_->NapisiImeSole(schoolName);
}

void FGlavna::ResetTabGroups() {
    core::ResetTabGroups();
}

void FGlavna::RebuildRecentMenu(const QStringList& recentFiles) {
    QMenu* file = MenuItem("MenuDatoteka")->menu();
    // RecentItems() returns a list of its own, so taking items out of the menu does not disturb
    // the loop.
    for (QAction* item : RecentItems()) {
        file->removeAction(item);
        // Deletion waits for the event loop: a rebuild may run while one of these items is still
        // emitting triggered, and deleting the sender then would crash. Once out of the menu, the
        // item no longer counts in RecentItems().
        item->deleteLater();
    }
    QAction* before = MenuItem("MenuZadnjeDatotekeEnd");
    int index = 0;
    for (const QString& path : recentFiles) {
        // Empty entries use up no number, so the list "a", "", "b" gives items 1 and 2, and the
        // numbers keep matching the positions openRecentProject() relies on.
        if (path.isEmpty()) continue;
        ++index;
        // A single & would mark the next letter as the access key and vanish from the text: "R&D"
        // would read "RD". The data keeps the path unchanged for opening.
        auto* item = new QAction(QString(path).replace("&", "&&"), file);
        item->setObjectName(QString("MenuZadnjeDatoteke%1").arg(index));
        item->setProperty("recentIndex", index);
        item->setData(path);
        connect(item, &QAction::triggered, this,
                [this, index] { openRecentProject(index); });
        file->insertAction(before, item);
    }
    MenuItem("MenuZadnjeDatoteke0")->setVisible(index == 0);
}

// ---- menu commands -----------------------------------------------------------------------

void FGlavna::ShowGroup(int group) {
    // A number outside the table is ignored, which also guards the index into kGroupItems.
    if (group < 0 || group >= core::kGroupCount) return;
    QAction* item = MenuItem(kGroupItems[group]);
    navigation_->ShowTabGroup(group, item->text());
}

void FGlavna::newEmptyProject() {
    // The pages close before the file dialog appears, so a cancelled dialog leaves the project
    // open but its pages closed. openProject() works the same way.
    if (!navigation_->CloseChildForms()) return;
    QString path = ui::FileDialog(
        ui::kFileSave, "Create new project", core::Settings().folders[core::kProjectFolder],
        core::DefaultNewProjectName(sys::today()), ui::kProjectFileFilter);
    if (path.isEmpty()) return;
    core::NewEmptyProject(path);
}

void FGlavna::newProjectByImport() {
    if (!navigation_->CloseChildForms()) return;
    navigation_->SetHeaderText(MenuItem("MenuNovProjekt")->text() + "  -  " +
                               MenuItem("MenuProjektUvoz")->text());
    PageWindow* window = CreatePageWindow(core::window::kFUvoz, client_);
    navigation_->RegisterLoadedWindow(window);
    // The placing calls below are given no window, so the page is registered and made current
    // before them. It is told to show itself only once it and the command bar have their places.
    navigation_->SetCurrentChildForm(window);
    navigation_->PlaceCommandBar();
    navigation_->PlaceChildForm(true);
    navigation_->ShowCommandBar();
    window->PrikaziForm(-1);
}

void FGlavna::openProject() {
    if (!navigation_->CloseChildForms()) return;
    QString path = ui::FileDialog(ui::kFileOpen, "Open project",
                                  core::Settings().folders[core::kProjectFolder], QString(),
                                  ui::kProjectFileFilter);
    if (path.isEmpty()) return;
    core::OpenProject(path);
}

void FGlavna::savePreferences() {
    int answer =
        core::ShowMessage(core::kMsgQuestion,
                          "Do you want to save current preferences (periods, turns, shifts, "
                          "starting periods) as the default?");
    // The question comes before the pages are closed, so any answer but yes leaves them as they
    // were.
    if (answer != core::kAnswerYes) return;
    if (!navigation_->CloseChildForms()) return;
    core::SavePreferencesAsDefault();
}

void FGlavna::compactProject() {
    // A compaction that would be refused is refused before the planner is asked to go on.
    if (!core::MayCompactProject()) return;
    int answer =
        core::ShowMessage(core::kMsgQuestion,
                          "Data compression. This is a system operation which removes unused "
                          "space from project file. Do you want to continue?");
    if (answer != core::kAnswerYes) return;
    // The last step before compaction: the pages close only after a yes, and a page that will not
    // close stops the operation with the project file untouched.
    if (!navigation_->CloseChildForms()) return;
    core::CompactProject();
}

void FGlavna::openRecentProject(int index) {
    QList<QAction*> items = RecentItems();
    // The index counts from 1 and the list from 0. With two items, 1 and 2 are valid, while 0 and
    // 3 do nothing.
    if (index < 1 || index > items.size()) return;
    // The path is copied out first, since opening a project can rebuild the menu and remove the
    // item it came from.
    QString path = items[index - 1]->data().toString();
    // Tested before the pages are closed, so a missing file costs the planner nothing but the
    // warning.
    if (!QFileInfo::exists(path)) {
        core::ShowMessage(core::kMsgWarning, "Project # does not exist.", path);
        return;
    }
    if (!navigation_->CloseChildForms()) return;
    core::OpenProject(path);
}

void FGlavna::showHelpContents() {
    QString path = core::Paths().helpFilePath;
    // An empty path, when no help file is set, gives the same warning as a file that is gone.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        core::ShowMessage(core::kMsgWarning, "File # does not exist.", path);
        return;
    }
    if (helpViewer_) helpViewer_(path);
}

void FGlavna::showAbout() {
    FOProgramu about(this);
    about.exec();
}

void FGlavna::PopUpMenu_Click(int command) {
    PageWindow* board = navigation_->LoadedPage(core::window::kFUrnikRocno);
    // The commands belong to the board alone; while its page is not loaded they do nothing.
    if (!board) return;
    board->PopUpMenu(static_cast<PopUpCommand>(command));
}

// ---- shutdown ----------------------------------------------------------------------------

void FGlavna::closeEvent(QCloseEvent* event) {
    // The running round is tested first, so while it lasts no page is asked to close. Either
    // refusal keeps the window open.
    if (core::ThirdRoundRunning() || !navigation_->CloseChildForms()) {
        event->ignore();
        return;
    }
    event->accept();
    // Reached only when the close is accepted, so a refused close writes no settings.
    core::SaveIni();
}

}  // namespace dd::shell
