#pragma once
// The dialog "Change day" of one date: the weekday whose lessons the date holds, chosen from
// the seven regional weekday names (Monday first, Monday chosen when it opens). Ins "Confirm"
// adds, changes or removes the date's changed day (the real weekday removes it). With
// substitutions on the date a change first warns, locks the choice and turns the key into F9
// "Delete"; the next press deletes them and writes. Esc writes nothing.

#include <QDate>
#include <array>

#include "shell/ModalDialog.h"

namespace dd::db {
class Connection;
}

class QComboBox;

namespace dd::calendar::ui {

class FSpremeniDan : public shell::ModalDialog {
    Q_OBJECT
  public:
    FSpremeniDan(db::Connection& conn, const QDate& startdate, QWidget* parent = nullptr);

    void Press() override;
    bool DeletionWarned() const { return deletionWarned_; }

    QComboBox* Novdancb() const { return novdancb_; }
    QLabel* NovDanL() const { return novDanL_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    db::Connection& conn_;
    QDate date_;
    QLabel* novDanL_;
    QComboBox* novdancb_;
    std::array<int, 7> dayNumbers_{};
    bool deletionWarned_ = false;
};

}  // namespace dd::calendar::ui
