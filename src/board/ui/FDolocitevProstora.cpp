#include "board/ui/FDolocitevProstora.h"

#include <QListWidget>

#include "board/ui/BoardUi.h"
#include "controls/Appearance.h"
#include "controls/VoComboBox.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/WindowHelpers.h"
#include "timetable/RoomList.h"

namespace dd::board {
namespace {

constexpr int kListColour = 22;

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
    : shell::ModalDialog(parent, QStringLiteral("FDolocitevProstora"), QStringLiteral("Room"), 5655,
                         3630),
      m_(model),
      logic_(model, potrjevanje),
      frame_(new controls::VoFrame(this)),
      headers_{new controls::VoLabel(frame_), new controls::VoLabel(frame_),
               new controls::VoLabel(frame_)},
      seznam_(new QListWidget(frame_)),
      cbProstori_(new controls::VoComboBox(frame_)) {
    Place(frame_, 120, 0, 5415, 2415);
    const char* captions[] = {"Subject", "Room", "Available"};
    const int lefts[] = {360, 1440, 3480};
    const int widths[] = {1095, 1335, 1095};
    for (int i = 0; i < 3; ++i) {
        headers_[i]->setCaption(QString::fromLatin1(captions[i]));
        Place(headers_[i], lefts[i], 240, widths[i], 255);
    }
    seznam_->setObjectName(QStringLiteral("Seznam"));
    QFont font;
    controls::ApplyFont(font, kFontCells);
    seznam_->setFont(font);
    QPalette palette = seznam_->palette();
    palette.setColor(QPalette::Base, controls::GetColour(kListColour));
    seznam_->setPalette(palette);
    Place(seznam_, 375, 600, 2400, 1620);
    cbProstori_->setObjectName(QStringLiteral("cbProstori"));
    cbProstori_->setShowDataChanged(false);
    Place(cbProstori_, 3480, 540, 1095, 495);
    Gumb(0)->SetNormalButton(core::ToInt(core::CommandId::ConfirmF2));
    Gumb(1)->SetNormalButton(core::kButtonCancelEsc);
    Place(Gumb(0), 3480, 2520, 975, 570);
    Place(Gumb(1), 4560, 2520, 975, 570);
    Place(StatusLine(), 0, 3240, 5625, 300);
    connect(seznam_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_ && row >= 0) SelectRow(row);
    });
    connect(cbProstori_, &controls::VoComboBox::Change, this, [this] { onComboChange(); });
    shell::ui::CenterOnMainWindow(this);
    // Activation: the rows of the lesson and the room of the first.
    refreshing_ = true;
    logic_.LoadRows();
    fillRowList();
    refreshing_ = false;
    showRowRoom();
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
    const QString warning = logic_.Confirm();
    if (!warning.isEmpty()) {
        StatusLine()->setWarningText(warning);
        return;
    }
    accept();
}

void FDolocitevProstora::CancelClicked() {
    logic_.Cancel();
    reject();
}

}  // namespace dd::board
