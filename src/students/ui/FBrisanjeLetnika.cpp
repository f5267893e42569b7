#include "students/ui/FBrisanjeLetnika.h"

#include <QApplication>
#include <QKeyEvent>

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

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace

bool AskDeleteEnrolmentYear(db::Connection& conn) {
    FBrisanjeLetnika dialog(conn);
    dialog.exec();
    return dialog.DialogConfirmed;
}

FBrisanjeLetnika::FBrisanjeLetnika(db::Connection& conn, QWidget* parent)
    : QDialog(parent ? parent : shell::ui::MainWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      conn_(conn),
      letnikCon_(new controls::VoFrame(this)),
      letnikL_(new controls::VoLabelNavadna(letnikCon_)),
      letnikDC_(new controls::VoComboBox(letnikCon_)),
      gumb_{new controls::VoTipka(this), new controls::VoTipka(this)},
      statusLine_(new controls::VoStatusLine(this)) {
    setObjectName(QStringLiteral("FBrisanjeLetnika"));
    setWindowTitle(QString::fromLatin1(kCaption));
    controls::SetBackground(this, controls::GetColour(kDialogColour));
    setFixedSize(gui::twipsToPixels(3840), gui::twipsToPixels(2460));

    letnikCon_->setObjectName(QStringLiteral("LetnikCon"));
    letnikCon_->setFrameType(controls::VoFrame::kClassic);
    letnikCon_->setCaption(QString::fromLatin1(kCaption));
    Place(letnikCon_, 240, 240, 3480, 915);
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

    gumb_[0]->SetNormalButton(core::ToInt(core::CommandId::DeleteF10));
    gumb_[1]->SetNormalButton(core::kButtonCancelEsc);
    Place(gumb_[0], 1560, 1320, 975, 570);
    Place(gumb_[1], 2760, 1320, 975, 570);
    connect(gumb_[0], &controls::VoTipka::Click, this, [this](bool&) { Press(0); });
    connect(gumb_[1], &controls::VoTipka::Click, this, [this](bool&) { Press(1); });

    statusLine_->setDataChangedShown(false);
    Place(statusLine_, 0, 2040, 3735, 300);
    statusLine_->setEmphasisedText(QStringLiteral("You cannot undo deletion!"));

    controls::InitControlChain(letnikCon_);
    controls::SetChainEditable(letnikCon_, true, false);
    shell::ui::CenterOnMainWindow(this);
    qApp->installEventFilter(this);
}

FBrisanjeLetnika::~FBrisanjeLetnika() {
    qApp->removeEventFilter(this);
}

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
bool FBrisanjeLetnika::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    const int code = controls::KeyCodeOf(static_cast<QKeyEvent*>(event));
    for (int i = 0; i < 2; ++i) {
        if (code == 0 || gumb_[i]->KeyCode() != code) continue;
        Press(i);
        return true;
    }
    return false;
}

void FBrisanjeLetnika::Press(int index) {
    DialogConfirmed = false;
    if (index == 0) {
        BrisiLetnik();
        if (!DialogConfirmed) return;
    }
    done(DialogConfirmed ? Accepted : Rejected);
}

void FBrisanjeLetnika::BrisiLetnik() {
    shell::reported([&] {
        const YearDeletion deletion = DeleteEnrolmentYear(conn_, letnikDC_->Text());
        if (deletion.refusal) {
            statusLine_->setWarningText(*deletion.refusal);
            shell::ui::SafeSetFocus(letnikDC_);
            return;
        }
        DialogConfirmed = true;
    });
}

}  // namespace dd::students::ui
