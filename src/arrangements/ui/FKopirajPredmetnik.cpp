#include "arrangements/ui/FKopirajPredmetnik.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "arrangements/Programs.h"
#include "arrangements/ui/CopyDialogKeys.h"
#include "arrangements/ui/FPredmetniki.h"
#include "controls/FocusChain.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"

namespace dd::arrangements {
namespace {

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace

bool KopirajPredmetnik(PredmetnikiTab* page) {
    try {
        FKopirajPredmetnik dialog(shell::ui::MainWindow() ? shell::ui::MainWindow() : page, *page);
        dialog.exec();
        core::DoEvents();
        return dialog.Copied();
    } catch (const std::exception& error) {
        core::ReportError(error);
        return false;
    }
}

FKopirajPredmetnik::FKopirajPredmetnik(QWidget* parent, PredmetnikiTab& page)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), page_(page) {
    setObjectName(QStringLiteral("FKopirajPredmetnik"));
    setWindowTitle(QStringLiteral("Copy program"));
    setModal(true);
    build();
    setFixedSize(gui::twipsToPixels(5190), gui::twipsToPixels(3705));
}

void FKopirajPredmetnik::build() {
    izPredmetnikaCon_ = new controls::VoFrame(this);
    izPredmetnikaCon_->setObjectName(QStringLiteral("IzPredmetnikaCon"));
    izPredmetnikaCon_->setCaption(QStringLiteral(" From program: "));
    Place(izPredmetnikaCon_, 240, 120, 3735, 855);
    izPredmetnikaE_ = new controls::VoText(izPredmetnikaCon_);
    izPredmetnikaE_->setObjectName(QStringLiteral("IzPredmetnikaE"));
    izPredmetnikaE_->setDisplayOnly(true);
    izPredmetnikaE_->setLocked(true);
    izPredmetnikaE_->setTabStop(false);
    izPredmetnikaE_->setShowChange(false);
    izPredmetnikaE_->setText(page_.PredmetnikiOznakaE()->Text());
    Place(izPredmetnikaE_, 300, 330, 3255, 405);

    vPredmetnikCon_ = new controls::VoFrame(this);
    vPredmetnikCon_->setObjectName(QStringLiteral("VPredmetnikCon"));
    vPredmetnikCon_->setCaption(QStringLiteral(" To new program: "));
    Place(vPredmetnikCon_, 240, 1080, 3735, 1395);
    oznakaL_ = new controls::VoLabelNavadna(vPredmetnikCon_);
    oznakaL_->setObjectName(QStringLiteral("PredmetnikOznakaL"));
    oznakaE_ = new controls::VoText(vPredmetnikCon_);
    oznakaE_->setObjectName(QStringLiteral("PredmetnikOznakaE"));
    oznakaE_->setTag(QStringLiteral("F"));
    oznakaE_->setTabIndex(0);
    imeL_ = new controls::VoLabelNavadna(vPredmetnikCon_);
    imeL_->setObjectName(QStringLiteral("PredmetnikImeL"));
    imeE_ = new controls::VoText(vPredmetnikCon_);
    imeE_->setObjectName(QStringLiteral("PredmetnikImeE"));
    imeE_->setTag(QStringLiteral("L"));
    imeE_->setTabIndex(1);
    // Only the sizes come from the programs' columns; the fields start empty.
    shell::ui::PageLayout layout;
    layout.BeginFieldLayout(30, 240, 1000);
    const struct {
        controls::VoLabelNavadna* label;
        controls::VoText* field;
        const char* caption;
        const char* column;
    } rows[] = {{oznakaL_, oznakaE_, "Name", "OZNAKA"}, {imeL_, imeE_, "Remark", "IME"}};
    for (const auto& row : rows) {
        layout.LayoutField(
            row.label, row.field,
            shell::ui::boundFieldArgs(row.caption, row.column, &page_.PredmetnikiR()));
        row.field->setShowChange(false);
        row.field->setText(QString());
        row.field->textBox()->installEventFilter(this);
        // A long column would reach past the frame: the field ends inside it.
        const int room = vPredmetnikCon_->width() - row.field->x() - gui::twipsToPixels(120);
        if (row.field->width() > room) row.field->resize(room, row.field->height());
    }
    controls::InitControlChain(vPredmetnikCon_);
    controls::SetChainEditable(vPredmetnikCon_, true, false);

    for (int i = 0; i < 2; ++i) {
        gumb_[i] = new controls::VoTipka(this);
        gumb_[i]->setObjectName(QStringLiteral("Gumb%1").arg(i));
        gumb_[i]->SetNormalButton(
            core::ToInt(i == 0 ? core::CommandId::Copy : core::CommandId::Cancel));
    }
    Place(gumb_[0], 1800, 2640, 975, 570);
    Place(gumb_[1], 3000, 2640, 975, 570);
    connect(gumb_[0], &controls::VoTipka::Click, this, [this](bool&) { CopyClicked(); });
    connect(gumb_[1], &controls::VoTipka::Click, this, [this](bool&) { CancelClicked(); });
    statusLine_ = new controls::VoStatusLine(this);
    statusLine_->setObjectName(QStringLiteral("StatusLine"));
    statusLine_->setDataChangedShown(false);
    Place(statusLine_, 0, 3285, 4095, 300);
    // Takes the focus before the copy, so that the field that had it is validated first.
    past_ = new QLineEdit(this);
    past_->setObjectName(QStringLiteral("Past"));
    past_->setGeometry(-2000, 0, 10, 10);
}

void FKopirajPredmetnik::warn(const QString& text) {
    statusLine_->setWarningText(text);
}

void FKopirajPredmetnik::CopyClicked() {
    const QString label = oznakaE_->Text().trimmed();
    const int arrangement = core::current().arrangementId;
    try {
        switch (CheckCopyLabel(core::ProjectConnection(), arrangement, label)) {
            case ProgramLabelCheck::Empty:
                warn(QStringLiteral("Label should not be empty."));
                shell::ui::SafeSetFocus(oznakaE_);
                return;
            case ProgramLabelCheck::Used:
                warn(QStringLiteral("This name is already used."));
                shell::ui::SafeSetFocus(oznakaE_);
                return;
            case ProgramLabelCheck::Ok:
                break;
        }
        past_->setFocus();
        statusLine_->setText(QStringLiteral("Copying ..."));
        core::ScopedBusy busy;
        page_.TrenutniIDPredmetnika =
            CopyProgram(core::ProjectConnection(), page_.TrenutniIDPredmetnika, arrangement, label,
                        imeE_->Text());
        copied_ = true;
    } catch (const std::exception& error) {
        statusLine_->setText(QString());
        core::ReportError(error);
        return;
    }
    accept();
}

void FKopirajPredmetnik::CancelClicked() {
    reject();
}

void FKopirajPredmetnik::showEvent(QShowEvent* event) {
    shell::ui::CenterOnMainWindow(this);
    QDialog::showEvent(event);
    oznakaE_->setFocus();
}

bool FKopirajPredmetnik::handleKey(int keyCode) {
    return PressCopyDialogKey(gumb_, keyCode);
}

bool FKopirajPredmetnik::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return handleKey(controls::KeyCodeOf(key));
}

void FKopirajPredmetnik::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(controls::KeyCodeOf(event))) QDialog::keyPressEvent(event);
}

}  // namespace dd::arrangements
