/*
 * Asks whether lessons are to be unscheduled and returns the answer without touching any lesson.
 * AskUnschedule builds the dialog, fills its rows through NapolniTekste, runs it and reads the two
 * public flags that Press and Cancel set. NapolniTekste must run before the dialog is shown, since
 * the constructor gives the rows no place and only stand-by words. The check box reads and writes
 * the application's settings directly.
 */
#include "timetable/ui/FBrisanjeUrnikaOddelka.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>

#include "controls/Appearance.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/IniFile.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/WindowHelpers.h"

namespace dd::timetable::ui {
namespace {

constexpr int kFontRows = 2;
constexpr int kFontValue = 3;
constexpr int kFrameHeight = 1335;
const char* const kRowWords[] = {"Arrangement", "Time table", "Turn", "Unit"};

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace

UnscheduleAnswer AskUnschedule(const QStringList& texts, bool teacherView) {
    FBrisanjeUrnikaOddelka dialog;
    dialog.NapolniTekste(texts, teacherView);
    dialog.exec();
    // Both flags start as false, so closing the dialog by a way that does not run Press counts as
    // a refusal.
    return {dialog.DialogConfirmed, dialog.DialogIncludePermanent};
}

FBrisanjeUrnikaOddelka::FBrisanjeUrnikaOddelka(QWidget* parent)
    : shell::ModalDialog(parent, QStringLiteral("FBrisanjeUrnikaOddelka"),
                         QStringLiteral("Unschedule subjects"), 5205, 2985),
      frame_(new QWidget(this)),
      iStalno_(new QCheckBox(this)) {
    frame_->lower();  // beneath the keys and the status line
    Place(frame_, 120, 0, 4935, kFrameHeight);
    for (int i = 0; i < 4; ++i) {
        label_[i] = new QLabel(frame_);
        tekst_[i] = new QLabel(frame_);
        shell::ui::SetFontCaption(label_[i], QString::fromLatin1(kRowWords[i]) + ":", kFontRows);
        label_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        shell::ui::SetFontCaption(tekst_[i], QString::fromLatin1(kRowWords[i]),
                                  i < 3 ? kFontRows : kFontValue);
    }
    // NapolniTekste takes the row height from the dialog's own font, so that font has to be the
    // one of the rows.
    setFont(label_[0]->font());
    Place(StatusLine(), 0, 2400, 5175, 300);
    StatusLine()->setEmphasisedText(QStringLiteral("You cannot undo deletion!"));
    iStalno_->setObjectName(QStringLiteral("IStalno"));
    shell::ui::SetFontCaption(iStalno_, QStringLiteral("Unschedule permanent subjects"), kFontRows);
    Place(iStalno_, 135, 1440, 4920, 195);
    iStalno_->setChecked(core::Settings().timetableDeletionOption == QLatin1String("Y"));
    // clicked comes from the user's action and not from setChecked, so loading the state above
    // writes nothing back. The choice is stored at once and therefore survives a Cancel.
    connect(iStalno_, &QCheckBox::clicked, this, [](bool on) {
        core::Settings().timetableDeletionOption = on ? QStringLiteral("Y") : QStringLiteral("N");
    });
    Gumb(0)->SetNormalButton(core::ToInt(core::CommandId::DeleteF10));
    Gumb(1)->SetNormalButton(core::kButtonCancelEsc);
    Place(Gumb(0), 2880, 1680, 975, 570);
    Place(Gumb(1), 4080, 1680, 975, 570);
    // Centred on the main window, without clamping.
    if (QWidget* main = shell::ui::MainWindow()) {
        const QRect g = main->geometry();
        move(g.left() + g.width() / 2 - width() / 2, g.top() + g.height() / 2 - height() / 2);
    }
}

FBrisanjeUrnikaOddelka::~FBrisanjeUrnikaOddelka() = default;

void FBrisanjeUrnikaOddelka::NapolniTekste(const QStringList& texts, bool teacherView) {
    const int a = gui::pixelsToTwips(QFontMetrics(font()).height());
    const int n = static_cast<int>(texts.size());
    // Spreads the rows evenly over the frame. With a text height of 210 twips, three texts give a
    // step of 1335 / 4 = 333 and tops at 273, 606 and 939; four give 267 and tops from 207 to
    // 1008. An empty list divides by 1 and hides all rows.
    const int step = (a + kFrameHeight - 90 - 120) / (n + 1);
    shell::ui::SetFontCaption(
        label_[3], teacherView ? QStringLiteral("Teacher:") : QStringLiteral("Unit:"), kFontRows);
    // There are four label pairs: spare ones are hidden, and texts beyond the fourth are not
    // shown.
    for (int i = 0; i < 4; ++i) {
        const bool shown = i < n;
        label_[i]->setVisible(shown);
        tekst_[i]->setVisible(shown);
        if (!shown) continue;
        const int top = step * (i + 1) - a + 150;
        Place(label_[i], 100, top, 1365, 210);
        Place(tekst_[i], 1620, top, 3200, 210);
        tekst_[i]->setText(texts[i]);
    }
}

void FBrisanjeUrnikaOddelka::Press() {
    DialogConfirmed = true;
    DialogIncludePermanent = iStalno_->isChecked();
    accept();
}

void FBrisanjeUrnikaOddelka::Cancel() {
    DialogConfirmed = false;
    // The box may be ticked, but a refusal must not carry its choice to the caller.
    DialogIncludePermanent = false;
    reject();
}

}  // namespace dd::timetable::ui
