#pragma once
// The confirmation of an absence change that voids stored substitutions: the kind of change
// in the frame (VrstaPotrditve), the date and the range of periods (ZacetnaUra, KoncnaUra),
// and the warning that the substitutions of the interval go too. Gumb(0) (F9 "Delete" for a
// removal, Ins "Add new" for an addition) confirms, Esc "Cancel" declines; both close it.

#include <QDate>

#include "shell/ModalDialog.h"
#include "substitutions/AbsenceRegister.h"

namespace dd::controls {
class VoText;
}

namespace dd::substitutions::ui {

inline constexpr const char* kTextReplacementsDeleted =
    "All replacements in this interval will be deleted to.";

class FPotrdiOdsotnosti : public shell::ModalDialog {
    Q_OBJECT
  public:
    FPotrdiOdsotnosti(ConfirmationKind VrstaPotrditve, const QDate& date, int ZacetnaUra,
                      int KoncnaUra, QWidget* parent = nullptr);

    void Press() override;
    // The answer: true when Gumb(0) closed the dialog.
    bool Potrjeno() const { return potrjeno_; }

    controls::VoText* DanE() const { return danE_; }
    controls::VoText* VeljaOdE() const { return veljaOdE_; }
    controls::VoText* VeljaDoE() const { return veljaDoE_; }

  private:
    controls::VoText* danE_;
    controls::VoText* veljaOdE_;
    controls::VoText* veljaDoE_;
    bool potrjeno_ = false;
};

// Shows the dialog modally; its answer.
bool ConfirmAbsenceChange(ConfirmationKind VrstaPotrditve, const QDate& date, int ZacetnaUra,
                          int KoncnaUra);

}  // namespace dd::substitutions::ui
