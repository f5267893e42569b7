/*
 * Holds what the project's views of buildings, rooms and room groups have in common: their
 * settings, the text that names a record and the making of their text fields. Derived tabs call
 * viewSettings while constructing the base and textField afterwards, once the editor frame exists.
 */
#include "basicdata/ui/InfrastructureViewTab.h"

#include "controls/ChainMember.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "core/TextHelpers.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {

InfrastructureViewTab::InfrastructureViewTab(shell::RecordPage* page, Settings settings,
                                             EditingSettings basic)
    : shell::EditingTab(page, std::move(settings), std::move(basic)) {}

// The captions are read as Latin-1, so characters outside that set cannot be passed here.
shell::RecordTab::Settings InfrastructureViewTab::viewSettings(const char* grid, const char* entity,
                                                               const char* fresh,
                                                               std::vector<core::CommandId> keys) {
    Settings s;
    s.gridCaption = QString::fromLatin1(grid);
    s.entityCaption = QString::fromLatin1(entity);
    s.newCaption = QString::fromLatin1(fresh);
    s.nameColumn = QStringLiteral("IME");
    // The search finds by label; the pop-up names what it asks for.
    s.findPrompt = QStringLiteral("Label");
    s.keys = std::move(keys);
    return s;
}

// Relies on the columns OZNAKA and IME, which every recordset opened by a derived tab therefore
// has to contain.
QVariant InfrastructureViewTab::displayText(const db::Recordset& rs) const {
    return core::JoinCodeName(rs.value("OZNAKA"), rs.value("IME"));
}

controls::VoText* InfrastructureViewTab::textField(const QString& name, const QString& tag,
                                                   int order) {
    // An empty tag still gives the field its name and tab order; it only changes the locking
    // below. For example, ProstoriOznakaE has no tag and is locked here, while StavbeOznakaE has F
    // and is left to the bar.
    auto* text = controls::chainMember<controls::VoText>(Editor(), name, tag, order);
    // The bar locks and unlocks the members of the chain; the others are shown only.
    if (tag.isEmpty()) text->setLocked(true);
    return text;
}

}  // namespace dd::basicdata
