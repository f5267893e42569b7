#include "board/ui/FDolocitevProstora.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <algorithm>

#include "board/ui/BoardUi.h"
#include "controls/Appearance.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/WindowHelpers.h"
#include "timetable/RoomList.h"

namespace dd::board {
namespace {

constexpr int kListColour = 22;
constexpr int kDialogWidth = 5655;
constexpr int kDialogHeight = 3630;
constexpr int kListLeft = 375;
constexpr int kListTop = 600;
constexpr int kListWidth = 2400;
constexpr int kListHeight = 1620;
constexpr int kHeaderTop = 240;
constexpr int kHeaderHeight = 255;
constexpr int kAltMask = 4;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace

bool ShowRoomChoiceDialog(timetable::TimetableModel& model, bool potrjevanje) {
    FDolocitevProstora dialog(model, potrjevanje);
    dialog.exec();
    return dialog.Shrani();
}

FDolocitevProstora::FDolocitevProstora(timetable::TimetableModel& model, bool potrjevanje,
                                       QWidget* parent)
    : shell::ModalDialog(parent, QStringLiteral("FDolocitevProstora"), QStringLiteral("Room"),
                         kDialogWidth, kDialogHeight),
      m_(model),
      logic_(model, potrjevanje),
      frame_(new controls::VoFrame(this)),
      headers_{new controls::VoLabel(frame_), new controls::VoLabel(frame_),
               new controls::VoLabel(frame_)},
      seznam_(new QListWidget(frame_)),
      cbProstori_(new controls::VoComboBox(frame_)) {
    const char* captions[] = {"Subject", "Room", "Available"};
    // The frame has no caption: the list's headers stand where a caption strip would.
    frame_->setCaptionShown(false);
    for (int i = 0; i < 3; ++i) headers_[i]->setCaption(QString::fromLatin1(captions[i]));
    seznam_->setObjectName(QStringLiteral("Seznam"));
    QFont font;
    controls::ApplyFont(font, kFontCells);
    seznam_->setFont(font);
    QPalette palette = seznam_->palette();
    palette.setColor(QPalette::Base, controls::GetColour(kListColour));
    seznam_->setPalette(palette);
    seznam_->setTextElideMode(Qt::ElideNone);
    cbProstori_->setObjectName(QStringLiteral("cbProstori"));
    cbProstori_->setShowDataChanged(false);
    cbProstori_->setLocked(false);
    cbProstori_->inner()->textBox()->installEventFilter(this);
    QWidget::setTabOrder(seznam_, cbProstori_);
    setFirstField(seznam_);
    leaveEnterToFields();
    Gumb(0)->SetNormalButton(core::ToInt(core::CommandId::ConfirmF2));
    Gumb(1)->SetNormalButton(core::kButtonCancelEsc);
    connect(seznam_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_ && row >= 0) SelectRow(row);
    });
    connect(cbProstori_, &controls::VoComboBox::Change, this, [this] { onComboChange(); });
    // Activation: the rows of the lesson and the room of the first.
    refreshing_ = true;
    logic_.LoadRows();
    fillRowList();
    refreshing_ = false;
    showRowRoom();
    placeControls();
    shell::ui::CenterOnMainWindow(this);
}

