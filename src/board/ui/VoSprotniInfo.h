#pragma once
// The side panel of the board: what stands at the grid cell under the pointer, or at the
// cell the carrier points to — the units of the lesson or lessons there, their subject,
// teacher and room, and the single rooms free in that period; or, for an entry of the
// unscheduled list, the units and rows of that block.
//
// The content comes from board/BoardLists.h; the panel only shows it. Its one input is the
// box "Hide specialized rooms", kept in the construction options of the settings file
// (entry 4); the next computation of the free rooms reads it, the text shown stays.
// Every line shows whole: a list whose lines are wider than the list is drawn smaller as a
// whole (FitListFont), and the free rooms, wrapped, take the largest size down to the least
// readable one at which they all fit their box, which scrolls beyond that. The wheel over
// that box is the box's alone: it never passes on to the page, whose wheel turns the lists.
// The panel keeps what it was last asked to show, so that Refresh shows it again from the model
// as it stands now (a room change stored while the pointer rests on the cell); the lessons of
// a cell keep their termin index through a room change.
// Layout unit: pixels, placed from the design layout in twips; the frame fills the control.

#include <QWidget>

#include "timetable/TimetableModel.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QScrollArea;

namespace dd::controls {
class VoFrame;
class VoLabel;
}  // namespace dd::controls

namespace dd::board {

// The construction option that hides specialised rooms in the side panel.
inline constexpr int kOptionHideSpecializedRooms = 4;

class VoSprotniInfo : public QWidget {
    Q_OBJECT
  public:
    explicit VoSprotniInfo(QWidget* parent = nullptr);

    void setModel(timetable::TimetableModel* model) { model_ = model; }

    // The lessons at the cell (the obstructions of the carried lesson while changes are
    // pending, else termin) and the free rooms of the period.
    void Prikazi(int day, int period, int termin);
    void PrikaziNerazporejenega(int block);
    QString PokaziProsteProstore(int day, int period);
    void Clear();
    void DodajUcitelaInProstor(int teacher);
    // Shows again what was last shown (a cell, an unscheduled block or nothing).
    void Refresh();

    QListWidget* oddelkiLB() const { return oddelkiLB_; }
    QListWidget* preUciProLB() const { return preUciProLB_; }
    QLabel* prostiProstoriL() const { return prostiProstoriL_; }
    // The bordered box the free rooms wrap in.
    QScrollArea* prostiProstoriSA() const { return prostiProstoriSA_; }
    QCheckBox* skrijKabineteCB() const { return skrijKabineteCB_; }
    controls::VoLabel* napisOddelkiL() const { return napisOddelkiL_; }
    controls::VoLabel* napisPreUciProL() const { return napisPreUciProL_; }
    controls::VoLabel* napisProstiProstoriL() const { return napisProstiProstoriL_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fitLists();
    void showFreeRooms(const QString& rooms);
    controls::VoLabel* makeCaption(const QRect& twips, const QString& caption);
    QListWidget* makeList(const QRect& twips, const QFont& font);
    void onHideClicked();

    // What Refresh repeats.
    enum class Shown { Nothing, Cell, Block };
    struct ShownContent {
        Shown what = Shown::Nothing;
        int day = 0, period = 0, termin = 0, block = 0;
    };

    timetable::TimetableModel* model_;
    ShownContent shown_;
    controls::VoFrame* frame_;
    controls::VoLabel* napisOddelkiL_;
    controls::VoLabel* napisPreUciProL_;
    controls::VoLabel* napisProstiProstoriL_;
    QListWidget* oddelkiLB_;
    QListWidget* preUciProLB_;
    QScrollArea* prostiProstoriSA_;
    QLabel* prostiProstoriL_;
    QCheckBox* skrijKabineteCB_;
};

}  // namespace dd::board
