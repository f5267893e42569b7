/*
 * Asks for the name and the parts of an arrangement copy in a modal dialog and hands both to
 * CopyArrangement. The constructor first finds out whether the source has timetables, since the
 * focus chain, the last box and the window height depend on that, then builds, fills and places
 * the controls. An option event that carries a rule goes through one cycle: read all boxes, apply
 * the rule, write all boxes back. Press reads the boxes again when it copies, so the boxes
 * themselves hold the choice and there is no second record of it to keep in step.
 */
#include "arrangements/ui/FKopirajRazpored.h"

#include "controls/FocusChain.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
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
#include "shell/WindowHelpers.h"

namespace dd::arrangements {
namespace {

constexpr int kKeyCopy = core::ToInt(core::CommandId::Copy);

// Geometry in twips.
constexpr int kWidth = 5400;
constexpr int kMargin = 120;
constexpr int kFrameWidth = kWidth - 2 * kMargin;
constexpr int kInnerLeft = 240;
constexpr int kRowHeight = 345;
constexpr int kSourceFrameHeight = 870;
constexpr int kNameTop = 450;
constexpr int kLabelWidth = 900;
constexpr int kBoxTop = 960;
constexpr int kBoxStep = 360;
constexpr int kBoxHeight = 300;
constexpr int kButtonWidth = 975;
constexpr int kButtonHeight = 570;
constexpr int kStatusHeight = 300;

// The position in this list is the index that option() gets by casting a CopyOption, and also the
// row on the screen. Changing the order here alone would put a caption on a box that means
// something else.
const char* const kCaptions[6] = {
    "copy mentors",     "copy students of units",   "copy programs", "copy students selections",
    "copy arrangement", "Copy relevant timetables",
};

}  // namespace

bool ShowCopyArrangementDialog(QWidget* parent, db::Connection& conn, const QString& sourceName) {
    // Stays false if the block ends before its last line, so a failure is answered like a Cancel.
    bool copied = false;
    shell::reported([&] {
        FKopirajRazpored dialog(parent, conn, sourceName);
        dialog.exec();
        copied = dialog.Written();
    });
    return copied;
}

FKopirajRazpored::FKopirajRazpored(QWidget* parent, db::Connection& conn, const QString& sourceName)
    : shell::ModalDialog(parent, conn, QStringLiteral("FKopirajRazpored"),
                         QStringLiteral("Copy arrangement"), kKeyCopy),
      sourceId_(core::current().arrangementId) {
    hasTimetables_ = CountTimetables(conn, sourceId_) > 0;
    // build() ties the name field to this recordset, so it is opened first.
    OpenArrangementList(arrangements_, conn);
    build(sourceName);
    showOptions(CopyOptions{});
    layOut();
}

FKopirajRazpored::~FKopirajRazpored() = default;

void FKopirajRazpored::build(const QString& sourceName) {
    izRazporedaCon_ = new controls::VoFrame(this);
    izRazporedaCon_->setObjectName("IzRazporedaCon");
    izRazporedaCon_->setCaption(QStringLiteral(" From arrangement: "));
    izRazporedaE_ = new controls::VoText(izRazporedaCon_);
    izRazporedaE_->setObjectName("IzRazporedaE");
    izRazporedaE_->setDisplayOnly(true);
    izRazporedaE_->setLocked(true);
    izRazporedaE_->setTabStop(false);
    izRazporedaE_->setText(sourceName);

    vRazporedCon_ = new controls::VoFrame(this);
    vRazporedCon_->setObjectName("VRazporedCon");
    vRazporedCon_->setCaption(QStringLiteral(" To new arrangement: "));
    imeL_ = new controls::VoLabelNavadna(vRazporedCon_);
    imeL_->setCaption(QStringLiteral("Name"));
    razporedImeE_ = new controls::VoText(vRazporedCon_);
    razporedImeE_->setObjectName("RazporedImeE");
    razporedImeE_->setDataSource(&arrangements_);
    razporedImeE_->setDataField("IME");
    razporedImeE_->setShowChange(false);
    razporedImeE_->setTag("F");
    razporedImeE_->setTabIndex(0);
    razporedImeE_->setLocked(false);
    setFirstField(razporedImeE_);
    // Box i stands for the CopyOption with the value i. The tab indexes run from 1 to 6, after the
    // 0 of the name field.
    for (int i = 0; i < 6; ++i) {
        auto* box = new controls::VoCheckBox(vRazporedCon_);
        box->setObjectName(QString("Kopiraj%1CB").arg(i));
        box->setCaption(QString::fromLatin1(kCaptions[i]));
        box->setShowChange(false);
        box->setTabIndex(i + 1);
        box->setLocked(false);
        boxes_[i] = box;
    }
    // Without timetables the arrangement rows close the chain.
    const int last = hasTimetables_ ? 5 : 4;
    // With timetables boxes 0 to 4 get M and box 5 gets L. Without them boxes 0 to 3 get M, box 4
    // gets L and the hidden box 5 an empty tag, so the chain does not end on a box that cannot be
    // seen.
    for (int i = 0; i < 6; ++i) boxes_[i]->setTag(i == last ? "L" : i > last ? "" : "M");
    boxes_[5]->setVisible(hasTimetables_);

    // Two boxes follow their rule when validated, the others when clicked.
    for (CopyOption o : {CopyOption::StudentsOfUnits, CopyOption::Selections})
        connect(option(o), &controls::VoCheckBox::Validating, this,
                [this, o](bool&) { onOptionChanged(o); });
    // Mentors is connected to neither event, so a change of it runs no rule.
    for (CopyOption o : {CopyOption::Programs, CopyOption::Arrangement, CopyOption::Timetables})
        connect(option(o), &controls::VoCheckBox::Click, this, [this, o] { onOptionChanged(o); });
}

// Each vertical position is derived from the one above it. With six boxes the lower frame starts
// at 2 * 120 + 870 = 1110 and is 960 + 5 * 360 + 300 + 180 = 3240 high, the buttons stand at 4500,
// the status line at 5220, and the window is 5520 high. With five boxes the frame is 360 shorter
// and what lies beneath it moves up by as much, which gives a window height of 5160.
void FKopirajRazpored::layOut() {
    place(izRazporedaCon_, kMargin, kMargin, kFrameWidth, kSourceFrameHeight);
    place(izRazporedaE_, kInnerLeft, 390, kFrameWidth - 2 * kInnerLeft, kRowHeight);
    const int boxes = hasTimetables_ ? 6 : 5;
    const int frameTop = kMargin * 2 + kSourceFrameHeight;
    const int frameHeight = kBoxTop + (boxes - 1) * kBoxStep + kBoxHeight + 180;
    place(vRazporedCon_, kMargin, frameTop, kFrameWidth, frameHeight);
    place(imeL_, kInnerLeft, kNameTop, kLabelWidth, kRowHeight);
    // Inside the frame the field starts at 240 + 900 + 60 = 1200 and is 5160 - 1200 - 240 = 3720
    // wide, which leaves the same margin on the right as on the left.
    const int fieldLeft = kInnerLeft + kLabelWidth + 60;
    place(razporedImeE_, fieldLeft, kNameTop, kFrameWidth - fieldLeft - kInnerLeft, kRowHeight);
    // All six are placed, shown or not. Without timetables the sixth would end at 3060, below the
    // frame's height of 2880, which does not matter while it is hidden.
    for (int i = 0; i < 6; ++i)
        place(boxes_[i], kInnerLeft, kBoxTop + i * kBoxStep, kFrameWidth - 2 * kInnerLeft,
              kBoxHeight);
    controls::InitControlChain(vRazporedCon_);
    const int buttonTop = frameTop + frameHeight + 150;
    // Counted back from the right edge: the buttons start at 3210 and 4305, with a gap of 120
    // between them.
    place(Gumb(0), kWidth - kMargin - 2 * kButtonWidth - kMargin, buttonTop, kButtonWidth,
          kButtonHeight);
    place(Gumb(1), kWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    const int statusTop = buttonTop + kButtonHeight + 150;
    place(StatusLine(), 0, statusTop, kWidth, kStatusHeight);
    setFixedSize(gui::twipsToPixels(kWidth), gui::twipsToPixels(statusTop + kStatusHeight));
}

CopyOptions FKopirajRazpored::options() const {
    auto ticked = [this](CopyOption o) { return option(o)->Value() != 0; };
    CopyOptions o;
    o.mentors = ticked(CopyOption::Mentors);
    o.studentsOfUnits = ticked(CopyOption::StudentsOfUnits);
    o.programs = ticked(CopyOption::Programs);
    o.selections = ticked(CopyOption::Selections);
    o.arrangement = ticked(CopyOption::Arrangement);
    // The hidden box may still be ticked by the defaults or by a rule, so the flag decides as
    // well: without timetables their copy is never requested.
    o.timetables = hasTimetables_ && ticked(CopyOption::Timetables);
    return o;
}

// Values set by code raise no event, so a rule never starts another.
void FKopirajRazpored::showOptions(const CopyOptions& o) {
    option(CopyOption::Mentors)->setValue(o.mentors);
    option(CopyOption::StudentsOfUnits)->setValue(o.studentsOfUnits);
    option(CopyOption::Programs)->setValue(o.programs);
    option(CopyOption::Selections)->setValue(o.selections);
    option(CopyOption::Arrangement)->setValue(o.arrangement);
    option(CopyOption::Timetables)->setValue(o.timetables);
}

// A rule may change options other than the one touched, so the whole set is written back.
void FKopirajRazpored::onOptionChanged(CopyOption which) {
    CopyOptions o = options();
    ApplyOptionRule(o, which);
    showOptions(o);
}

void FKopirajRazpored::Press() {
    // Trimmed once, so that the name checked is exactly the name passed to the copy.
    const QString name = razporedImeE_->Text().trimmed();
    if (!settle([&](bool) { return CheckArrangementName(connection(), name); })) return;
    // The source is the ID taken when the dialog was created, because a copy makes the new
    // arrangement the current one.
    copyAndClose([&] { CopyArrangement(connection(), sourceId_, name, options()); });
}

// While the dialog is open the command bar does not show its fields' edits as changes.
void FKopirajRazpored::showEvent(QShowEvent* event) {
    shell::ModalDialog::showEvent(event);
    if (controls::VoComndBar* bar = controls::CommandBar()) {
        // The bar's earlier setting is kept because tracking may have been off already; done()
        // puts that setting back instead of simply switching tracking on.
        barTrackingWasOff_ = bar->ShowChangeDisabled();
        bar->setShowChangeDisabled(true);
    }
}

// Qt's accept() and reject() both go through done(), so the bar gets its setting back either way.
// There may be no command bar, hence the test here and in showEvent().
void FKopirajRazpored::done(int result) {
    if (controls::VoComndBar* bar = controls::CommandBar())
        bar->setShowChangeDisabled(barTrackingWasOff_);
    shell::ModalDialog::done(result);
}

}  // namespace dd::arrangements
