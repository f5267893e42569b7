// A key the command bar answers is first offered to the control that holds the focus, when
// that control takes such keys first: the nearest one around the focus is asked, whatever
// control it is, and a key it takes is consumed.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include "controls/KeyBeforeBar.h"
#include "platform/gui/MSistFun.h"
#include "shell/KeyDispatch.h"

namespace dd::shell {
namespace {

// Takes one key while its field has the focus, and counts what it was asked.
class Taker : public QWidget, public controls::KeyBeforeBar {
  public:
    Taker(QWidget* parent, int key) : QWidget(parent), field(new QLineEdit(this)), key_(key) {}
    bool TakeKeyBeforeBar(int keyCode, int, const QWidget* focus) override {
        ++asked;
        return focus == field && keyCode == key_;
    }
    QLineEdit* field;
    int asked = 0;

  private:
    int key_;
};

TEST(KeyBeforeBar, TheNearestControlAroundTheFocusIsAskedAndATakenKeyIsConsumed) {
    QWidget page;
    auto* outer = new Taker(&page, gui::kVkNext);
    auto* inner = new Taker(outer, gui::kVkPrior);
    auto* elsewhere = new QLineEdit(&page);
    const struct {
        QWidget* focus;
        int key;
        bool taken;
        int outerAsked, innerAsked;
    } cases[] = {
        {outer->field, gui::kVkNext, true, 1, 0},
        {outer->field, gui::kVkPrior, false, 1, 0},
        // Inside the inner control only the inner one answers, also when it refuses.
        {inner->field, gui::kVkPrior, true, 0, 1},
        {inner->field, gui::kVkNext, false, 0, 1},
        {elsewhere, gui::kVkNext, false, 0, 0},
        {&page, gui::kVkNext, false, 0, 0},
        {nullptr, gui::kVkNext, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        outer->asked = inner->asked = 0;
        int keyCode = c.key;
        EXPECT_EQ(TakenBeforeBar(keyCode, 0, c.focus), c.taken);
        EXPECT_EQ(keyCode, c.taken ? 0 : c.key);
        EXPECT_EQ(outer->asked, c.outerAsked);
        EXPECT_EQ(inner->asked, c.innerAsked);
    }
}

}  // namespace
}  // namespace dd::shell