// The places of the design, with the list widened to its longest line and what stands to its
// right moved over by as much.
void FDolocitevProstora::placeControls() {
    const QFontMetrics metrics(seznam_->font());
    const auto advance = [&metrics](int chars) {
        return metrics.horizontalAdvance(QString(chars, QLatin1Char('M')));
    };
    const int border = seznam_->frameWidth();
    // Where an item's text starts inside the list, as the item view draws it.
    const int inset = border + seznam_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    int needed = advance(logic_.LongestLine()) + 2 * inset;
    const int rows = seznam_->count() > 0 ? seznam_->count() * seznam_->sizeHintForRow(0) : 0;
    if (rows > gui::twipsToPixels(kListHeight) - 2 * border)
        needed += seznam_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int grown = std::max(0, needed - gui::twipsToPixels(kListWidth));
    // A place of the design in twips, then wider or further right by pixels.
    const auto place = [](QWidget* w, int left, int top, int width, int height, int wider,
                          int right) {
        Place(w, left, top, width, height);
        w->setGeometry(w->x() + right, w->y(), w->width() + wider, w->height());
    };
    setFixedSize(gui::twipsToPixels(kDialogWidth) + grown, gui::twipsToPixels(kDialogHeight));
    place(frame_, 120, 0, 5415, 2415, grown, 0);
    place(seznam_, kListLeft, kListTop, kListWidth, kListHeight, grown, 0);
    // The two headers of the list stand over their columns.
    const int subjectLeft = gui::twipsToPixels(kListLeft) + inset + advance(kRowIndent);
    const int roomLeft = subjectLeft + advance(kSubjectWidth);
    place(headers_[0], 0, kHeaderTop, 0, kHeaderHeight, roomLeft - subjectLeft, subjectLeft);
    place(headers_[1], 0, kHeaderTop, 0, kHeaderHeight, seznam_->geometry().right() - roomLeft,
          roomLeft);
    place(headers_[2], 3480, kHeaderTop, 1095, kHeaderHeight, 0, grown);
    // The combo keeps the width its room list gave it.
    place(cbProstori_, 3480, 540, gui::pixelsToTwips(cbProstori_->width()), 495, 0, grown);
    place(Gumb(0), 3480, 2520, 975, 570, 0, grown);
    place(Gumb(1), 4560, 2520, 975, 570, 0, grown);
    place(StatusLine(), 0, 3240, 5625, 300, grown, 0);
}

bool FDolocitevProstora::eventFilter(QObject* watched, QEvent* event) {
    if (watched != cbProstori_->inner()->textBox() || event->type() != QEvent::KeyPress)
        return shell::ModalDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool arrow = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
    if (!arrow || key->modifiers() != Qt::NoModifier || cbProstori_->ListDropped()) return false;
    // As Alt+Down: the list opens on the room shown, and the arrows then move in it.
    int code = gui::kVkDown;
    cbProstori_->ProcessKeyDown(code, kAltMask);
    return true;
}

FDolocitevProstora::~FDolocitevProstora() = default;

void FDolocitevProstora::fillRowList() {
    const bool was = refreshing_;
    refreshing_ = true;
    seznam_->clear();
    seznam_->addItems(logic_.RowLines());
    seznam_->setCurrentRow(logic_.SelectedRow);
    refreshing_ = was;
}

void FDolocitevProstora::showRowRoom() {
    const QString text = logic_.ShowRowRoom();
    refreshing_ = true;
    timetable::RoomListToRecordset(m_, rooms_);
    cbProstori_->setListFields(QStringLiteral("Oznaka"));
    cbProstori_->setRowSource(&rooms_);
    if (rooms_.recordCount() > 0) rooms_.moveFirst();
    cbProstori_->setText(text);
    refreshing_ = false;
}

void FDolocitevProstora::SelectRow(int listIndex) {
    logic_.SelectedRow = listIndex;
    showRowRoom();
}

void FDolocitevProstora::onComboChange() {
    if (refreshing_) return;
    int k = 0;
    if (!cbProstori_->Text().isEmpty() && rooms_.hasCurrentRow()) k = rooms_.absolutePosition() - 1;
    logic_.ChooseRoom(k);
    fillRowList();
}

void FDolocitevProstora::ConfirmClicked() {
    // A room highlighted in the open list is the one the planner means, as with Enter.
    cbProstori_->AcceptDropDown();
    const QString warning = logic_.Confirm();
    if (!warning.isEmpty()) {
        StatusLine()->setWarningText(warning);
        return;
    }
    accept();
}

void FDolocitevProstora::CancelClicked() {
    // A list still open closes with the combo as the dialog goes (the combo's own rule).
    logic_.Cancel();
    reject();
}

}  // namespace dd::board
