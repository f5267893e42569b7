#include "timetable/ui/FOpozoriloNerazporejenih.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

#include "controls/Appearance.h"
#include "controls/VoCheckBox.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/DialogKeys.h"
#include "shell/WindowHelpers.h"
#include "timetable/TimetableSelection.h"

namespace dd::timetable::ui {
namespace {

constexpr int kDialogColour = 7;
constexpr int kCheckFont = 2;
constexpr int kSysColourScrollBar = 0;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

QFont SansSerif(double points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

}  // namespace

void ShowFOpozoriloNerazporejenih(const QStringList& lines, controls::VoCheckBox* pageOption) {
    FOpozoriloNerazporejenih window(lines, pageOption);
    window.exec();
}

FOpozoriloNerazporejenih::FOpozoriloNerazporejenih(const QStringList& lines,
                                                   controls::VoCheckBox* pageOption,
                                                   QWidget* parent)
    : QDialog(parent ? parent : shell::ui::MainWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label1_(new QLabel(this)),
      lista_(new QListWidget(this)),
      checkUP_(new QCheckBox(this)),
      naprej_(new controls::VoTipka(this)),
      pageOption_(pageOption) {
    setObjectName(QStringLiteral("FOpozoriloNerazporejenih"));
    setWindowTitle(QStringLiteral("DadadeDeziv"));
    controls::SetBackground(this, controls::GetColour(kDialogColour));
    setFixedSize(gui::twipsToPixels(4470), gui::twipsToPixels(3675));

    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(SansSerif(12));
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setText(QStringLiteral("Following subjects has been assigned no teacher:"));
    Place(label1_, 120, 120, 4140, 780);

    lista_->setObjectName(QStringLiteral("ListaNedelocenih"));
    lista_->setFont(SansSerif(9.75));
    QPalette palette = lista_->palette();
    palette.setColor(QPalette::Base,
                     gui::ResolveColour(core::kSystemColourFlag + kSysColourScrollBar));
    lista_->setPalette(palette);
    lista_->addItems(lines);
    Place(lista_, 120, 960, 4215, 1500);

    checkUP_->setObjectName(QStringLiteral("CheckUP"));
    shell::ui::SetFontCaption(checkUP_, QStringLiteral("Do not show this message next time"),
                              kCheckFont);
    checkUP_->setChecked(false);
    Place(checkUP_, 240, 2640, 4095, 255);
    connect(checkUP_, &QCheckBox::clicked, this, &FOpozoriloNerazporejenih::optionClicked);

    naprej_->setObjectName(QStringLiteral("Naprej"));
    naprej_->SetNormalButton(core::kButtonOk);
    Place(naprej_, 3360, 3000, 975, 570);
    connect(naprej_, &controls::VoTipka::Click, this, [this](bool&) { finish(); });
    // Enter, the key the button shows, closes the window as a click does.
    new shell::DialogKeys(this, {naprej_});

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

FOpozoriloNerazporejenih::~FOpozoriloNerazporejenih() = default;

void FOpozoriloNerazporejenih::optionClicked(bool ticked) {
    SetUnassignedWarning(!ticked);
    if (pageOption_) pageOption_->setValue(ticked ? 0 : 1);
}

void FOpozoriloNerazporejenih::finish() {
    core::DoEvents();
    accept();
}

}  // namespace dd::timetable::ui
