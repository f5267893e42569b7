#include "timetable/ui/FKopirajUrnik.h"

#include <QLineEdit>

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
#include "core/Tables.h"
#include "platform/db/DbError.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"
#include "timetable/TimetableCopy.h"
#include "timetable/ui/DialogKeys.h"

namespace dd::timetable::ui {
namespace {

constexpr int kButtonCopy = core::ToInt(core::CommandId::Copy);
constexpr int kDialogColour = 7;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace

bool KopirajUrnik(const QString& sourceName, const QString& startName) {
    FKopirajUrnik dialog(sourceName, startName);
    dialog.exec();
    return dialog.Copied();
}

FKopirajUrnik::FKopirajUrnik(const QString& sourceName, const QString& startName, QWidget* parent)
    : QDialog(parent ? parent : shell::ui::MainWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      past_(new QLineEdit(this)),
      izUrnikaCon_(new controls::VoFrame(this)),
      izUrnikaE_(new controls::VoText(izUrnikaCon_)),
      vUrnikCon_(new controls::VoFrame(this)),
      urnikImeL_(new controls::VoLabelNavadna(vUrnikCon_)),
      urnikImeE_(new controls::VoText(vUrnikCon_)),
      gumb_{new controls::VoTipka(this), new controls::VoTipka(this)},
      statusLine_(new controls::VoStatusLine(this)) {
    setObjectName(QStringLiteral("FKopirajUrnik"));
    setWindowTitle(QStringLiteral("Copy timetable"));
    controls::SetBackground(this, controls::GetColour(kDialogColour));
    setFixedSize(gui::twipsToPixels(4200), gui::twipsToPixels(3150));

    past_->setObjectName(QStringLiteral("Past"));
    past_->setReadOnly(true);
    Place(past_, -1000, -1000, 735, 285);

    izUrnikaCon_->setFrameType(controls::VoFrame::kClassic);
    izUrnikaCon_->setCaption(QStringLiteral(" From timetable: "));
    Place(izUrnikaCon_, 240, 120, 3735, 855);
    izUrnikaE_->setObjectName(QStringLiteral("IzUrnikaE"));
    izUrnikaE_->setShowChange(false);
    izUrnikaE_->setLocked(true);
    izUrnikaE_->setTabStop(false);
    Place(izUrnikaE_, 300, 240, 3135, 495);
    izUrnikaE_->setText(sourceName);

    vUrnikCon_->setFrameType(controls::VoFrame::kClassic);
    vUrnikCon_->setCaption(QStringLiteral(" To new timetable: "));
    Place(vUrnikCon_, 240, 1080, 3735, 915);
    urnikImeE_->setObjectName(QStringLiteral("UrnikImeE"));
    urnikImeE_->setTag(QStringLiteral("FL"));
    urnikImeE_->setShowChange(false);
    shell::ui::PageLayout layout;
    layout.BeginFieldLayout(30, 240, 1000);
    shell::ui::FieldArgs name;
    name.caption = QStringLiteral("Name");
    layout.LayoutField(urnikImeL_, urnikImeE_, name);
    const QRect placed = shell::ui::TwipsGeometry(urnikImeE_);
    Place(urnikImeE_, placed.left(), placed.top(), 3735 - placed.left() - 120, placed.height());
    urnikImeE_->setText(startName);

    gumb_[0]->SetNormalButton(kButtonCopy);
    gumb_[1]->SetNormalButton(core::kButtonCancelEsc);
    Place(gumb_[0], 1800, 2160, 975, 570);
    Place(gumb_[1], 3000, 2160, 975, 570);
    connect(gumb_[0], &controls::VoTipka::Click, this, [this](bool&) { Kopiraj(); });
    connect(gumb_[1], &controls::VoTipka::Click, this, [this](bool&) { Preklici(); });

    statusLine_->setDataChangedShown(false);
    Place(statusLine_, 0, 2805, 4095, 300);

    shell::ui::CenterOnMainWindow(this);
    controls::InitControlChain(vUrnikCon_);
    controls::SetChainEditable(vUrnikCon_, true, true);
    keys_ = new DialogKeys(this, {gumb_[0], gumb_[1]}, [this](int i) {
        if (i == 0)
            Kopiraj();
        else
            Preklici();
    });
}

FKopirajUrnik::~FKopirajUrnik() = default;

void FKopirajUrnik::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    shell::ui::SafeSetFocus(urnikImeE_);
}

void FKopirajUrnik::refuse(const QString& warning) {
    statusLine_->setWarningText(warning);
    shell::ui::SafeSetFocus(urnikImeE_);
}

void FKopirajUrnik::Kopiraj() {
    const QString name = urnikImeE_->Text().trimmed();
    db::Connection& conn = core::ProjectConnection();
    core::CurrentContext& context = core::current();
    try {
        switch (CheckCopyName(conn, context.arrangementId, name)) {
            case CopyNameCheck::Empty:
                refuse(QString::fromLatin1(kTextNameEmpty));
                return;
            case CopyNameCheck::Duplicate:
                refuse(QString::fromLatin1(kTextNameDuplicate));
                return;
            case CopyNameCheck::Ok:
                break;
        }
        past_->setFocus();
        statusLine_->setText(QString::fromLatin1(kTextCopying));
        core::ScopedBusy busy;
        const int id = CopyTimetable(conn, context.arrangementId, context.timetableId, name);
        context.timetableId = id;
        context.timetableName = name;
    } catch (const db::DbError& e) {
        statusLine_->setText({});
        if (e.nativeError() == db::kNativeDuplicate) {
            refuse(QString::fromLatin1(kTextNameDuplicate));
        } else {
            core::ReportError(e);
            shell::ui::SafeSetFocus(urnikImeE_);
        }
        return;
    } catch (const std::exception& e) {
        statusLine_->setText({});
        core::ReportError(e);
        return;
    }
    copied_ = true;
    accept();
    core::DoEvents();
}

void FKopirajUrnik::Preklici() {
    reject();
    core::DoEvents();
}

}  // namespace dd::timetable::ui
