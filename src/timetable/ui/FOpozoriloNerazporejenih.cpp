/*
 * Builds the modal warning window from code, with positions in twips, and runs it.
 * ShowUnscheduledWarning keeps the window on the stack and returns once it has closed. A click on
 * the check box stores the option immediately, so Press has nothing to save and just ends the
 * modal run.
 */
#include "timetable/ui/FOpozoriloNerazporejenih.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

#include "controls/VoCheckBox.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/WindowHelpers.h"
#include "timetable/TimetableSelection.h"

namespace dd::timetable::ui {
namespace {

constexpr int kCheckFont = 2;
constexpr int kSysColourScrollBar = 0;

QFont SansSerif(double points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

}  // namespace

void ShowUnscheduledWarning(const QStringList& lines, controls::VoCheckBox* pageOption) {
    FOpozoriloNerazporejenih window(lines, pageOption);
    window.exec();
}

FOpozoriloNerazporejenih::FOpozoriloNerazporejenih(const QStringList& lines,
                                                   controls::VoCheckBox* pageOption,
                                                   QWidget* parent)
    : shell::ModalDialog(parent, QStringLiteral("FOpozoriloNerazporejenih"),
                         QStringLiteral("DadadeDeziv"), 4470, 3675),
      label1_(new QLabel(this)),
      lista_(new QListWidget(this)),
      checkUP_(new QCheckBox(this)),
      pageOption_(pageOption) {

    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(SansSerif(12));
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setText(QStringLiteral("Following subjects has been assigned no teacher:"));
    place(label1_, 120, 120, 4140, 780);

    lista_->setObjectName(QStringLiteral("ListaNedelocenih"));
    lista_->setFont(SansSerif(9.75));
    // Only the Base role of the list's own palette is replaced; the text and selection colours
    // stay as they were.
    QPalette palette = lista_->palette();
    palette.setColor(QPalette::Base,
                     gui::ResolveColour(core::kSystemColourFlag + kSysColourScrollBar));
    lista_->setPalette(palette);
    lista_->addItems(lines);
    place(lista_, 120, 960, 4215, 1500);

    checkUP_->setObjectName(QStringLiteral("CheckUP"));
    shell::ui::SetFontCaption(checkUP_, QStringLiteral("Do not show this message next time"),
                              kCheckFont);
    checkUP_->setChecked(false);
    place(checkUP_, 240, 2640, 4095, 255);
    // Qt emits clicked for a user's action and not for setChecked, so the initial unticked state
    // above does not write the option.
    connect(checkUP_, &QCheckBox::clicked, this, &FOpozoriloNerazporejenih::optionClicked);

    // Enter, the key OK shows, closes the window as a click does; there is no Cancel key.
    Gumb(0)->setObjectName(QStringLiteral("Naprej"));
    Gumb(0)->SetNormalButton(core::kButtonOk);
    place(Gumb(0), 3360, 3000, 975, 570);
    Gumb(1)->setEnabled(false);
    Gumb(1)->hide();
    StatusLine()->hide();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // move takes the top left corner, so half the size is taken off the centre: on a 1920 by
        // 1080 screen at the origin the centre is (959, 539), and a window of 300 by 246 goes to
        // (809, 416).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

FOpozoriloNerazporejenih::~FOpozoriloNerazporejenih() = default;

void FOpozoriloNerazporejenih::optionClicked(bool ticked) {
    // The tick means "do not show", the reverse of the stored option and of the page's box: ticked
    // stores false and sets the box to 0. The QPointer is null when no box was given or it has
    // been destroyed.
    SetUnassignedWarning(!ticked);
    if (pageOption_) pageOption_->setValue(ticked ? 0 : 1);
}

void FOpozoriloNerazporejenih::Press() {
    finish();
}

}  // namespace dd::timetable::ui
