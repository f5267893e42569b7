/*
 * Lists the project's buildings on a single tab and shows the label and name of the current one.
 * The window creates the tab and registers it under the buildings page. The tab supplies the
 * query, the layout and the copying between row and fields, and leaves the rest to its base class.
 */
#include "basicdata/ui/FStavbe.h"

#include "basicdata/ProjectInfrastructure.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/PageMap.h"

namespace dd::basicdata {

BuildingsViewTab::BuildingsViewTab(shell::RecordPage* page)
    : InfrastructureViewTab(page, viewSettings("Buildings", "Building", "New building"), {}),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor())},
      oznaka_(textField(QStringLiteral("StavbeOznakaE"), QStringLiteral("F"), 0)),
      ime_(textField(QStringLiteral("StavbeImeE"), QStringLiteral("L"), 1)) {
    // The tags F and L given above make the label the first and the name the last member of the
    // chain, with nothing between them.
    setObjectName(QStringLiteral("VnosStavbFrame"));
    Grid()->setObjectName(QStringLiteral("StavbeDG"));
    Editor()->setObjectName(QStringLiteral("StavbeCon"));
    Client()->setObjectName(QStringLiteral("StavbeBar"));
    setLabelField(oznaka_);
}

void BuildingsViewTab::openRecords(db::Recordset& rs) {
    OpenProjectBuildings(rs, connection());
}

void BuildingsViewTab::layOutFields(shell::ui::PageLayout& layout) {
    // Needs one caption label for each field listed, so a third field also means a larger
    // captions_ array.
    layOutBoundFields(layout, captions_, {{oznaka_, "Label", "OZNAKA"}, {ime_, "Name", "IME"}});
}

void BuildingsViewTab::loadFields(const db::Recordset& rs) {
    oznaka_->setText(core::FieldValue(rs, "OZNAKA").toString());
    ime_->setText(core::FieldValue(rs, "IME").toString());
}

// Has to empty every field that loadFields fills, or a value of the last building would stay on
// view.
void BuildingsViewTab::clearFields() {
    oznaka_->setText({});
    ime_->setText({});
}

FStavbe::FStavbe(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar), buildings_(new BuildingsViewTab(this)) {
    setObjectName(core::window::kFStavbe);
    setTabPage(core::page::kBuildings, buildings_);
}

}  // namespace dd::basicdata
