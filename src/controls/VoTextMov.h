#pragma once
// Chooses the objects a printout covers: one recordset fills the source list, and the user
// moves the wanted items into the chosen list; the page reads their ids (GetList,
// GetListNum). Layout unit: twips.
//
// It moves like the mover box but keeps no record of additions and removals, cannot be
// read-only and reports a move after it happened (OpClick). DefaultDisplay names the source
// list: 1 (the right list, as every page uses it) or 0. A page restores a stored choice with
// EmptyList(false) and AddItem for each id.
//
// A list that keeps the focus while a move or a refill empties it hands the focus to the
// other list, on the row shown there, so the keys never rest in a list without rows.

#include <QStringList>
#include <QVector>
#include <QWidget>

#include "controls/MoverPair.h"
#include "controls/VoInputControl.h"

namespace dd::db {
class Recordset;
}

namespace dd::controls {

class MoverList;

class VoTextMov : public QWidget, public VoInputControl, public MoverPair {
    Q_OBJECT
  public:
    explicit VoTextMov(QWidget* parent = nullptr);

    dd::db::Recordset* RowSource() const { return source_; }
    void setRowSource(dd::db::Recordset* rs);
    QString ListField() const { return listField_; }
    void setListField(const QString& field) { listField_ = field; }
    QString IdField() const { return idField_; }
    void setIdField(const QString& field) { idField_ = field; }
    int DefaultDisplay() const { return defaultDisplay_; }
    void setDefaultDisplay(int list) { defaultDisplay_ = list == 0 ? 0 : 1; }
    // In the focus chain like every input control; it has no read-only state of its own.
    bool Locked() const override { return locked_; }
    void setLocked(bool locked) override { locked_ = locked; }
    void Validate(bool& cancel) override { cancel = false; }
    QWidget* inputWidget() override { return this; }
    int VoTabIndexLeft = 0;
    int VoTabIndexRight = 0;

    // The chosen ids: element 0 empty, then the id text of each chosen item in list order.
    QStringList GetList() const { return chosen_; }
    QVector<int> GetListNum() const;
    void SetInnerFocus(int index);
    void EmptyList(bool toLeft);
    void AddItem(int id);
    void Find(const QString& prompt, bool names);
    void FillList();
    void SetButtonVisibility();
    void SetObjFocusClrs(bool title, bool left, bool right);
    // The move of a button (0 ">", 1 ">>", 2 "<", 3 "<<").
    void OpMove(int index);

    MoverList* List(int i) const { return list_[i]; }

  Q_SIGNALS:
    void OpClick(int& index);
    void RowChange(int& index);
    void ListKeyDown(int& index, int& keyCode, int& shift);
    void ListDblClick(int& index);
    void GotInnerFocus(int& index);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void rebuildChosen();
    void updateTabStops();
    bool handleKey(int side, QKeyEvent* event);
    // Raises ListKeyDown; swallow keeps the key from the list box.
    bool passOn(int side, int keyCode, int shift, bool swallow);
    void layoutParts();

    dd::db::Recordset* source_ = nullptr;
    QString listField_;
    QString idField_;
    int defaultDisplay_ = 1;
    bool locked_ = false;
    QStringList chosen_{QString()};
    bool hasFocus_[2] = {false, false};
};

}  // namespace dd::controls
