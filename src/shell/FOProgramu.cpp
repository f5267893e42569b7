/*
 * Builds the modal about box with the program version, the school name from the option database
 * and an OK button. The constructor does all the work: it measures the wrapped school name, stacks
 * the button below it and derives the window height from the result. The button and the Enter keys
 * both end the dialog through accept().
 */
#include "shell/FOProgramu.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

#include "controls/Appearance.h"
#include "controls/VoTipka.h"
#include "core/MBaza.h"
#include "core/MainWindowState.h"
#include "platform/gui/FixedDialogFrame.h"
#include "platform/gui/Twips.h"

namespace dd::shell {
namespace {
constexpr int kWidthTwips = 4005;
constexpr int kLabelFontType = 2;
constexpr int kOkButton = 32;  // Enter, "OK"

// A failed read yields an empty name, so the about box still opens when the option database cannot
// be read.
QString optionSchoolName() {
    try {
        return core::ReadIniAttribute("Ime_Sole", &core::OptionConnection());
    } catch (const std::exception&) {
        return QString();
    }
}
}  // namespace

FOProgramu::FOProgramu(QWidget* parent)
    : QDialog(parent),
      image1_(new QLabel(this)),
      label1_(new QLabel(this)),
      label2_(new QLabel(this)),
      zapriB_(new controls::VoTipka(this)),
      text1_(new QLineEdit(this)) {
    setObjectName("FOProgramu");
    gui::UseFixedDialogFrame(this);
    setModal(true);
    // Negative coordinates put this field outside the visible area of the dialog.
    text1_->move(gui::twipsToPixels(QPoint(-1000, -1000)));
    zapriB_->setObjectName("ZapriB");
    zapriB_->SetNormalButton(kOkButton);
    zapriB_->setCaption("OK");
    connect(zapriB_, &controls::VoTipka::Click, this, [this](bool&) { accept(); });
    // The same font goes to label2_ and to the metrics below; if they differed, the measured
    // height would not fit the name.
    QFont font = controls::FontOfType(kLabelFontType);
    setFont(font);
    label2_->setFont(font);
    setWindowTitle("DadadeDeziv");

    image1_->setObjectName("Image1");
    image1_->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    image1_->setGeometry(gui::twipsToPixels(QRect(1800, 120, 480, 480)));

    label1_->setObjectName("Label1");
    QFont titleFont("Times New Roman");
    titleFont.setPointSizeF(15.75);
    titleFont.setBold(true);
    label1_->setFont(titleFont);
    QPalette palette = label1_->palette();
    palette.setColor(QPalette::WindowText, QColor(64, 64, 64));
    label1_->setPalette(palette);
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setGeometry(gui::twipsToPixels(QRect(120, 720, 3810, 345)));
    label1_->setText("DadadeDeziv  " + core::VersionText());

    label2_->setObjectName("Label2");
    label2_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label2_->setWordWrap(true);
    label2_->setText(optionSchoolName());
    int label2Width = gui::twipsToPixels(3735);
    // The width decides where the name wraps; 10000 is only a generous height limit for the
    // measurement.
    int textHeight =
        QFontMetrics(font)
            .boundingRect(QRect(0, 0, label2Width, 10000), Qt::TextWordWrap, label2_->text())
            .height();
    int label2Top = gui::twipsToPixels(1440);
    int label2Height = textHeight + gui::twipsToPixels(300);
    label2_->setGeometry(gui::twipsToPixels(120), label2Top, label2Width, label2Height);

    // From here each position follows from the text height. With a name 600 twips high the label
    // takes 900, the button starts at 1440 + 900 + 150 = 2490 and the window is 2490 + 570 + 480 =
    // 3540 high.
    int keyTop = label2Top + label2Height + gui::twipsToPixels(150);
    int keyHeight = gui::twipsToPixels(570);
    int keyWidth = gui::twipsToPixels(975);
    int width = gui::twipsToPixels(kWidthTwips);
    zapriB_->setGeometry((width - keyWidth) / 2, keyTop, keyWidth, keyHeight);
    setFixedSize(width, keyTop + keyHeight + gui::twipsToPixels(480));

    // Needs the final size, so it comes after setFixedSize. A window 267 pixels wide on a
    // 1920-pixel screen gets x = 826; without a primary screen no position is set.
    if (QScreen* screen = QApplication::primaryScreen()) {
        QRect area = screen->geometry();
        move((area.width() - this->width()) / 2, (area.height() - this->height()) / 2);
    }
}

QString FOProgramu::Label1Text() const {
    return label1_->text();
}
QString FOProgramu::Label2Text() const {
    return label2_->text();
}

// Handles both Enter keys itself; other keys, such as Esc, which rejects the dialog, go to
// QDialog.
void FOProgramu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace dd::shell
