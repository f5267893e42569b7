#include "shell/ExampleRoomsPage.h"

#include <QLineEdit>

#include "controls/FocusChain.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoMoverBox.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "shell/KeyDispatch.h"
#include "shell/PageLayout.h"
#include "platform/db/DbError.h"

namespace dd::test {

using namespace dd::controls;
using namespace dd::core::ui;

ExampleRoomsPage::ExampleRoomsPage(VoComndBar* bar, QWidget* parent)
    : QWidget(parent),
      bar_(bar),
      outer_(new QWidget(this)),
      grid_(new VoDataGrid(outer_)),
      input_(new VoFrame(outer_)),
      labelCaption_(new VoLabelNavadna(input_)),
      nameCaption_(new VoLabelNavadna(input_)),
      buildingCaption_(new VoLabelNavadna(input_)),
      label_(new VoText(input_)),
      name_(new VoText(input_)),
      building_(new VoComboBox(input_)),
      groups_(new VoMoverBox(input_)),
      past_(new QLineEdit(this)),
      client_(new VoComndBarClient(this)),
      keyPreview_(new core::KeyPreview(this)) {
    past_->setObjectName(QStringLiteral("Past"));
    static_cast<QLineEdit*>(past_)->setReadOnly(true);
    past_->move(-1000 / 15, -1000 / 15);
    label_->setTag(QStringLiteral("F"));
    label_->setTabIndex(0);
    label_->setForceCase(VoText::kUpper);
    name_->setTag(QStringLiteral("M"));
    name_->setTabIndex(1);
    building_->setTag(QStringLiteral("M"));
    building_->setTabIndex(2);
    building_->setIdField(QStringLiteral("ID"));
    groups_->setTag(QStringLiteral("L"));
    groups_->setTabIndex(3);
    groups_->setIdField(QStringLiteral("ID"));
    groups_->SetCaptions(QStringLiteral("Room groups"), QStringLiteral("Member of"),
                         QStringLiteral("Other groups"));

    connect(grid_, &VoDataGrid::RowColChange, this, &ExampleRoomsPage::showRecord);
    connect(client_, &VoComndBarClient::ButtonClick, this, &ExampleRoomsPage::buttonClick);
    connect(client_, &VoComndBarClient::AcceptEdit, this, &ExampleRoomsPage::acceptEdit);
    connect(client_, &VoComndBarClient::AcceptAddNew, this, &ExampleRoomsPage::acceptAddNew);
    connect(client_, &VoComndBarClient::CancelEdit, this, &ExampleRoomsPage::showRecord);
    connect(client_, &VoComndBarClient::ClearAddNew, this, &ExampleRoomsPage::clearFields);
    connect(client_, &VoComndBarClient::CancelAddNew, this, [this] {
        core::CancelAddNew(rooms_, grid_);
        showRecord();
    });
}

ExampleRoomsPage::~ExampleRoomsPage() = default;

void ExampleRoomsPage::Show() {
    core::OpenRecordset(rooms_, "SELECT ID, OZNAKA, IME, ID_STAVBE FROM PROSTORI ORDER BY OZNAKA");
    core::OpenRecordset(buildings_, "SELECT ID, OZNAKA FROM STAVBE ORDER BY OZNAKA");
    core::OpenRecordset(groupsAll_, "SELECT ID, OZNAKA FROM SKUPINE_PROSTOROV ORDER BY OZNAKA");
    core::OpenRecordset(groupsIn_, "SELECT ID, OZNAKA FROM SKUPINE_PROSTOROV WHERE 0");

    BeginLayout(this, outer_);
    // The grid narrows itself to its columns: a generous width is enough.
    grid_->setDataFieldLenChrs("6;16");
    LayoutGrid(grid_, "Rooms", &rooms_, "OZNAKA;IME", "Label;Name", 6000, 0);
    LayoutControl(input_, 0, 0);
    BeginFieldLayout();
    LayoutField(labelCaption_, label_,
                {.caption = "Label", .binding = "OZNAKA", .dataSource = &rooms_});
    // A long column would reach past the frame: the width in characters keeps it inside.
    LayoutField(nameCaption_, name_,
                {.caption = "Name", .binding = "IME", .dataSource = &rooms_, .width = 24});
    LayoutField(buildingCaption_, building_,
                {.caption = "Building", .binding = "OZNAKA", .dataSource = &buildings_});
    AddLayoutSpace(90);
    LayoutField(nullptr, groups_,
                {.binding = "OZNAKA",
                 .dataSource = &groupsIn_,
                 .listFieldRight = "OZNAKA",
                 .rowSourceRight = &groupsAll_});
    InitControlChain(input_);

    std::vector<VoComndBar::Param> params(std::begin(kKeys), std::end(kKeys));
    params.push_back(grid_);
    bar_->Init(client_, input_, params);
    bar_->UpdateStatus(false);
    showRecord();
}

// --- Showing ------------------------------------------------------------------------------

void ExampleRoomsPage::clearFields() {
    SetEditorCaption(input_, bar_->State(), "Room", "New room", {}, {});
    label_->setText({});
    name_->setText({});
    building_->setText({});
    core::OpenRecordset(groupsIn_, "SELECT ID, OZNAKA FROM SKUPINE_PROSTOROV WHERE 0");
    groups_->setRowSourceLeft(&groupsIn_);
    groups_->setRowSourceRight(&groupsAll_);
}

void ExampleRoomsPage::showRecord() {
    if (!rooms_.isOpen() || !rooms_.hasCurrentRow() || rooms_.editMode() == db::EditMode::Add) {
        clearFields();
        return;
    }
    SetEditorCaption(input_, bar_->State(), "Room", "New room", rooms_.value("OZNAKA"),
                     rooms_.value("IME"));
    label_->setText(core::FieldValue(rooms_, "OZNAKA").toString());
    name_->setText(core::FieldValue(rooms_, "IME").toString());
    const QList<QVariantMap> building =
        db::selectRows(core::ProjectConnection(), "SELECT OZNAKA FROM STAVBE WHERE ID = ?",
                       {rooms_.value("ID_STAVBE")});
    building_->setText(building.isEmpty() ? QString()
                                          : building.first().value("OZNAKA").toString());
    core::OpenRecordset(groupsIn_,
                        "SELECT S.ID, S.OZNAKA FROM SKUPINE_PROSTOROV S JOIN PROSTORI_V_SKUPINI P "
                        "ON P.ID_SKUPINE = S.ID WHERE P.ID_PROSTORA = ? ORDER BY S.OZNAKA",
                        {rooms_.value("ID")});
    // The left list first: the right one leaves out what the room already belongs to.
    groups_->setRowSourceLeft(&groupsIn_);
    groups_->setRowSourceRight(&groupsAll_);
}

// --- Storing ------------------------------------------------------------------------------

void ExampleRoomsPage::acceptEdit(bool& cancel) {
    cancel = !store(false);
}

void ExampleRoomsPage::acceptAddNew(bool& cancel) {
    cancel = !store(true);
}

bool ExampleRoomsPage::store(bool adding) {
    const QString label = label_->Text().trimmed();
    if (label.isEmpty()) {
        core::ShowMessage(core::kMsgStatusWarning, "The label is missing.");
        return false;
    }
    // Writing the record moves the grid, whose row change reloads the mover box: its
    // changes are taken first.
    QStringList added, removed;
    for (int i = 0; i < groups_->AddedItemsCount(); ++i) added << groups_->AddedItems(i);
    for (int i = 0; i < groups_->RemovedItemsCount(); ++i) removed << groups_->RemovedItems(i);
    bool written = false;
    try {
        db::Transaction transaction(core::ProjectConnection());
        rooms_.setValue("OZNAKA", label);
        rooms_.setValue("IME", core::EmptyToNull(name_->Text()));
        rooms_.setValue("ID_STAVBE", buildingId());
        rooms_.update();
        written = true;
        writeMembers(rooms_.value("ID").toInt(), added, removed);
        transaction.commit();
    } catch (const db::DbError& e) {
        if (!adding && rooms_.editMode() != db::EditMode::None) rooms_.cancelUpdate();
        // A row written before the failure was rolled back: read the rows again.
        if (written) grid_->Requery("OZNAKA");
        if (e.nativeError() == db::kNativeDuplicate)
            core::ShowMessage(core::kMsgStatusWarning, "The label # is already used.", label);
        else
            core::ReportError(e);
        return false;
    }
    grid_->Requery("OZNAKA");
    showRecord();
    return true;
}

// The building of the combo's text; Null for none.
QVariant ExampleRoomsPage::buildingId() const {
    const QString text = building_->Text();
    if (text.isEmpty()) return {};
    const QList<QVariantMap> rows =
        db::selectRows(core::ProjectConnection(), "SELECT ID FROM STAVBE WHERE OZNAKA = ?", {text});
    return rows.isEmpty() ? QVariant() : rows.first().value("ID");
}

void ExampleRoomsPage::writeMembers(int roomId, const QStringList& added,
                                    const QStringList& removed) {
    db::Connection& conn = core::ProjectConnection();
    for (const QString& group : added)
        conn.execute("INSERT INTO PROSTORI_V_SKUPINI (ID_SKUPINE, ID_PROSTORA) VALUES (?, ?)",
                     {group.toInt(), roomId});
    for (const QString& group : removed)
        conn.execute("DELETE FROM PROSTORI_V_SKUPINI WHERE ID_SKUPINE = ? AND ID_PROSTORA = ?",
                     {group.toInt(), roomId});
}

// --- The page's keys ----------------------------------------------------------------------

void ExampleRoomsPage::buttonClick(int type, bool& cancel) {
    switch (type) {
        case core::kBtnFind:
            grid_->Find("Label", false);
            break;
        case core::kBtnNew:
            grid_->AddNew();
            clearFields();
            break;
        case core::kBtnDelete:
            deleteRoom(cancel);
            break;
        default:
            break;
    }
}

void ExampleRoomsPage::deleteRoom(bool& cancel) {
    if (!core::HasRecords(rooms_)) {
        cancel = true;
        return;
    }
    const QVariant label = rooms_.value("OZNAKA");
    if (core::ShowMessage(core::kMsgQuestion, "Delete the room #?", label) != core::kAnswerYes) {
        cancel = true;
        return;
    }
    try {
        grid_->SaveRowPos();
        db::Transaction transaction(core::ProjectConnection());
        core::ProjectConnection().execute("DELETE FROM PROSTORI_V_SKUPINI WHERE ID_PROSTORA = ?",
                                          {rooms_.value("ID")});
        rooms_.deleteCurrent();
        transaction.commit();
    } catch (const db::DbError& e) {
        core::ReportError(e);
        cancel = true;
        return;
    }
    grid_->RestoreRowPos();
}

}  // namespace dd::test
