#pragma once
// A tab of the project's views of its infrastructure (FStavbe, FProstori): an editing tab
// (shell/EditingTab.h) that shows the project's own copy of the buildings, rooms or room groups.
// The infrastructure is edited in pl.opm (FInfrastruktura); here nothing is added or
// deleted, and only the room page saves (the specialized flag, its own storeRecord), so by
// default its bar offers Find alone. Every statement runs on the project.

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
    QVariant displayText(const db::Recordset& rs) const override;

    // A text field of the editor frame; tag empty keeps it out of the chain and locked.
    controls::VoText* textField(const QString& name, const QString& tag, int order);
};

}  // namespace dd::basicdata
