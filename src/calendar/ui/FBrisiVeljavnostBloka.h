#pragma once
// The dialog "Delete interval" that unschedules every timetable over an interval (the marked
// dates, editable): F11 "Delete" cuts the interval out of every validity row that reaches
// into it. With substitutions dated inside the interval the first press only warns, turns the
// key into F11 "Confirm" and locks the dates; the second deletes them and cuts. Esc in either
// state writes nothing.

#include <QDate>

#include "calendar/DayResolution.h"
#include "shell/ModalDialog.h"

namespace dd::db {
class Connection;
}

namespace dd::calendar::ui {

class FBrisiVeljavnostBloka : public shell::ModalDialog {
    Q_OBJECT
  public:
    FBrisiVeljavnostBloka(db::Connection& conn, const QDate& startdate, const QDate& StopDate,
                          TurnList turns, QWidget* parent = nullptr);

    void Press() override;
    bool DeletionWarned() const { return deletionWarned_; }

    controls::VoText* VeljaOdE() const { return veljaOdE_; }
    controls::VoText* VeljaDoE() const { return veljaDoE_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    db::Connection& conn_;
    TurnList turns_;
    controls::VoText* veljaOdE_;
    controls::VoText* veljaDoE_;
    bool deletionWarned_ = false;
};

}  // namespace dd::calendar::ui
