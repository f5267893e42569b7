/*
 * Shows a modal dialog that copies the selected program of the programs page under a new label.
 * ShowCopyProgramDialog runs it; the constructor builds the fields from the page's data, and Press
 * checks the label, copies and closes. The dialog holds a reference to the page, reads the source
 * id from its TrenutniIDPredmetnika and writes the copy's id back there, so the page must outlive
 * the dialog.
 */
#include "arrangements/ui/FKopirajPredmetnik.h"

#include "arrangements/Programs.h"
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
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"

namespace dd::arrangements {

namespace {
// The first field of each frame stands below the frame's caption strip, which ends 390 twips
// down.
constexpr int kBelowCaption = 405;
}  // namespace

bool ShowCopyProgramDialog(ProgramsTab* page) {
    // Set only after the dialog has closed, so a failure that leaves the block early is answered
    // with false.
    bool copied = false;
    shell::reported([&] {
        FKopirajPredmetnik dialog(shell::ui::MainWindow() ? shell::ui::MainWindow() : page, *page);
        dialog.exec();
        core::DoEvents();
        copied = dialog.Written();
    });
    return copied;
}

FKopirajPredmetnik::FKopirajPredmetnik(QWidget* parent, ProgramsTab& page)
    : shell::ModalDialog(parent, page.connection(), QStringLiteral("FKopirajPredmetnik"),
                         QStringLiteral("Copy program"), core::ToInt(core::CommandId::Copy)),
      page_(page) {
    build();
    setFixedSize(gui::twipsToPixels(5190), gui::twipsToPixels(3705));
}

void FKopirajPredmetnik::build() {
    izPredmetnikaCon_ = new controls::VoFrame(this);
    izPredmetnikaCon_->setObjectName(QStringLiteral("IzPredmetnikaCon"));
    izPredmetnikaCon_->setCaption(QStringLiteral(" From program: "));
    place(izPredmetnikaCon_, 240, 120, 3735, 855);
    izPredmetnikaE_ = new controls::VoText(izPredmetnikaCon_);
    izPredmetnikaE_->setObjectName(QStringLiteral("IzPredmetnikaE"));
    // The source label is shown for information only: it cannot be edited and Tab passes it by,
    // leaving the two fields of the new program to fill in.
    izPredmetnikaE_->setDisplayOnly(true);
    izPredmetnikaE_->setLocked(true);
    izPredmetnikaE_->setTabStop(false);
    izPredmetnikaE_->setShowChange(false);
    izPredmetnikaE_->setText(page_.PredmetnikiOznakaE()->Text());
    place(izPredmetnikaE_, 300, kBelowCaption, 3255, 405);

    vPredmetnikCon_ = new controls::VoFrame(this);
    vPredmetnikCon_->setObjectName(QStringLiteral("VPredmetnikCon"));
    vPredmetnikCon_->setCaption(QStringLiteral(" To new program: "));
    place(vPredmetnikCon_, 240, 1080, 3735, 1395);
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
    // The first row starts at 405 - 90 = 315 twips.
    layout.BeginFieldLayout(30, kBelowCaption - 90, 1000);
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
        // Cleared after LayoutField, which is given the page's recordset, so that no value of the
        // current program can remain in the field.
        row.field->setText(QString());
        // A long column would reach past the frame: the field ends inside it.
        const int room = vPredmetnikCon_->width() - row.field->x() - gui::twipsToPixels(120);
        // The width left is the frame's width less the field's left edge and a margin of 120
        // twips. In the frame of 3735 twips, a field starting at 1200 could be at most 3735 - 1200
        // - 120 = 2415 wide; a shorter one keeps its width.
        if (row.field->width() > room) row.field->resize(room, row.field->height());
    }
    controls::InitControlChain(vPredmetnikCon_);
    controls::SetChainEditable(vPredmetnikCon_, true, false);

    setFirstField(oznakaE_);
    place(Gumb(0), 1800, 2640, 975, 570);
    place(Gumb(1), 3000, 2640, 975, 570);
    place(StatusLine(), 0, 3285, 4095, 300);
}

void FKopirajPredmetnik::Press() {
    // The trimmed label is both checked and stored, so " A " is tested and saved as "A"; the
    // remark is passed on as typed.
    const QString label = oznakaE_->Text().trimmed();
    const int arrangement = core::current().arrangementId;
    // The check ignores the confirmed flag, so agreeing to a question would not change its answer.
    // Nothing is copied unless settle accepts the outcome.
    if (!settle([&](bool) { return CheckCopyLabel(connection(), arrangement, label); })) return;
    copyAndClose([&] {
        // The old id is read as the source before the new one is assigned. If CopyProgram throws,
        // the assignment does not happen and the page keeps the source program's id.
        page_.TrenutniIDPredmetnika = CopyProgram(connection(), page_.TrenutniIDPredmetnika,
                                                  arrangement, label, imeE_->Text());
    });
}

}  // namespace dd::arrangements
