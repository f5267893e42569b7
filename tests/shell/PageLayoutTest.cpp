// The run-time page layout: columns of grids and the input frame, label and field rows in
// the frame, column mode, a label alone, the mover box's size and the editor caption.

#include <gtest/gtest.h>

#include <optional>

#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoMoverBox.h"
#include "controls/VoOption.h"
#include "controls/VoText.h"
#include "platform/db/Recordset.h"
#include "shell/PageLayout.h"

using namespace dd;
using namespace dd::shell::ui;

namespace {

// A page of 12000 by 6000 twips at 15 twips to the pixel, which makes 800 by 400 pixels. Members
// are destroyed in reverse order, so the layout goes before the widgets it points to, and outer
// goes before form, its parent, which would otherwise delete it.
class LayoutTest : public ::testing::Test {
  protected:
    // The form gets its size first, because building the layout already places outer by it.
    void SetUp() override {
        form.resize(12000 / 15, 6000 / 15);
        layout.emplace(&form, &outer);
    }
    // The layout of the test's page, begun in SetUp.
    PageLayout& L() { return *layout; }
    QWidget form;
    QWidget outer{&form};
    std::optional<PageLayout> layout;
};

TEST_F(LayoutTest, GridsAndTheFrameStandInColumns) {
    // The top 45 twips stay free, so 6000 - 45 = 5955 are left for the columns.
    EXPECT_EQ(TwipsGeometry(&outer), QRect(0, 45, 12000, 5955));
    controls::VoDataGrid first(&outer);
    // A height of 0 takes all that is left of the column. That ends the column, and the next one
    // starts 150 twips to the right of the grid.
    L().LayoutGrid(&first, "Units", nullptr, "OZNAKA;IME", "", 0, 0);
    const QRect g = TwipsGeometry(&first);
    EXPECT_EQ(g.topLeft(), QPoint(30, 0));
    EXPECT_EQ(g.height(), 5955);
    EXPECT_EQ(first.Caption(), "Units");
    EXPECT_EQ(L().State().columnX, 30 + g.width() + 150);

    // Two grids in one column, the second filling the rest.
    controls::VoDataGrid upper(&outer), lower(&outer);
    // A given height keeps the column open: the next control starts at 2000 + 45 = 2045.
    L().LayoutGrid(&upper, "", nullptr, "", "", 0, 2000);
    EXPECT_EQ(L().State().columnY, 2045);
    L().LayoutGrid(&lower, "", nullptr, "", "", 0, 0);
    EXPECT_EQ(TwipsGeometry(&lower).top(), 2045);
    EXPECT_EQ(TwipsGeometry(&lower).height(), 5955 - 2045);

    // The input frame takes the width that is left but the first column's margin, so its
    // border stands on the page; -n leaves n free at the bottom.
    controls::VoFrame frame(&outer);
    // The lower grid has filled its column, so the frame opens a new one with its top at 0. Its x
    // is read beforehand because placing a control moves the layout on.
    const int x = L().State().columnX;
    L().LayoutControl(&frame, 0, -300);
    EXPECT_EQ(TwipsGeometry(&frame), QRect(x, 0, 12000 - 30 - x, 5955 - 300));
}

TEST_F(LayoutTest, FieldRowsAndColumnMode) {
    L().BeginFieldLayout();
    controls::VoLabelNavadna l1(&outer), l2(&outer), l3(&outer);
    QWidget f1(&outer), f2(&outer), f3(&outer);
    f1.resize(1995 / 15, 20);  // widths are whole pixels
    f2.resize(1000 / 15, 20);
    f3.resize(600 / 15, 20);
    L().LayoutField(&l1, &f1, {.caption = "Label"});
    L().LayoutField(&l2, &f2, {.caption = "Name"});
    // The first row stands at 600 + 90 = 690, and each next one 390 + 90 lower, so the second is
    // at 1170. Fields start after the label's width and a gap: 50 + 1400 + 90 = 1540.
    EXPECT_EQ(TwipsGeometry(&l1), QRect(50, 690, 1400, 390));
    EXPECT_EQ(TwipsGeometry(&l2), QRect(50, 1170, 1400, 390));
    EXPECT_EQ(TwipsGeometry(&f1), QRect(1540, 690, 1995, 390));
    // Only the corner is compared: 1000 / 15 gives 66 whole pixels, which is 990 twips and not
    // 1000.
    EXPECT_EQ(TwipsGeometry(&f2).topLeft(), QPoint(1540, 1170));
    EXPECT_EQ(l1.Caption(), "Label:");

    // Column mode: the next field beside the previous one, with a zero-width label.
    L().BeginFieldLayout(50, 600, 1400);
    L().LayoutField(&l1, &f1, {});
    L().SetFieldColumnMode(300);
    L().LayoutField(&l3, &f3, {});
    // The sum is the left margin 50, the column gap 300, the previous label with its gap 1490 and
    // the previous field 1995, which gives 3835. The row stays at 690.
    EXPECT_EQ(TwipsGeometry(&f3).topLeft(), QPoint(50 + 300 + 1490 + 1995, 690));
    EXPECT_EQ(TwipsGeometry(&l3).width(), 0);
    // A gap of 0 ends column mode, so the next field goes back to the left margin on a new row,
    // lowered by the extra 100 to 1270.
    L().SetFieldColumnMode(0);
    L().AddLayoutSpace(100);
    L().LayoutField(&l2, &f2, {});
    EXPECT_EQ(TwipsGeometry(&l2).topLeft(), QPoint(50, 690 + 390 + 100 + 90));
}

TEST_F(LayoutTest, LabelAloneAndMoverBox) {
    controls::VoFrame frame(&outer);
    L().LayoutControl(&frame, 0, 0);
    L().BeginFieldLayout();
    controls::VoLabelNavadna note(&frame);
    note.resize(3000 / 15, 20);
    L().LayoutField(&note, nullptr, {.caption = "Members of the group"});
    // Without a field the label moves to the field column at 1540, keeps its own width and gets no
    // colon.
    EXPECT_EQ(TwipsGeometry(&note), QRect(50 + 1490, 690, 3000, 390));
    EXPECT_EQ(note.Caption(), "Members of the group");

    controls::VoMoverBox mover(&frame);
    L().LayoutField(nullptr, &mover, {.binding = "OZNAKA", .listFieldRight = "IME"});
    const QRect m = TwipsGeometry(&mover);
    EXPECT_EQ(m.width(), 4245);
    EXPECT_EQ(m.top(), 690 + 390 + 90);
    // QRect::bottom() is one less than top plus height, hence the + 1. The box has no height given
    // and stretches from 1170 to 180 above the frame's lower edge, which is 5775.
    EXPECT_EQ(m.bottom() + 1, 5955 - 180);
    EXPECT_EQ(mover.ListFieldLeft(), "OZNAKA");
    EXPECT_EQ(mover.ListFieldRight(), "IME");
}

TEST_F(LayoutTest, TextFieldIsBoundAndSizedByItsWidthInCharacters) {
    L().BeginFieldLayout();
    controls::VoLabelNavadna label(&outer);
    controls::VoText text(&outer);
    L().LayoutField(&label, &text, {.caption = "Norm", .binding = "NORMATIV_MAX:3", .width = 5});
    // Only the part of the binding before the colon names the data field.
    EXPECT_EQ(text.DataField(), "NORMATIV_MAX");
    EXPECT_EQ(TwipsGeometry(&text).topLeft(), QPoint(1540, 690));
    // The label's 1490 plus the field's real width is what column mode adds to place the next
    // field, so it must follow the width the control ended up with.
    EXPECT_EQ(L().State().previousWidth, 1490 + text.width() * 15);
    EXPECT_EQ(label.Caption(), "Norm:");
}

TEST_F(LayoutTest, OptionsStandOnTheTextLineAndCombosTakeTheirList) {
    L().BeginFieldLayout();
    controls::VoOption option(&outer);
    L().LayoutField(nullptr, &option, {.binding = "Whole week"});
    // An option is raised by 45 so that its text lines up with the row. The row below is then
    // counted from the option's real top and height, not from 690.
    EXPECT_EQ(TwipsGeometry(&option).top(), 690 - 45);
    // An option has no label here, so its binding serves as its caption.
    EXPECT_EQ(option.Caption(), "Whole week");

    controls::VoLabelNavadna label(&outer);
    controls::VoComboBox combo(&outer), unbound(&outer);
    db::Recordset buildings;
    buildings.appendField("OZNAKA", db::FieldType::VarWChar, 10);
    buildings.openInMemory();
    L().LayoutField(&label, &combo,
                    {.caption = "Building", .binding = "OZNAKA", .dataSource = &buildings});
    EXPECT_EQ(combo.RowSource(), &buildings);
    EXPECT_EQ(TwipsGeometry(&label).top(), 690 + TwipsGeometry(&option).height() - 45 + 90);
    // Without a dataSource a combo gets no list, even though its binding names a field.
    L().LayoutField(nullptr, &unbound, {.binding = "OZNAKA"});
    EXPECT_EQ(unbound.RowSource(), nullptr);
}

// State 2 shows the new caption if there is one and otherwise falls back to entity and code. A
// name that differs from the code only in case, as 1a from 1A, is left out, and without an entity
// there is no colon.
TEST(EditorCaption, FromStateAndRecord) {
    struct Case {
        int state;
        QString entity, newCaption;
        QVariant code, name;
        QString expected;
    } cases[] = {
        {1, "Unit", "New unit", "1A", "1a", "Unit:  1A"},
        {1, "Unit", "New unit", "1A", "First", "Unit:  1A - First"},
        {2, "Unit", "New unit", "1A", "First", "New unit"},
        {2, "Unit", "", "1A", "", "Unit:  1A"},
        {0, "Unit", "", QVariant(), QVariant(), "Unit"},
        {0, "", "", "7B", QVariant(), "7B"},
        {0, "", "", QVariant(), QVariant(), ""},
    };
    // One frame serves all the cases, so the last one also proves that an empty result clears the
    // caption before it.
    controls::VoFrame frame;
    for (const Case& c : cases) {
        SetEditorCaption(&frame, c.state, c.entity, c.newCaption, c.code, c.name);
        EXPECT_EQ(frame.Caption(), c.expected) << c.expected.toStdString();
    }
}

}  // namespace
