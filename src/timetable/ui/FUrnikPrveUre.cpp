#include "timetable/ui/FUrnikPrveUre.h"

#include <QLineEdit>

#include "controls/FocusChain.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"
#include "shell/KeyDispatch.h"
#include "shell/PageLayout.h"
#include "shell/PageRegistry.h"
#include "shell/WindowHelpers.h"
#include "timetable/UnitFirstPeriods.h"

namespace dd::timetable::ui {
namespace {

constexpr int kPageId = 45;
constexpr int kKeyFind = core::ToInt(core::CommandId::Find);
constexpr int kKeyEdit = core::ToInt(core::CommandId::Edit);
constexpr int kKeyUndo = core::ToInt(core::CommandId::Undo);
constexpr int kKeySave = core::ToInt(core::CommandId::Save);

}  // namespace

void RegisterFUrnikPrveUre() {
    core::RegisterPageWindow(QString::fromLatin1(kFUrnikPrveUreName),
                             [](QWidget* parent) { return new FUrnikPrveUre(parent); });
}

FUrnikPrveUre::FUrnikPrveUre(QWidget* parent)
    : core::PageWindow(parent),
      frame_(new QWidget(this)),
      grid_(new controls::VoDataGrid(frame_)),
      input_(new controls::VoFrame(frame_)),
      past_(new QLineEdit(this)),
      bar_(new controls::VoComndBarClient(this)) {
    setObjectName(QString::fromLatin1(kFUrnikPrveUreName));
    build();
}

FUrnikPrveUre::~FUrnikPrveUre() = default;

void FUrnikPrveUre::build() {
    frame_->setObjectName(QStringLiteral("OddelkiPUraFrame"));
    grid_->setObjectName(QStringLiteral("PUraOddelkiDG"));
    input_->setObjectName(QStringLiteral("PUraCon"));
    past_->setObjectName(QStringLiteral("Past"));
    past_->setReadOnly(true);
    past_->move(-1000 / 15, -1000 / 15);
    for (int i = 0; i < kDays; ++i) {
        dayLabels_[i] = new controls::VoLabelNavadna(input_);
        days_[i] = new controls::VoComboBox(input_);
        days_[i]->setObjectName(QStringLiteral("PUraUraDC%1").arg(i));
        days_[i]->setTag(i == 0 ? QStringLiteral("F")
                                : (i == kDays - 1 ? QStringLiteral("L") : QStringLiteral("M")));
        days_[i]->setTabIndex(i);
        connect(days_[i], &controls::VoComboBox::Validating, this,
                [this, i](bool& cancel) { validateDay(i, cancel); });
    }
    connect(grid_, &controls::VoDataGrid::RowColChange, this, &FUrnikPrveUre::onRowColChange);
    connect(bar_, &controls::VoComndBarClient::ButtonClick, this, &FUrnikPrveUre::onButtonClick);
    connect(bar_, &controls::VoComndBarClient::AcceptEdit, this, &FUrnikPrveUre::onAcceptEdit);
    connect(bar_, &controls::VoComndBarClient::CancelEdit, this, [this] {
        core::ScopedBusy busy;
        ShowUnitFirstPeriods();
    });
    keys_ = std::make_unique<core::KeyPreview>(this);
}

void FUrnikPrveUre::PrikaziForm(int) {
    gui::HookMouseWheel(this, this);
    core::SetBusy(true);
    hide();
    frame_->hide();
    try {
        if (!core::TabLoaded(kPageId, true)) layoutPage();
        frame_->show();
        if (controls::VoComndBar* bar = controls::CommandBar()) {
            bar->Init(bar_, input_, {kKeyFind, kKeyEdit, kKeyUndo, kKeySave, grid_});
        }
        if (core::HasRecords(units_)) ShowUnitFirstPeriods();
    } catch (const std::exception& e) {
        core::ReportError(e);
    }
    if (controls::VoComndBar* bar = controls::CommandBar()) bar->UpdateStatus(false);
    core::ui::ShowAndActivate(this);
    core::SetBusy(false);
}

void FUrnikPrveUre::layoutPage() {
    db::Connection& conn = core::ProjectConnection();
    OpenFirstPeriodUnits(units_, conn);
    core::ui::PageLayout layout(this, frame_);
    grid_->setDataFieldLenChrs(QStringLiteral("10"));
    layout.LayoutGrid(grid_, QStringLiteral("Units"), &units_, QStringLiteral("OZNAKA"),
                      QStringLiteral("Label"), 3000, 0);
    layout.LayoutControl(input_, 0, 0);
    layout.BeginFieldLayout();
    for (int i = 0; i < kDays; ++i) {
        OpenPeriodList(periodLists_[i], conn);
        core::ui::FieldArgs args;
        args.caption = core::DayNames(i + 1);
        args.binding = QStringLiteral("OZNAKA");
        args.dataSource = &periodLists_[i];
        layout.LayoutField(dayLabels_[i], days_[i], args);
    }
    controls::InitControlChain(input_);
}

void FUrnikPrveUre::ShowUnitFirstPeriods() {
    controls::VoComndBar* bar = controls::CommandBar();
    const bool hasUnit = units_.isOpen() && units_.hasCurrentRow();
    core::ui::SetEditorCaption(input_, bar ? bar->State() : 0, QStringLiteral("Unit"), {},
                               hasUnit ? units_.value("OZNAKA") : QVariant(),
                               hasUnit ? units_.value("IME") : QVariant());
    if (!hasUnit) return;
    const core::CurrentContext& context = core::current();
    const QStringList labels = UnitFirstPeriodLabels(
        core::ProjectConnection(), units_.value("ID").toInt(), context.timetableId, context.turnId);
    for (int i = 0; i < kDays; ++i) days_[i]->setText(labels.value(i));
}

void FUrnikPrveUre::validateDay(int index, bool& cancel) {
    if (!days_[index]->Text().isEmpty()) return;
    core::ShowMessage(core::kMsgStatusWarning, QString::fromLatin1(kTextLabelEmpty));
    core::ui::SafeSetFocus(days_[index]);
    cancel = true;
}

void FUrnikPrveUre::ValidateFirstPeriods(bool& cancel) {
    for (int i = 0; i < kDays && !cancel; ++i) validateDay(i, cancel);
}

void FUrnikPrveUre::SaveFirstPeriods(bool& cancel) {
    QStringList labels;
    for (int i = 0; i < kDays; ++i) labels << days_[i]->Text();
    db::Connection& conn = core::ProjectConnection();
    const core::CurrentContext& context = core::current();
    try {
        const int unknown = FirstUnknownPeriodLabel(conn, labels);
        if (unknown >= 0) {
            core::ShowMessage(core::kMsgStatusWarning, QString::fromLatin1(kTextNoSuchPeriod),
                              labels[unknown]);
            core::ui::SafeSetFocus(days_[unknown]);
            cancel = true;
            return;
        }
        cancel = !SaveUnitFirstPeriods(conn, units_.value("ID").toInt(), context.timetableId,
                                       context.turnId, labels);
    } catch (const std::exception& e) {
        core::ReportError(e);
        cancel = true;
    }
}

void FUrnikPrveUre::onAcceptEdit(bool& cancel) {
    ValidateFirstPeriods(cancel);
    if (cancel) return;
    core::ScopedBusy busy;
    SaveFirstPeriods(cancel);
}

void FUrnikPrveUre::onRowColChange() {
    try {
        ShowUnitFirstPeriods();
    } catch (const std::exception& e) {
        core::ReportError(e);
        return;
    }
    controls::VoComndBar* bar = controls::CommandBar();
    if (!bar || bar->State() != controls::VoComndBar::kFind) core::ui::SafeSetFocus(days_[0]);
}

void FUrnikPrveUre::onButtonClick(int type, bool&) {
    if (type == core::kBtnFind) grid_->Find(QString(), false);
}

void FUrnikPrveUre::MouseWheel(int&, int& delta, int&, int&) {
    keys_->MouseWheel(delta);
}

}  // namespace dd::timetable::ui
