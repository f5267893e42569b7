#pragma once
// What the two mover pages of the students window share ("Students in units" and
// "Students of subjects"): the ids the mover holds or has recorded, and the look of the
// filter controls beside it.

#include <initializer_list>
#include <vector>

class QString;
class QWidget;

namespace dd::controls {
class VoMoverBox;
class VoOption;
}  // namespace dd::controls
namespace dd::shell::ui {
class PageLayout;
}

namespace dd::students::ui {

// The mover as the field of the editor, narrower twips narrower than it, listing UCENEC on
// both sides, with its title, left caption and "Available".
void layOutMover(shell::ui::PageLayout& layout, controls::VoMoverBox* mover, QWidget* editor,
                 int narrower, const QString& title, const QString& left);
// The choice frame in the mover's extra width, level with its lists and rightMargin twips
// from the editor's right edge; returns the width (twips) left inside for its controls.
int placeChoiceFrame(controls::VoMoverBox* mover, QWidget* frame, QWidget* editor, int extraWidth,
                     int rightMargin);
// A control's place in twips.
void placeTwips(QWidget* control, int left, int top, int width, int height);
// The ids moved into (added) or out of the left list since it was filled.
std::vector<int> moverIds(const controls::VoMoverBox* mover, bool added);
// The ids of the left list as it stands, in list order.
std::vector<int> leftListIds(const controls::VoMoverBox* mover);
// Filter controls: captions in font type 2 on the controls' background, usable in every
// state of the bar, and a choice never marks the page's data as changed.
void initChoiceControls(std::initializer_list<QWidget*> controls);
// After a click on chosen, one of the options of group: the options act as one group, so
// the others are cleared, and a click on the option already chosen keeps it chosen. True
// when the choice changed.
bool chooseOption(controls::VoOption* chosen, std::initializer_list<controls::VoOption*> group);
// Before a filter of a subject's offer is cleared: the question whether to show also the
// students placed in another subject of the group or in the same subject elsewhere (Enter
// "OK"); false when declined.
bool confirmShowingPlaced();

}  // namespace dd::students::ui
