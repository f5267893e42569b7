#pragma once
// The dialog "Delete interval" of the validity row selected on the calendar page: its dates,
// read-only, and F9 "Delete". With substitutions dated within the row, the first press only
// warns and turns the key into F9 "Confirm"; the second deletes those substitutions and the
// row. Esc in either state writes nothing.

#include <QDate>

#include "shell/ModalDialog.h"

namespace dd::db {
class Connection;
}

namespace dd::calendar::ui {

class FBrisiVeljavnost : public shell::ModalDialog {
    Q_OBJECT
  public:
    FBrisiVeljavnost(db::Connection& conn, int VeljavnostID, const QString& timetableName,
                     const QDate& ZacetekVeljavnosti, const QDate& KonecVeljavnosti,
                     QWidget* parent = nullptr);

    void Press() override;
    bool DeletionWarned() const { return deletionWarned_; }

    controls::VoText* VeljaOdE() const { return veljaOdE_; }
    controls::VoText* VeljaDoE() const { return veljaDoE_; }

  private:
    db::Connection& conn_;
    int validityId_;
    controls::VoText* veljaOdE_;
    controls::VoText* veljaDoE_;
    bool deletionWarned_ = false;
};

}  // namespace dd::calendar::ui
