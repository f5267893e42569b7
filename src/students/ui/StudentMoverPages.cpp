#include "students/ui/StudentMoverPages.h"

#include "controls/Appearance.h"
#include "controls/VoCheckBox.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoMoverBox.h"
#include "controls/VoOption.h"
#include "core/Tables.h"

namespace dd::students::ui {

std::vector<int> moverIds(const controls::VoMoverBox* mover, bool added) {
    std::vector<int> ids;
    const int count = added ? mover->AddedItemsCount() : mover->RemovedItemsCount();
    for (int i = 0; i < count; ++i)
        ids.push_back((added ? mover->AddedItems(i) : mover->RemovedItems(i)).toInt());
    return ids;
}

std::vector<int> leftListIds(const controls::VoMoverBox* mover) {
    const QVector<int> list = mover->GetList(0);
    return std::vector<int>(list.begin() + (list.isEmpty() ? 0 : 1), list.end());
}

void initChoiceControls(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls) {
        control->setFont(controls::FontOfType(core::kFontLabel));
        if (auto* check = qobject_cast<controls::VoCheckBox*>(control)) {
            check->setBackColor(core::kColourControlBack);
            check->setShowChange(false);
            check->setLocked(false);
        } else if (auto* option = qobject_cast<controls::VoOption*>(control)) {
            option->setShowChange(false);
            option->setLocked(false);
        } else if (auto* label = qobject_cast<controls::VoLabelNavadna*>(control)) {
            label->setBackColor(core::kColourControlBack);
        }
    }
}

bool chooseOption(controls::VoOption* chosen, std::initializer_list<controls::VoOption*> group) {
    if (!chosen->Value()) {
        chosen->setValue(true);
        return false;
    }
    for (controls::VoOption* option : group)
        if (option != chosen) option->setValue(false);
    return true;
}

}  // namespace dd::students::ui
