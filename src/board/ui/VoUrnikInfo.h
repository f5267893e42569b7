#pragma once
// The information panel beside the board grid: three lists in a fixed-pitch font.
//
// - the rows (subject, teacher, room) of the lesson in hand (PrikaziPreUciPro);
// - the unscheduled blocks of the viewed teacher or unit, kept sorted by their text, from
//   which the planner picks a block to place (PrikaziNerazporejene, DodajNerazporejenega);
//   it takes the marked colour while the carrier is over it (OznaceniNerazporejeni);
// - the history of the pending changes, one pick-up line per change and at most one
//   placement line after them, from which the planner steps back by a double click.
//
// A list whose lines are wider than the list is drawn smaller as a whole, its columns still
// under each other (FitListFont); the rows keep their height, so hovering finds its line.
//
// The panel reads the model and the pending changes but changes neither; the lines come
// from board/BoardLists.h, and the board page decides when each list is rebuilt and
// handles the events. Hovering over the unscheduled list reports the block of the line
// under the pointer (NerazporejeniMovePredmet) only when the pointer moved more than 2
// twips vertically and onto another line, or after the board cleared MouseIn.
// Positions exchanged with the board are in twips relative to the panel.

#include <QColor>
#include <QWidget>

#include "timetable/TimetableModel.h"

class QListWidget;

namespace dd::controls {
class VoLabel;
}

namespace dd::board {

class VoUrnikInfo : public QWidget {
    Q_OBJECT
  public:
    static const QColor kListColour;       // RGB(250, 250, 240); 5 per cent darker when marked
    static const QColor kPlainListColour;  // RGB(224, 224, 224)

    explicit VoUrnikInfo(QWidget* parent = nullptr);

    void setModel(timetable::TimetableModel* model) { model_ = model; }

    // The pointer has been over the unscheduled list since the board last cleared this.
    bool MouseIn = false;
    bool FOznaceniNerazporejeni = false;

    int NerazporejeniTop() const;
    int NerazporejeniBottom() const;
    bool OznaceniNerazporejeni() const { return FOznaceniNerazporejeni; }
    void setOznaceniNerazporejeni(bool marked);

    void PrikaziNerazporejene();
    void DodajNerazporejenega(int block);
    void PrikaziPreUciPro();
    void DodajZgodovino();
    void DodajZadnjiDelZgodovine();
    // Removes lines from the end of the history while it has more than n.
    void ZGodovinaClear(int n);

    // Row height of the lists in twips.
    int rowHeight() const { return rowHeight_; }
    QListWidget* preUciProLB() const { return preUciProLB_; }
    QListWidget* nerazporejeniLB() const { return nerazporejeniLB_; }
    QListWidget* zgodovinaLB() const { return zgodovinaLB_; }
    controls::VoLabel* napisPreUciProL() const { return napisPreUciProL_; }
    controls::VoLabel* napisNerazporejeniL() const { return napisNerazporejeniL_; }
    controls::VoLabel* napisZgodovinaL() const { return napisZgodovinaL_; }

  Q_SIGNALS:
    void NerazporejeniClick(int block, int x, int y);
    void NerazporejeniMove(int x, int y);
    void NerazporejeniMovePredmet(int block);
    void ZgodovinaDblClick(int index);
    void MouseOut();
    void RightMouseDown();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QListWidget* makeList(int top, int height);
    controls::VoLabel* makeCaption(int top, const QString& caption);
    void addLine(QListWidget* list, const QString& line, int row);
    // The list drawn in the size at which its widest line shows whole.
    void fitLines(QListWidget* list);
    void hoverUnscheduled(const QPoint& pixels);

    timetable::TimetableModel* model_;
    controls::VoLabel* napisPreUciProL_;
    controls::VoLabel* napisNerazporejeniL_;
    controls::VoLabel* napisZgodovinaL_;
    QListWidget* preUciProLB_;
    QListWidget* nerazporejeniLB_;
    QListWidget* zgodovinaLB_;
    int rowHeight_ = 0;
    int lastX_ = 0, lastY_ = 0;  // the pointer over the unscheduled list, panel twips
    int evaluatedY_ = 0;         // list twips of the last evaluated move
    int lastBlock_ = 0;          // the block last reported as hovered
};

}  // namespace dd::board
