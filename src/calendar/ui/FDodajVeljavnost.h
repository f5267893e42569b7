#pragma once
// The dialog "Add interval": schedules the current timetable over the marked dates, with the
// turn its first week runs ("Start with turn") and the number of turns its weeks rotate
// through ("Number of turns"), offered from the turns in which the timetable has lessons
// (lowest turn and all turns by default; hidden in a single-turn project). A timetable whose
// lessons are all in turn 0 counts as empty: the action key is disabled. Ins "Add new" adds
// the interval unless it overlaps a validity row of any timetable.

#include <QDate>
#include <vector>

#include "shell/ModalDialog.h"

namespace dd::db {
class Connection;
}

class QComboBox;
class QLabel;

namespace dd::calendar::ui {

class FDodajVeljavnost : public shell::ModalDialog {
    Q_OBJECT
  public:
    FDodajVeljavnost(db::Connection& conn, int timetableId, const QString& timetableName,
                     const QDate& startdate, const QDate& StopDate, bool singleTurn,
                     QWidget* parent = nullptr);

    void Press() override;

    controls::VoText* VeljaOdE() const { return veljaOdE_; }
    controls::VoText* VeljaDoE() const { return veljaDoE_; }
    QComboBox* ZacTurnusCB() const { return zacTurnusCB_; }
    QComboBox* SteTurCB() const { return steTurCB_; }
    const std::vector<int>& StartTurnIds() const { return startTurnIds_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    db::Connection& conn_;
    int timetableId_;
    controls::VoText* veljaOdE_;
    controls::VoText* veljaDoE_;
    QLabel* zacTurnusL_;
    QLabel* steTurL_;
    QComboBox* zacTurnusCB_;
    QComboBox* steTurCB_;
    std::vector<int> startTurnIds_;
};

}  // namespace dd::calendar::ui
