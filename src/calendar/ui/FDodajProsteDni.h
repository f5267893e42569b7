#pragma once
// The dialog "Add holidays": a reason and the marked dates (all editable). Ins "Add new"
// refuses an empty reason before it looks at the dates, then dates that are no dates and an
// overlap with another holiday. With absences recorded in the interval the first press only
// warns, turns the key into F9 "Delete" and locks the fields; the second deletes the
// substitutions and absences of those dates and adds the holiday. Esc writes nothing.

#include <QDate>

#include "shell/ModalDialog.h"

namespace dd::db {
class Connection;
}

namespace dd::calendar::ui {

class FDodajProsteDni : public shell::ModalDialog {
    Q_OBJECT
  public:
    FDodajProsteDni(db::Connection& conn, const QDate& startdate, const QDate& StopDate,
                    QWidget* parent = nullptr);

    void Press() override;
    bool DeletionWarned() const { return deletionWarned_; }

    controls::VoText* RazlogE() const { return razlogE_; }
    controls::VoText* VeljaOdE() const { return veljaOdE_; }
    controls::VoText* VeljaDoE() const { return veljaDoE_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    db::Connection& conn_;
    controls::VoText* razlogE_;
    controls::VoText* veljaOdE_;
    controls::VoText* veljaDoE_;
    bool deletionWarned_ = false;
};

}  // namespace dd::calendar::ui
