/*
 * Fits a mover box and a frame of filter controls into one editor, and reads the ids out of the
 * mover. The mover has to be laid out first, because the frame takes its place and height from the
 * mover's geometry. Measures stay in twips until placeTwips turns them into pixels. None of the
 * functions keeps state of its own.
 */
#include "students/ui/StudentMoverPages.h"

#include <QCoreApplication>
#include <QResizeEvent>

#include "controls/Appearance.h"
#include "controls/VoCheckBox.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoMoverBox.h"
#include "controls/VoOption.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"

namespace dd::students::ui {

void layOutMover(shell::ui::PageLayout& layout, controls::VoMoverBox* mover, QWidget* editor,
                 int narrower, const QString& title, const QString& left) {
    shell::ui::FieldArgs args;
    args.binding = QStringLiteral("UCENEC");
    args.listFieldRight = QStringLiteral("UCENEC");
    args.width = shell::ui::TwipsGeometry(editor).width() - narrower;
    layout.LayoutField(nullptr, mover, args);
    mover->SetCaptions(title, left, QStringLiteral("Available"));
}

int placeChoiceFrame(controls::VoMoverBox* mover, QWidget* frame, QWidget* editor, int extraWidth,
                     int rightMargin) {
    // A hidden mover lays its lists out when it is first shown; the frame needs them now.
    QResizeEvent placed(mover->size(), mover->size());
    // sendEvent runs the mover's resize handling before it returns, so ListTop and ListHeight
    // below already reflect the layout; a posted event would come too late.
    QCoreApplication::sendEvent(mover, &placed);
    const QRect box = shell::ui::TwipsGeometry(mover);
    // With a box at 100 that is 6000 wide, extraWidth 2000, an editor 6200 wide and rightMargin
    // 60, left is 4055, width 2085 and the result 1845.
    const int left = box.left() + box.width() - 45 - extraWidth;
    const int width = shell::ui::TwipsGeometry(editor).width() - left - rightMargin;
    // Starting 90 above the lists and being 90 taller puts the frame's bottom edge level with
    // theirs.
    placeTwips(frame, left, box.top() + mover->ListTop() - 90, width, mover->ListHeight() + 90);
    return width - 240;
}

void placeTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(gui::twipsToPixels(QRect(left, top, width, height)));
}

std::vector<int> moverIds(const controls::VoMoverBox* mover, bool added) {
    std::vector<int> ids;
    const int count = added ? mover->AddedItemsCount() : mover->RemovedItemsCount();
    for (int i = 0; i < count; ++i)
        ids.push_back((added ? mover->AddedItems(i) : mover->RemovedItems(i)).toInt());
    return ids;
}

std::vector<int> leftListIds(const controls::VoMoverBox* mover) {
    const QVector<int> list = mover->GetList(0);
    // The first entry of a non-empty list is left out: {3, 11, 12} gives {11, 12}. An empty list
    // is tested for because begin() + 1 would lie past its end.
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
    // The click has already switched the option when this runs. One that is now off was the chosen
    // one, so it is switched on again and the others stay as they are.
    if (!chosen->Value()) {
        chosen->setValue(true);
        return false;
    }
    for (controls::VoOption* option : group)
        if (option != chosen) option->setValue(false);
    return true;
}

bool confirmShowingPlaced() {
    return core::ConfirmAction(
        QStringLiteral("Do you really want to show also the students, which have already been "
                       "assigned other subjects from this group and students which have been "
                       "assigned the same subject in another group."),
        QStringLiteral("If you assign this subject to this student, the current assignment will "
                       "be deleted."),
        {}, core::CommandId::Ok);
}

}  // namespace dd::students::ui
