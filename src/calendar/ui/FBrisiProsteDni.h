#pragma once
// The dialog "Delete holidays" of the holiday selected on the calendar page: its reason in the
// frame's caption, its dates read-only, F9 "Delete" deleting that holiday alone.

#include <QDate>

#include "shell/ModalDialog.h"

namespace dd::db {
class Connection;
}

namespace dd::calendar::ui {

class FBrisiProsteDni : public shell::ModalDialog {
    Q_OBJECT
  public:
    FBrisiProsteDni(db::Connection& conn, int ProstiID, const QString& ProstiRazlog,
                    const QDate& ZacetekVeljavnosti, const QDate& KonecVeljavnosti,
                    QWidget* parent = nullptr);

    void Press() override;

    controls::VoText* VeljaOdE() const { return veljaOdE_; }
    controls::VoText* VeljaDoE() const { return veljaDoE_; }

  private:
    db::Connection& conn_;
    int holidayId_;
    controls::VoText* veljaOdE_;
    controls::VoText* veljaDoE_;
};

}  // namespace dd::calendar::ui
