#include "board/ui/VoSprotniInfo.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

#include "board/BoardLists.h"
#include "board/ui/BoardUi.h"
#include "controls/Appearance.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "core/IniFile.h"
#include "platform/gui/Twips.h"
#include "platform/text/TextFit.h"

namespace dd::board {

using gui::twipsToPixels;

namespace {

const QColor kListColour(224, 224, 224);
const QColor kBoxColour(176, 189, 194);
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");
// The control's size as designed; the frame fills whatever size the page gives it.
constexpr int kPanelWidth = 4230, kPanelHeight = 2955;
// A step down in size while the free rooms are fitted into their box.
constexpr double kFreeRoomsSizeStep = 0.25;

QFont UnitsFont() {
    QFont units(QStringLiteral("Courier New"));
    units.setPointSizeF(8.25);
    return units;
}

QStringList& ConstructionOptions() {
    QStringList& options = core::Settings().constructionOptions;
    while (options.size() <= kOptionHideSpecializedRooms) options << kNo;
    return options;
}

void SetBaseColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

VoSprotniInfo::VoSprotniInfo(QWidget* parent) : QWidget(parent), model_(&timetable::SharedModel()) {
    frame_ = new controls::VoFrame(this);
    frame_->setCaptionShown(false);
    resize(twipsToPixels(QSize(kPanelWidth, kPanelHeight)));
    frame_->setGeometry(rect());

    napisOddelkiL_ = makeCaption(QRect(120, 60, 1125, 255), QStringLiteral("Units"));
    napisPreUciProL_ =
        makeCaption(QRect(1320, 60, 2800, 255), QStringLiteral(" Subject   Teacher   Room"));
    napisPreUciProL_->setCaptionHorizAlign(controls::VoLabel::kLeft);
    oddelkiLB_ = makeList(QRect(120, 375, 1125, 1110), UnitsFont());
    preUciProLB_ = makeList(QRect(1295, 375, 2820, 1110), controls::FontOfType(kFontCells));
    napisProstiProstoriL_ = makeCaption(QRect(120, 1590, 3975, 255), QStringLiteral("Free rooms"));

    // The free rooms wrap inside a bordered box that scrolls when even their least size
    // does not hold them all.
    prostiProstoriSA_ = new QScrollArea(frame_);
    prostiProstoriSA_->setGeometry(twipsToPixels(QRect(120, 1890, 3960, 690)));
    prostiProstoriSA_->setFrameShape(QFrame::Box);
    prostiProstoriSA_->setLineWidth(1);
    prostiProstoriSA_->setWidgetResizable(true);
    prostiProstoriSA_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    prostiProstoriSA_->setFocusPolicy(Qt::NoFocus);
    SetBaseColour(prostiProstoriSA_->viewport(), kListColour);
    prostiProstoriL_ = new QLabel;
    prostiProstoriL_->setWordWrap(true);
    prostiProstoriL_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    prostiProstoriL_->setFont(controls::FontOfType(kFontCells));
    SetBaseColour(prostiProstoriL_, kListColour);
    prostiProstoriSA_->setWidget(prostiProstoriL_);
    prostiProstoriSA_->installEventFilter(this);

    skrijKabineteCB_ = new QCheckBox(QStringLiteral("Hide specialized rooms"), frame_);
    skrijKabineteCB_->setGeometry(twipsToPixels(QRect(120, 2640, 2775, 255)));
    SetBaseColour(skrijKabineteCB_, kBoxColour);
    skrijKabineteCB_->setChecked(ConstructionOptions()[kOptionHideSpecializedRooms] == kYes);
    connect(skrijKabineteCB_, &QCheckBox::clicked, this, &VoSprotniInfo::onHideClicked);
}

void VoSprotniInfo::resizeEvent(QResizeEvent*) {
    frame_->setGeometry(rect());
}

// A wheel turn the free rooms did not use (at their end, or with nothing to scroll) reaches
// the box from its view or its scroll bar; it stops there, so that the planner scrolling the
// rooms past their end does not turn the board's lists under them.
bool VoSprotniInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched != prostiProstoriSA_ || event->type() != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    event->accept();
    return true;
}

controls::VoLabel* VoSprotniInfo::makeCaption(const QRect& twips, const QString& caption) {
    auto* label = new controls::VoLabel(frame_);
    label->setGeometry(twipsToPixels(twips));
    label->setCaption(caption);
    return label;
}

QListWidget* VoSprotniInfo::makeList(const QRect& twips, const QFont& font) {
    auto* list = new QListWidget(frame_);
    list->setGeometry(twipsToPixels(twips));
    list->setFont(font);
    // A line too wide for the list draws the whole list smaller (FitListFont); an ellipsis
    // would break the fixed columns.
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFocusPolicy(Qt::NoFocus);
    SetBaseColour(list, kListColour);
    return list;
}

void VoSprotniInfo::onHideClicked() {
    ConstructionOptions()[kOptionHideSpecializedRooms] = skrijKabineteCB_->isChecked() ? kYes : kNo;
}

void VoSprotniInfo::Prikazi(int day, int period, int termin) {
    const SidePanelContent content =
        CellContent(*model_, day, period, termin, skrijKabineteCB_->isChecked());
    shown_ = {.what = Shown::Cell, .day = day, .period = period, .termin = termin};
    oddelkiLB_->clear();
    preUciProLB_->clear();
    oddelkiLB_->addItems(content.Units);
    preUciProLB_->addItems(content.Rows);
    fitLists();
    showFreeRooms(content.FreeRooms);
}

void VoSprotniInfo::PrikaziNerazporejenega(int block) {
    Clear();
    if (block > 0) shown_ = {.what = Shown::Block, .block = block};
    const SidePanelContent content = UnscheduledBlockContent(*model_, block);
    oddelkiLB_->addItems(content.Units);
    preUciProLB_->addItems(content.Rows);
    fitLists();
}

QString VoSprotniInfo::PokaziProsteProstore(int day, int period) {
    return FreeRoomsText(*model_, day, period, skrijKabineteCB_->isChecked());
}

void VoSprotniInfo::Clear() {
    shown_ = {};
    oddelkiLB_->clear();
    preUciProLB_->clear();
    fitLists();
    showFreeRooms(QString());
}

void VoSprotniInfo::DodajUcitelaInProstor(int teacher) {
    if (teacher <= 0) return;
    preUciProLB_->addItem(model_->ModelTeachers[teacher].Label);
    fitLists();
}

void VoSprotniInfo::Refresh() {
    const ShownContent shown = shown_;
    switch (shown.what) {
        case Shown::Cell:
            Prikazi(shown.day, shown.period, shown.termin);
            break;
        case Shown::Block:
            PrikaziNerazporejenega(shown.block);
            break;
        case Shown::Nothing:
            break;
    }
}

void VoSprotniInfo::fitLists() {
    FitListFont(oddelkiLB_, UnitsFont(), ListLines(oddelkiLB_));
    FitListFont(preUciProLB_, controls::FontOfType(kFontCells), ListLines(preUciProLB_));
}

// The largest size, down to the least the one text rule allows, at which the wrapped rooms
// fit the box whole; below that the box scrolls.
void VoSprotniInfo::showFreeRooms(const QString& rooms) {
    const QFont font = controls::FontOfType(kFontCells);
    prostiProstoriL_->setText(rooms);
    const int room = prostiProstoriSA_->contentsRect().width();
    const int height = prostiProstoriSA_->contentsRect().height();
    const double least = text::LeastTextSize(font.pointSizeF());
    QFont fitted = font;
    for (double size = font.pointSizeF(); size >= least; size -= kFreeRoomsSizeStep) {
        fitted.setPointSizeF(size);
        prostiProstoriL_->setFont(fitted);
        if (prostiProstoriL_->heightForWidth(room) <= height) return;
    }
    fitted.setPointSizeF(least);
    prostiProstoriL_->setFont(fitted);
}

}  // namespace dd::board
