#pragma once
// The reservation grid: sixteen period rows by five weekday columns, each cell set or clear,
// with the mouse and keyboard rules by which the planner toggles rectangles of cells. The
// reservations page edits a teacher's, unit's or room's forbidden periods with it in the
// normal size; the printout settings choose one rectangle of periods with it in the small
// size, where a click or drag makes the chosen rectangle the only set area.
//
// The control holds one QTableWidget (FG) of 17 rows and 6 columns: row 0 and column 0 are
// headings that the host writes, rows 1 to 16 are the periods 0 to 15, columns 1 to 5 Monday
// to Friday. It raises no events of its own: the host reads Cells, and every change the
// planner makes marks the host's data as changed on the command bar. The control owns its
// selection (the table's own mouse and key handling never runs): a press or Shift starts
// one, a release, Space or Shift released after extending toggles the rectangle from the
// current cell to the moving corner. Bulk changes run with the table's updates switched off.
// Layout unit: twips in the size table, pixels on the widgets.

#include <QVariantMap>
#include <QWidget>
#include <array>

#include "controls/VoInputControl.h"

class QTableWidget;

namespace dd::controls {

class VoFGPrepovedi : public QWidget, public VoInputControl {
    Q_OBJECT
  public:
    static constexpr int kRows = 17;  // heading row + periods 0 to 15
    static constexpr int kCols = 6;   // heading column + Monday to Friday
    // Cells[row][col], rows 1 to 16 and columns 1 to 5; index 0 is unused.
    using CellArray = std::array<std::array<bool, kCols>, kRows>;

    explicit VoFGPrepovedi(QWidget* parent = nullptr);

    bool Smallsize() const { return small_; }
    // Rebuilds the grid in that size; every cell becomes clear.
    void setSmallsize(bool small);
    bool Locked() const override { return locked_; }
    // Disables the control and repaints every cell in the colours of the state; row 1,
    // column 1 becomes current.
    void setLocked(bool locked) override;
    // The inner grid: the host writes the headings through it and switches its updates.
    QTableWidget* FG() const { return fg_; }
    CellArray Cells() const { return cells_; }
    // Clears every cell (with updates off; switched on again only with predraw).
    void ClearCells(bool predraw = true);
    void SetCell(int pRow, int pCol, bool pSelected = true);
    // Makes a cell current, collapsing the selection to it.
    void SetCurrentCell(int row, int col);
    // A heading text (row 0 or column 0).
    void setHeading(int row, int col, const QString& text);
    QString heading(int row, int col) const;
    void Validate(bool& cancel) override;
    QWidget* inputWidget() override { return this; }

    // The properties stored with a host window: "Locked" (default true) and "SmalSize"
    // (default false), read in that order.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    // The colour type a cell shows now (for tests and the printouts).
    int cellColourType(int row, int col) const;
    // The selection: the current cell and the moving corner.
    int currentRow() const { return anchorRow_; }
    int currentCol() const { return anchorCol_; }
    int selectionRow() const { return selRow_; }
    int selectionCol() const { return selCol_; }
    // A cell's rectangle on the grid's viewport (for tests driving the mouse).
    QRect cellRect(int row, int col) const;

  Q_SIGNALS:
    // Smallsize was assigned.
    void PropertyChanged(const QString& name);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void fitSize();
    void paintCell(int row, int col);
    int clearColour() const;
    int setColour() const;
    void setCurrent(int row, int col);
    void showSelection();
    void toggleSelection();
    bool cellAt(const QPoint& pos, int& row, int& col) const;
    bool onKeyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    bool onKeyRelease(int key, bool autoRepeat);
    bool onMouse(QEvent* event);

    QTableWidget* fg_;
    CellArray cells_{};
    bool small_ = false;
    bool locked_ = true;
    // A small grid repaints in the small, unlocked colours after Locked is assigned.
    bool smallRepaint_ = false;
    bool pressed_ = false;
    bool shiftHeld_ = false;
    int anchorRow_ = 1, anchorCol_ = 1;
    int selRow_ = 1, selCol_ = 1;
};

}  // namespace dd::controls
