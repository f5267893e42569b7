#pragma once
// The find pop-up: a small modal window in which the planner types the beginning of a
// label; each keystroke moves the grid's current record (or the list's selection) to the
// first match at once, and Enter, Esc or F3 close it.
//
// Grid mode searches a clone of the grid's recordset with the same order, from the first
// record each time, and keeps the last hit in the clone's position, so a further character
// that matches nothing leaves the previous hit current. The typed text reaches the search
// as a literal prefix, never as criteria text: apostrophes and "%" in labels are found like
// any other character. List mode selects the first item that begins with the text,
// ignoring case; Esc gives the list back its selection.
//
// The controls open it through the find service (controls/FindService.h); InstallFindPopup
// connects the two at start-up.

#include <QDialog>
#include <functional>
#include <memory>

#include "platform/db/Recordset.h"

class QLabel;
class QListWidget;

namespace dd::controls {
class VoText;
}

namespace dd::shell::ui {

class FIskanje : public QDialog {
    Q_OBJECT
  public:
    explicit FIskanje(QWidget* parent = nullptr);
    ~FIskanje() override;

    // Placement and size in twips, set by the caller before Poisci / PoisciVListi; a top
    // below 1 gets the default place beside the main window's centre.
    void setTwipsLeft(int left) { left_ = left; }
    void setTwipsTop(int top) { top_ = top; }
    void setTwipsWidth(int width);
    void setFieldWidth(int twips);
    void setUpperCase(bool on) { upperCase_ = on; }
    int twipsHeight() const;
    int twipsWidth() const;

    // Opens modally over the recordset; afterwards its current record is the one last found.
    void Poisci(dd::db::Recordset& rs, const QString& field, bool groupFlag,
                std::function<void()> refresh, const QString& promptText);
    // Opens modally over the items of a list.
    void PoisciVListi(QListWidget* list, const QString& promptText);

    // The set-up of the two operations without the modal loop (tests drive the window).
    void prepareGrid(dd::db::Recordset& rs, const QString& field, bool groupFlag,
                     std::function<void()> refresh, const QString& promptText);
    void prepareList(QListWidget* list, const QString& promptText);

    dd::controls::VoText* OznakaE() const { return edit_; }
    QLabel* Label() const { return label_; }
    QPoint twipsPosition() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void setPrompt(const QString& promptText);
    void placeDefault();
    void onChange();
    void searchGrid(const QString& typed);
    void searchList(const QString& typed);
    void finish();

    QLabel* label_;
    dd::controls::VoText* edit_;
    bool gridMode_ = false;
    QString field_;
    bool groupFlag_ = false;
    dd::db::Recordset* rs_ = nullptr;
    std::unique_ptr<dd::db::Recordset> copy_;
    std::function<void()> refresh_;
    QListWidget* list_ = nullptr;
    int savedIndex_ = -1;
    int left_ = 0;
    int top_ = 0;
    int fieldWidth_ = 900;
    bool upperCase_ = true;
};

// Lets the grids and the text movers open the pop-up.
void InstallFindPopup();

}  // namespace dd::shell::ui
