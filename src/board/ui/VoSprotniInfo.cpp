#include "board/ui/VoSprotniInfo.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "board/BoardLists.h"
#include "board/ui/BoardUi.h"
#include "controls/Appearance.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "core/IniFile.h"
#include "platform/gui/Twips.h"

namespace dd::board {

using gui::twipsToPixels;

namespace {

const QColor kListColour(224, 224, 224);
const QColor kBoxColour(176, 189, 194);
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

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
    resize(twipsToPixels(QSize(4230, 2955)));
    frame_ = new controls::VoFrame(this);
    frame_->setGeometry(twipsToPixels(QRect(0, 0, 4230, 2955)));
    frame_->setCaptionShown(false);

    napisOddelkiL_ = makeCaption(QRect(120, 60, 1125, 255), QStringLiteral("Units"));
    napisPreUciProL_ =
        makeCaption(QRect(1320, 60, 2800, 255), QStringLiteral(" Subject   Teacher   Room"));
    napisPreUciProL_->setCaptionHorizAlign(controls::VoLabel::kLeft);
    QFont units(QStringLiteral("Courier New"));
    units.setPointSizeF(8.25);
    oddelkiLB_ = makeList(QRect(120, 375, 1125, 1110), units);
    preUciProLB_ = makeList(QRect(1295, 375, 2820, 1110), controls::FontOfType(kFontCells));
    napisProstiProstoriL_ = makeCaption(QRect(120, 1590, 3975, 255), QStringLiteral("Free rooms"));

    prostiProstoriL_ = new QLabel(frame_);
    prostiProstoriL_->setGeometry(twipsToPixels(QRect(120, 1890, 3960, 690)));
    prostiProstoriL_->setFrameShape(QFrame::Box);
    prostiProstoriL_->setLineWidth(1);
    prostiProstoriL_->setWordWrap(true);
    prostiProstoriL_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    prostiProstoriL_->setFont(controls::FontOfType(kFontCells));
    SetBaseColour(prostiProstoriL_, kListColour);

    skrijKabineteCB_ = new QCheckBox(QStringLiteral("Hide specialized rooms"), frame_);
    skrijKabineteCB_->setGeometry(twipsToPixels(QRect(120, 2640, 2775, 255)));
    SetBaseColour(skrijKabineteCB_, kBoxColour);
    skrijKabineteCB_->setChecked(ConstructionOptions()[kOptionHideSpecializedRooms] == kYes);
    connect(skrijKabineteCB_, &QCheckBox::clicked, this, &VoSprotniInfo::onHideClicked);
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
    // Lines longer than the list are cut at its edge, as the fixed columns expect.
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
    oddelkiLB_->clear();
    preUciProLB_->clear();
    oddelkiLB_->addItems(content.Units);
    preUciProLB_->addItems(content.Rows);
    prostiProstoriL_->setText(content.FreeRooms);
}

void VoSprotniInfo::PrikaziNerazporejenega(int block) {
    Clear();
    const SidePanelContent content = UnscheduledBlockContent(*model_, block);
    oddelkiLB_->addItems(content.Units);
    preUciProLB_->addItems(content.Rows);
}

QString VoSprotniInfo::PokaziProsteProstore(int day, int period) {
    return FreeRoomsText(*model_, day, period, skrijKabineteCB_->isChecked());
}

void VoSprotniInfo::Clear() {
    oddelkiLB_->clear();
    preUciProLB_->clear();
    prostiProstoriL_->clear();
}

void VoSprotniInfo::DodajUcitelaInProstor(int teacher) {
    if (teacher <= 0) return;
    preUciProLB_->addItem(model_->ModelTeachers[teacher].Label);
}

}  // namespace dd::board
