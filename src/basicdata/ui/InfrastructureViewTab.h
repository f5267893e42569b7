#pragma once
// A tab of the project's views of its infrastructure (FStavbe, FProstori): an editing tab
// (shell/EditingTab.h) that shows the project's own copy of the buildings, rooms or room groups.
// The infrastructure is edited in pl.opm (FInfrastruktura); here nothing is added or
// deleted, and only the room page saves (the specialized flag), so by default the tab
// stores nothing and its bar offers Find alone. Every statement runs on the project.

#include "shell/EditingTab.h"

namespace dd::controls {
class VoText;
}

namespace dd::basicdata {

class InfrastructureViewTab : public shell::EditingTab {
    Q_OBJECT
  public:
    InfrastructureViewTab(shell::RecordPage* page, Settings settings, EditingSettings basic);

    // The settings of a view: its captions and the keys of its bar (Find alone unless given).
    static Settings viewSettings(const char* grid, const char* entity, const char* fresh,
                                 std::vector<core::CommandId> keys = {core::CommandId::Find});

  protected:
    void storeRecord(db::Recordset&, bool) override {}
    void deleteRecord(db::Recordset&) override {}
    int scheduledUses(const db::Recordset&) override { return 0; }
    bool hasDependants(const db::Recordset&) override { return false; }
    QVariant displayText(const db::Recordset& rs) const override;

    // A text field of the editor frame; tag empty keeps it out of the chain and locked.
    controls::VoText* textField(const QString& name, const QString& tag, int order);
};

}  // namespace dd::basicdata
