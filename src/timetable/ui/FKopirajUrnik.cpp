/*
 * Copies the current timetable of the current arrangement under a new name and makes the copy
 * current. The constructor shows the source name locked and offers a starting name to edit. Press
 * checks the name through settle and then copies through copyAndClose. A name can be refused at
 * either stage, by the check or by the database during the copy, and the user sees the same kind
 * of refusal for both.
 */
#include "timetable/ui/FKopirajUrnik.h"

#include "controls/Appearance.h"
#include "controls/FocusChain.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/db/DbError.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"
#include "timetable/TimetableCopy.h"

namespace dd::timetable::ui {
namespace {

constexpr int kButtonCopy = core::ToInt(core::CommandId::Copy);
constexpr int kDialogColour = 7;

}  // namespace

bool ShowCopyTimetableDialog(db::Connection& conn, const QString& sourceName,
                             const QString& startName) {
    FKopirajUrnik dialog(conn, sourceName, startName);
    dialog.exec();
    core::DoEvents();
    // Written tells the caller whether a copy was made; it is read while the dialog still exists.
    return dialog.Written();
}

FKopirajUrnik::FKopirajUrnik(db::Connection& conn, const QString& sourceName,
                             const QString& startName, QWidget* parent)
    : shell::ModalDialog(parent, conn, QStringLiteral("FKopirajUrnik"),
                         QStringLiteral("Copy timetable"), kButtonCopy),
      izUrnikaCon_(new controls::VoFrame(this)),
      izUrnikaE_(new controls::VoText(izUrnikaCon_)),
      vUrnikCon_(new controls::VoFrame(this)),
      urnikImeL_(new controls::VoLabelNavadna(vUrnikCon_)),
      urnikImeE_(new controls::VoText(vUrnikCon_)) {
    controls::SetBackground(this, controls::GetColour(kDialogColour));
    setFixedSize(gui::twipsToPixels(4200), gui::twipsToPixels(3150));

    izUrnikaCon_->setFrameType(controls::VoFrame::kClassic);
    izUrnikaCon_->setCaption(QStringLiteral(" From timetable: "));
    place(izUrnikaCon_, 240, 120, 3735, 855);
    izUrnikaE_->setObjectName(QStringLiteral("IzUrnikaE"));
    izUrnikaE_->setShowChange(false);
    izUrnikaE_->setLocked(true);
    izUrnikaE_->setTabStop(false);
    place(izUrnikaE_, 300, 240, 3135, 495);
    izUrnikaE_->setText(sourceName);

    vUrnikCon_->setFrameType(controls::VoFrame::kClassic);
    vUrnikCon_->setCaption(QStringLiteral(" To new timetable: "));
    place(vUrnikCon_, 240, 1080, 3735, 915);
    urnikImeE_->setObjectName(QStringLiteral("UrnikImeE"));
    urnikImeE_->setTag(QStringLiteral("FL"));
    urnikImeE_->setShowChange(false);
    shell::ui::PageLayout layout;
    layout.BeginFieldLayout(30, 240, 1000);
    shell::ui::FieldArgs name;
    name.caption = QStringLiteral("Name");
    layout.LayoutField(urnikImeL_, urnikImeE_, name);
    const QRect placed = shell::ui::TwipsGeometry(urnikImeE_);
    // Widens the field that the layout placed so that it ends 120 twips before the frame's right
    // edge: a left edge at 1000 would give a width of 3735 - 1000 - 120 = 2615. It must follow
    // LayoutField, which sets the left edge.
    place(urnikImeE_, placed.left(), placed.top(), 3735 - placed.left() - 120, placed.height());
    urnikImeE_->setText(startName);
    setFirstField(urnikImeE_);

    place(Gumb(0), 1800, 2160, 975, 570);
    place(Gumb(1), 3000, 2160, 975, 570);
    place(StatusLine(), 0, 2805, 4095, 300);

    controls::InitControlChain(vUrnikCon_);
    controls::SetChainEditable(vUrnikCon_, true, true);
}

void FKopirajUrnik::Press() {
    // Trimmed once, so the check, the copy and the context all use the same name.
    const QString name = urnikImeE_->Text().trimmed();
    db::Connection& conn = connection();
    core::CurrentContext& context = core::current();
    // The confirmation argument is unused, since a new timetable replaces nothing that would need
    // a question.
    if (!settle([&](bool) { return CheckCopyName(conn, context.arrangementId, name); })) return;
    const auto copy = [&] {
        // The current id is passed as the source and replaced only after the call returns. If the
        // copy throws, both id and name still describe the source timetable.
        context.timetableId = CopyTimetable(conn, context.arrangementId, context.timetableId, name);
        context.timetableName = name;
    };
    // A timetable given the same name since the check refuses the copy as the check would.
    const auto nameTaken = [this](const std::exception& error) {
        const auto* dbError = dynamic_cast<const db::DbError*>(&error);
        // Returning false leaves other errors to copyAndClose; only a duplicate key is turned into
        // a refusal here.
        if (!dbError || dbError->nativeError() != db::kNativeDuplicate) return false;
        refuse(QString::fromLatin1(kTextNameDuplicate));
        return true;
    };
    // copyAndClose receives both steps as functions, so the handler comes into play only if the
    // copy throws.
    copyAndClose(copy, nameTaken);
}

}  // namespace dd::timetable::ui
