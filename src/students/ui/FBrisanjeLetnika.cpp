/*
 * Asks for an enrolment year and deletes its students from within the dialog itself.
 * AskDeleteEnrolmentYear runs it modally; showing it loads the years, and Press() calls
 * BrisiLetnik(), which stores the result in Deletion and sets DialogConfirmed. Only that flag lets
 * the dialog close as accepted, and the caller reads both members after exec() returns.
 */
#include "students/ui/FBrisanjeLetnika.h"

#include "controls/Appearance.h"
#include "controls/FocusChain.h"
#include "controls/VoComboBox.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"
#include "students/StudentRegister.h"

namespace dd::students::ui {
namespace {

constexpr int kDialogColour = 7;
constexpr const char* kCaption = "Deleting students of year";
// Wide enough that a window manager's title bar shows the caption whole beside its buttons;
// the frame, the keys and the status line stretch with it.
constexpr int kWidth = 5400;
// The extra width, 5400 - 3840 = 1560 twips, is added to the frame and the status line and shifts
// both buttons right: the first one starts at 1560 + 1560 = 3120.
constexpr int kWidening = kWidth - 3840;

// All measures are in twips and relative to the widget's parent, so the label and the year list
// are placed within the frame, not within the dialog.
void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace

// The flag decides, not the result of exec(). Deletion is copied into the return value before the
// local dialog is destroyed.
std::optional<YearDeletion> AskDeleteEnrolmentYear(db::Connection& conn) {
    FBrisanjeLetnika dialog(conn);
    dialog.exec();
    if (!dialog.DialogConfirmed) return std::nullopt;
    return dialog.Deletion;
}

FBrisanjeLetnika::FBrisanjeLetnika(db::Connection& conn, QWidget* parent)
    : shell::ModalDialog(parent, QStringLiteral("FBrisanjeLetnika"), QString::fromLatin1(kCaption),
                         kWidth, 2460),
      conn_(conn),
      letnikCon_(new controls::VoFrame(this)),
      letnikL_(new controls::VoLabelNavadna(letnikCon_)),
      letnikDC_(new controls::VoComboBox(letnikCon_)) {
    letnikCon_->lower();  // beneath the keys and the status line

    letnikCon_->setObjectName(QStringLiteral("LetnikCon"));
    letnikCon_->setFrameType(controls::VoFrame::kClassic);
    letnikCon_->setCaption(QString::fromLatin1(kCaption));
    Place(letnikCon_, 240, 240, 3480 + kWidening, 915);
    letnikL_->setObjectName(QStringLiteral("LetnikL"));
    letnikL_->setCaption(QStringLiteral("Enrolment year:"));
    letnikL_->setBackColor(kDialogColour);
    Place(letnikL_, 120, 315, 1695, 390);
    letnikDC_->setObjectName(QStringLiteral("LetnikDC"));
    letnikDC_->setTag(QStringLiteral("FL"));
    letnikDC_->setShowDataChanged(false);
    // Four digits and the drop button fit the field.
    letnikDC_->setListFields(QStringLiteral("LetoVpisa:5"));
    Place(letnikDC_, 1920, 300, 1335, 375);

    Gumb(0)->SetNormalButton(core::ToInt(core::CommandId::DeleteF10));
    Gumb(1)->SetNormalButton(core::kButtonCancelEsc);
    Place(Gumb(0), 1560 + kWidening, 1320, 975, 570);
    Place(Gumb(1), 2760 + kWidening, 1320, 975, 570);

    Place(StatusLine(), 0, 2040, 3735 + kWidening, 300);
    StatusLine()->setEmphasisedText(QStringLiteral("You cannot undo deletion!"));

    controls::InitControlChain(letnikCon_);
    controls::SetChainEditable(letnikCon_, true, false);
    shell::ui::CenterOnMainWindow(this);
    // The year list takes Enter itself.
    leaveEnterToFields();
}

FBrisanjeLetnika::~FBrisanjeLetnika() = default;

// Activated: the years are read afresh.
void FBrisanjeLetnika::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    shell::reported([&] {
        OpenEnrolmentYears(conn_, years_);
        letnikDC_->setRowSource(&years_);
    });
    shell::ui::SafeSetFocus(letnikDC_);
}

// The buttons see their keys first, in index order.
void FBrisanjeLetnika::Press() {
    DialogConfirmed = false;
    BrisiLetnik();
    if (DialogConfirmed) done(Accepted);
}

// Clearing the flag makes AskDeleteEnrolmentYear return nothing.
void FBrisanjeLetnika::Cancel() {
    DialogConfirmed = false;
    done(Rejected);
}

// The text is passed on as typed, and DeleteEnrolmentYear judges whether it is a year. On a
// refusal the reason goes to the status line, the focus returns to the list, and Deletion keeps
// its previous value.
void FBrisanjeLetnika::BrisiLetnik() {
    shell::reported([&] {
        const YearDeletion deletion = DeleteEnrolmentYear(conn_, letnikDC_->Text());
        if (deletion.refusal) {
            StatusLine()->setWarningText(*deletion.refusal);
            shell::ui::SafeSetFocus(letnikDC_);
            return;
        }
        // The result is stored before the flag that announces it. An exception from the deletion
        // leaves the lambda earlier and sets neither.
        Deletion = deletion;
        DialogConfirmed = true;
    });
}

}  // namespace dd::students::ui
