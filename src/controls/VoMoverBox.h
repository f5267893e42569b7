#pragma once
// Edits a set by moving items between two lists side by side: the left list holds the
// members, the right list the candidates. Layout unit: twips.
//
// Both lists are filled from recordsets; with IdField set each item carries its record's
// id after 100 blanks (MoverList). The control records, per key (the id as text, or the
// whole item without IdField), whether it entered or left the left list since the set was
// loaded: AddedItems and RemovedItems. A key that goes out and comes back cancels itself,
// so the page writes only real changes. With ConstantList the right list is a catalogue
// that never changes and from which copies are taken.
//
// The control is read-only (Locked) outside editing; the focus chain unlocks it when the
// page enters editing, which also empties the two records. The page can refuse a move in
// OpClick and refill a right list in ListChanged.
//
// A page refills the lists while the planner's keys are in one of them (its owner grid moved,
// a save, a move in another mover). The list that keeps the focus shows the row Ins acts on
// highlighted (MoverList::Refill); one left empty hands the focus to the other list with its
// row shown, as after a move. The page puts the focus on the box after such a refill: a list
// of the box that holds it keeps it, on its row.

#include <QStringList>
#include <QVector>
#include <QWidget>
#include "controls/MoverPair.h"
#include "controls/VoInputControl.h"

namespace dd::db {
class Recordset;
}

class QLabel;
class QPushButton;

namespace dd::controls {

class MoverList;

class VoMoverBox : public QWidget, public VoInputControl, public MoverPair {
    Q_OBJECT
  public:
    explicit VoMoverBox(QWidget* parent = nullptr);

    dd::db::Recordset* RowSourceLeft() const { return source_[0]; }
    void setRowSourceLeft(dd::db::Recordset* rs);
    dd::db::Recordset* RowSourceRight() const { return source_[1]; }
    void setRowSourceRight(dd::db::Recordset* rs);
    QString ListFieldLeft() const { return listField_[0]; }
    void setListFieldLeft(const QString& field) { listField_[0] = field; }
    QString ListFieldRight() const { return listField_[1]; }
    void setListFieldRight(const QString& field) { listField_[1] = field; }
    QString IdField() const { return idField_; }
    void setIdField(const QString& field) { idField_ = field; }

    bool Locked() const override { return locked_; }
    void setLocked(bool locked) override;
    QWidget* inputWidget() override { return this; }
    bool ConstantList() const { return constantList_; }
    void setConstantList(bool on) { constantList_ = on; }
    void setMoveAllAllowed(bool on) { moveAllAllowed_ = on; }
    bool MoveAllAllowed() const { return moveAllAllowed_; }
    void setSmallFont(bool on);
    void setSkupaj(const QString& text);
    void setDodatenOkvirWidth(int twips) { extraWidth_ = twips; }
    // The mover box never holds the focus chain back.
    void Validate(bool& cancel) override { cancel = false; }

    QString AddedItems(int i) const { return added_.value(i); }
    QString RemovedItems(int i) const { return removed_.value(i); }
    int AddedItemsCount() const { return int(added_.size()); }
    int RemovedItemsCount() const { return int(removed_.size()); }
    MoverList* ListLeft() const { return list_[0]; }
    MoverList* ListRight() const { return list_[1]; }
    // The width in twips at which each list shows entry whole in the font it paints with,
    // beside a vertical scroll bar (the twips of the layouts were made for a smaller font).
    int WidthToShow(const QString& entry) const;
    int ListTop() const { return listRect_[1].top(); }
    int ListHeight() const { return listRect_[1].height(); }

    // The ids of the left list (0) or the right list (other): element 0 a placeholder 0.
    QVector<int> GetList(int index) const;
    int ListCount(int index) const;
    void SetObjFocusClrs(bool title, bool left, bool right);
    void SetButtonVisibility();
    void NapisiStevilo();
    void FillIDLIsts();

    // The move of a button (0 ">", 1 ">>", 2 "<", 3 "<<"), as a click runs it.
    void OpClickMove(int index);

    // Twips geometry of the count plate, as the last layout left it.
    QRect PlateRect() const { return plateRect_; }
    QString CountText() const;
    QWidget* Past() const { return past_; }

  Q_SIGNALS:
    void OpClick(int index, bool& cancel);
    void ListDblClick(int& index);
    void GotInnerFocus(int& index);
    void ListChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void fill(int side);
    void moveItems(int index);
    void leaves(const QString& key);
    void enters(const QString& key);
    QString keyOf(const QString& text) const;
    void idleButtons();
    void selectByCode(int side, int index);
    void selectRow(int side, int row) override { selectByCode(side, row); }
    void layoutParts();
    bool listKey(int side, QKeyEvent* event);
    void listFocusIn(int side, Qt::FocusReason reason);
    void buttonsAfterFilling();
    void listFocusOut(int side);

    dd::db::Recordset* source_[2] = {nullptr, nullptr};
    QString listField_[2];
    QString idField_;
    bool locked_ = true;
    bool constantList_ = false;
    bool moveAllAllowed_ = true;
    QString skupaj_;
    int extraWidth_ = 0;
    int remembered_[2] = {0, 0};
    QVector<int> ids_[2];
    QStringList added_;
    QStringList removed_;
    bool buttonPressed_ = false;
    bool selectingByCode_ = false;
    // The list that gave the focus to the box itself, to have it back (-1 none).
    int returnTo_ = -1;

    QLabel* plate_;
    QLabel* countLabel_;
    QWidget* past_;
    QRect plateRect_;
};

}  // namespace dd::controls
