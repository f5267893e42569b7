#pragma once
// The main window: menu bar, header line and the client area in which the background, the
// tab strip, the pages and the command bar live. Load() is the program's start-up, the close
// handler its shutdown; the menu commands choose menu groups and run the project commands.
//
// The window is the ProjectFrame of the project files: opening and closing a project shows
// and hides the project menus, sets the caption and writes the school name on the
// background through it.

#include <QMainWindow>
#include <QStringList>
#include <functional>

#include "core/IniFile.h"
#include "core/ProjectFiles.h"

class QAction;
class QMenu;

namespace dd::controls {
class VoHeaderLine;
}

namespace dd::shell {

class FOzadje;
class Navigation;

class FGlavna : public QMainWindow, public core::ProjectFrame {
    Q_OBJECT
  public:
    struct StartupOptions {
        QString version;          // "major.minor.revision"
        QString appFolder;        // the program folder
        QString userDataFolder;   // replaces it for written files when it is read-only
        QString documentsFolder;  // empty: the desktop's documents folder
        // Hands over to the report engine before the windows show.
        std::function<void()> initReportStyles;
    };

    explicit FGlavna(QWidget* parent = nullptr);
    ~FGlavna() override;

    // The start-up sequence. False when the program must end at once (no option database).
    bool Load(const StartupOptions& options);

    // ProjectFrame
    void EnableProjectMenus(bool open) override;
    void SetCaption(const QString& caption) override;
    void NapisiImeSole(const QString& schoolName) override;
    void ResetTabGroups() override;

    void RebuildRecentMenu(const QStringList& recentFiles);

    // A menu item by its control name ("MenuUrejanje", "MenuZadnjeDatoteke0",
    // "PopUpMenuNajdi" ...); menus answer with their menu action.
    QAction* MenuItem(const QString& name) const;
    // The recent-project items 1 to n, in menu order.
    QList<QAction*> RecentItems() const;
    // The pop-up menu the board shows as its context menu.
    QMenu* PopUp1() const { return popUp1_; }
    QString HeaderText() const;
    QWidget* ClientArea() const { return client_; }
    FOzadje* Ozadje() const { return ozadje_; }
    QWidget* CommDlg() const { return commDlg_; }
    Navigation* Nav() const { return navigation_; }

    // Opens the help file with the desktop's viewer; replaced by tests.
    void SetHelpViewer(std::function<bool(const QString& path)> viewer);

    // The menu commands.
    void newEmptyProject();
    void newProjectByImport();
    void openProject();
    void savePreferences();
    void compactProject();
    void openRecentProject(int index);
    void showHelpContents();
    void showAbout();
    void ShowGroup(int group);
    void PopUpMenu_Click(int command);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void buildPopUp();
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption);
    QMenu* addMenu(QMenu* parent, const QString& name, const QString& caption);
    void SetEnglishCaptions();
    int frameTwips() const;
    void placeOnScreen();
    bool ReopenLastProject();

    Navigation* navigation_ = nullptr;
    QWidget* central_ = nullptr;
    controls::VoHeaderLine* headerLine_ = nullptr;
    QWidget* client_ = nullptr;
    FOzadje* ozadje_ = nullptr;
    QWidget* commDlg_ = nullptr;
    QMenu* popUp1_ = nullptr;
    std::function<bool(const QString&)> helpViewer_;
};

}  // namespace dd::shell
