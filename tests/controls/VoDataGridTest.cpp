// The data grid over a real project table: layout by rows, columns, the navigator, the
// row-change protocol with the command bar's answer, requery by keys, positions kept
// across a deletion, and adding.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "controls/VoDataGrid.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"
#include "support/ProjectFixture.h"

using namespace dd;
using dd::controls::VoDataGrid;

namespace {

struct FakeGate : controls::RecordMoveGate {
    bool pending = false;
    bool allow = true;
    int asked = 0;
    bool EditPending() const override { return pending; }
    bool RecordMoveAllowed(bool* addCanceled) override {
        ++asked;
        if (addCanceled) *addCanceled = false;
        return allow;
    }
};

class GridTest : public ::testing::Test {
  protected:
    void SetUp() override { grid.setRecordMoveGate(&gate); }

    void addUnits(const QStringList& labels) {
        for (const QString& l : labels)
            project.insert("ODDELKI", {{"OZNAKA", l}, {"IME", l + " name"}});
    }
    void open(const QString& sql = "SELECT ID, OZNAKA, IME FROM ODDELKI ORDER BY OZNAKA") {
        core::OpenRecordset(rs, sql);
    }
    // Sizes the grid so that exactly `rows` rows fit (with a header when captions are set).
    void sizeForRows(int rows) {
        grid.Move(0, 0, 6000, 3000);
        const int L = grid.GridRect().top();
        const int h = grid.View()->horizontalHeader()->isHidden() ? 0 : grid.HeaderHeight();
        const int needed = L + h + rows * grid.RowHeight() + 255 + 120 + grid.RowHeight() / 2;
        grid.Move(0, 0, 6000, (needed + 14) / 15 * 15);
    }
    QPoint rowPoint(int row) const {
        return grid.View()->visualRect(grid.View()->model()->index(row, 0)).center();
    }
    void click(int row) {
        QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, rowPoint(row));
    }
    QString label() const { return rs.value("OZNAKA").toString(); }

    test::ProjectFixture project;
    db::Recordset rs;
    FakeGate gate;
    VoDataGrid grid;
};

TEST_F(GridTest, HeightFollowsTheRowsThatFitAndCoversTheRest) {
    addUnits({"1A", "1B", "1C", "2A", "2B", "2C", "3A", "3B", "3C", "4A"});
    open();
    grid.setDataField("OZNAKA;IME");
    grid.setDataSource(&rs);
    sizeForRows(6);
    grid.show();
    const int sum = grid.ColumnWidth(0) + grid.ColumnWidth(1);
    EXPECT_EQ(grid.VisibleRows(), 6);
    EXPECT_EQ(grid.ShownRows(), 6);
    EXPECT_EQ(grid.GridRect().height(), 6 * grid.RowHeight() + 30);
    EXPECT_EQ(grid.GridRect().width(), sum + grid.ScrollAllowance() + 330);
    EXPECT_EQ(grid.View()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
        grid.grab().save(qEnvironmentVariable("DADA_GRAB_DIR") + "/grid.png");

    // Three records: still six rows high, the rest covered, no room for a scroll bar.
    core::OpenRecordset(rs, "SELECT ID, OZNAKA, IME FROM ODDELKI WHERE OZNAKA LIKE '1%'");
    grid.setDataSource(&rs);
    EXPECT_EQ(grid.VisibleRows(), 6);
    EXPECT_EQ(grid.ShownRows(), 3);
    EXPECT_EQ(grid.GridRect().width(), sum + 330);
    const QRect g = grid.GridRect();
    EXPECT_EQ(grid.CoverRect(1), QRect(g.left(), g.top() + 3 * grid.RowHeight() + 30, g.width(),
                                       3 * grid.RowHeight()));
    EXPECT_TRUE(grid.CoverVisible(0));
    EXPECT_EQ(grid.CoverRect(0), QRect(g.left(), g.top() - 15, g.width(), 15));

    // Centred as if the scroll bar were shown.
    const int plainLeft = g.left();
    grid.DontSubstractSliderWidth = true;
    grid.AdjustHeight();
    EXPECT_EQ(grid.GridRect().width(), sum + 330);
    EXPECT_LT(grid.GridRect().left(), plainLeft);

    // The control shrinks to its columns, never grows.
    EXPECT_EQ(grid.width() * 15, sum + grid.ScrollAllowance() + 570);
}

// A page that gives its list no width places the grid at the grid's own width: the record
// selectors and the scroll bar of a long list lie inside the control, not cut off.
TEST_F(GridTest, OwnWidthHoldsTheSelectorsAndTheScrollBar) {
    addUnits({"1A", "1B", "1C", "2A", "2B", "2C", "3A", "3B", "3C", "4A"});
    open();
    QWidget page;
    auto* list = new VoDataGrid(&page);
    list->setDataSource(&rs);
    list->Move(0, 0, list->width() * 15, 2400);
    page.show();
    ASSERT_GT(rs.recordCount(), list->VisibleRows());
    EXPECT_EQ(list->width() * 15, list->ColumnWidth(0) + list->ScrollAllowance() + 570);
    const QRect g = list->GridRect();
    EXPECT_GE(g.left(), 0);
    EXPECT_LE(g.left() + g.width(), list->width() * 15);
    EXPECT_TRUE(list->View()->verticalScrollBar()->isVisible());
}

TEST_F(GridTest, CaptionsShowAHeaderRowAndPadToTheColumn) {
    addUnits({"1A"});
    open();
    grid.setDataFieldLenChrs("7;20");
    grid.setDataField("OZNAKA;IME");
    grid.setDataFieldCaption("Label;Name");
    grid.setDataSource(&rs);
    sizeForRows(4);
    EXPECT_EQ(grid.VisibleRows(), 4);
    EXPECT_FALSE(grid.CoverVisible(0));
    EXPECT_EQ(grid.GridRect().height(), grid.HeaderHeight() + 4 * grid.RowHeight() + 30);
    EXPECT_TRUE(grid.ColumnCaption(0).trimmed() == "Label");
    EXPECT_TRUE(grid.ColumnCaption(0).startsWith(' '));
    EXPECT_GT(grid.ColumnWidth(1), grid.ColumnWidth(0));
    EXPECT_FALSE(grid.View()->horizontalHeader()->isHidden());
}

// A column's width in characters is the least it gets: a caption wider than that widens its
// column, the control narrowed to its columns follows, and a page that gives the control less
// room than its columns need does not cut them (the header's margins kept, a scroll bar shown).
TEST_F(GridTest, ACaptionWiderThanItsColumnWidensItAndTheControl) {
    addUnits({"1A", "1B", "1C", "2A", "2B", "2C", "3A", "3B", "3C", "4A"});
    open();
    QWidget page;
    auto* list = new VoDataGrid(&page);
    list->setDataFieldLenChrs("3;1");
    list->setDataField("OZNAKA;IME");
    const int narrow = list->ColumnWidth(1);
    list->setDataFieldCaption("Label;Available teachers");
    list->setDataSource(&rs);
    list->Move(0, 0, 1500, 2400);
    page.show();
    ASSERT_GT(rs.recordCount(), list->VisibleRows());
    QHeaderView* header = list->View()->horizontalHeader();
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < 2; ++c) {
        const QString caption = list->ColumnCaption(c).trimmed();
        EXPECT_LE(QFontMetrics(header->font()).horizontalAdvance(caption) + margins,
                  header->sectionSize(c))
            << caption.toStdString();
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c),
                  list->View()->viewport()->width())
            << caption.toStdString();
    }
    EXPECT_GT(list->ColumnWidth(1), narrow);
    const int columns = list->ColumnWidth(0) + list->ColumnWidth(1);
    EXPECT_EQ(list->width() * 15, columns + list->ScrollAllowance() + 570);
    const QRect g = list->GridRect();
    EXPECT_GE(g.left(), 0);
    EXPECT_LE(g.left() + g.width(), list->width() * 15);
}

TEST_F(GridTest, DefaultAlignmentsByColumnCount) {
    struct Case {
        QString fields;
        QString centred;  // one letter a column
    } cases[] = {
        {"A;B", "LL"},
        {"A;B;C", "LCC"},
        {"A;B;C;D", "LCCC"},
        {"A;B;C;D;E;F;G", "LLLLCCC"},
        {"A;B;C;D;Turnus;F;G;H", "LLLLCCCC"},
        {"A;B;C;D;E;F;G;H", "LLLLLCCC"},
        {"A;B;C;D;E;F;G;H;I", "LLLLLCCCC"},
    };
    for (const Case& c : cases) {
        VoDataGrid g;
        g.setDataField(c.fields);
        QString got;
        for (int i = 0; i < g.ColumnCount(); ++i)
            got += g.ColumnAlignment(i) == Qt::AlignHCenter ? 'C' : 'L';
        EXPECT_EQ(got, c.centred) << c.fields.toStdString();
    }
    VoDataGrid byLetters;
    byLetters.DatafielAligments = "lCx";
    byLetters.setDataField("A;B;C");
    EXPECT_EQ(byLetters.ColumnAlignment(0), Qt::AlignLeft);
    EXPECT_EQ(byLetters.ColumnAlignment(1), Qt::AlignHCenter);
    EXPECT_EQ(byLetters.ColumnAlignment(2), Qt::AlignLeft);

    VoDataGrid aligned;
    aligned.setDataField("A;B;C");
    aligned.setDataFieldAlign("L;l;C;R");
    EXPECT_EQ(aligned.ColumnAlignment(0), Qt::AlignLeft);
    EXPECT_EQ(aligned.ColumnAlignment(1), Qt::AlignLeft);
    EXPECT_EQ(aligned.ColumnAlignment(2), Qt::AlignHCenter);
    aligned.setDataFieldAlign("r;?");
    EXPECT_EQ(aligned.ColumnAlignment(0), Qt::AlignRight);
    EXPECT_EQ(aligned.ColumnAlignment(1), Qt::AlignLeft);
}

TEST_F(GridTest, NavigatorTooltipsAndEnabling) {
    auto enabled = [this] {
        QString s;
        for (int i = 0; i < 4; ++i) s += grid.Navigator(i)->isEnabled() ? '1' : '0';
        return s;
    };
    const QStringList tips[2] = {
        {"Key Ctrl+PgUp", "Key PgUp", "Key PgDn", "Key Ctrl+PgDn"},
        {"Key Ctrl+Shift+PgUp", "Key Shift+PgUp", "Key Shift+PgDn", "Key Ctrl+Shift+PgDn"},
    };
    for (bool second : {false, true, false}) {
        grid.setSecondKeySet(second);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(grid.Navigator(i)->toolTip(), tips[second][i]);
    }
    grid.setSecondKeySet(true);

    open();
    grid.setDataSource(&rs);
    EXPECT_EQ(enabled(), "0000");
    addUnits({"1A"});
    open();
    grid.setDataSource(&rs);
    EXPECT_EQ(enabled(), "0000");
    addUnits({"1B", "1C"});
    open();
    grid.setDataSource(&rs);
    EXPECT_EQ(enabled(), "0011");
    rs.moveNext();
    EXPECT_EQ(enabled(), "1111");
    rs.moveLast();
    EXPECT_EQ(enabled(), "1100");
    grid.setLocked(true);
    EXPECT_EQ(enabled(), "0000");
    grid.setLocked(false);

    // A navigator click asks the bar even without changes; refused, nothing moves.
    gate.allow = false;
    grid.Navigator(0)->click();
    EXPECT_EQ(label(), "1C");
    gate.allow = true;
    grid.Navigator(0)->click();
    EXPECT_EQ(label(), "1A");
    EXPECT_EQ(gate.asked, 2);
}

TEST_F(GridTest, RowChangesAskTheBarAndReportOncePerRecord) {
    addUnits({"1A", "1B", "1C"});
    open();
    grid.setDataSource(&rs);
    sizeForRows(5);
    grid.show();
    QSignalSpy changes(&grid, &VoDataGrid::RowColChange);
    QSignalSpy same(&grid, &VoDataGrid::SameRecordClick);

    // Pending changes refused: the row stays and nothing is raised.
    gate.pending = true;
    gate.allow = false;
    click(2);
    EXPECT_EQ(label(), "1A");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(gate.asked, 1);

    // Accepted: the clicked record becomes current, reported once.
    gate.allow = true;
    click(2);
    EXPECT_EQ(label(), "1C");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(same.count(), 0);
    EXPECT_EQ(QApplication::focusWidget() == nullptr || QApplication::focusWidget() == grid.Past(),
              true);

    // Without changes the bar is not asked.
    gate.pending = false;
    click(1);
    EXPECT_EQ(gate.asked, 2);
    EXPECT_EQ(changes.count(), 2);

    // The current row and the empty part below the rows answer SameRecordClick.
    click(1);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(same.count(), 1);
    QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {},
                      QPoint(10, grid.View()->viewport()->height() - 2));
    EXPECT_EQ(same.count(), 2);

    // A move that ends on the record last reported raises nothing more.
    rs.moveNext();
    rs.movePrevious();
    EXPECT_EQ(changes.count(), 4);
    rs.setAbsolutePosition(2);
    EXPECT_EQ(changes.count(), 4);

    // Keys sent to the grid never move it.
    QTest::keyClick(grid.View(), Qt::Key_Down);
    QTest::keyClick(grid.Past(), Qt::Key_Down);
    EXPECT_EQ(label(), "1B");
}

TEST_F(GridTest, RecordMoveStopsAtTheEnds) {
    addUnits({"1A", "1B"});
    open();
    grid.setDataSource(&rs);
    QSignalSpy changes(&grid, &VoDataGrid::RowColChange);
    EXPECT_FALSE(grid.RecordMove(VoDataGrid::kMovePrevious));
    EXPECT_FALSE(grid.RecordMove(VoDataGrid::kMoveFirst));
    EXPECT_TRUE(grid.RecordMove(VoDataGrid::kMoveNext));
    EXPECT_FALSE(grid.RecordMove(VoDataGrid::kMoveNext));
    EXPECT_FALSE(grid.RecordMove(VoDataGrid::kMoveLast));
    EXPECT_EQ(changes.count(), 1);
    VoDataGrid empty;
    EXPECT_FALSE(empty.RecordMove(VoDataGrid::kMoveNext));
}

TEST_F(GridTest, RequeryFindsTheRecordAgainByItsKeys) {
    addUnits({"1A", "O'Neil", "50%", "7B"});
    open();
    grid.setDataSource(&rs);
    sizeForRows(3);
    grid.show();
    QSignalSpy changes(&grid, &VoDataGrid::RowColChange);

    // A label with an apostrophe, also after a new record moved it down one place.
    ASSERT_TRUE(rs.find(db::Criteria::eq("OZNAKA", "O'Neil")));
    addUnits({"0X"});
    grid.Requery("OZNAKA", "", "");
    EXPECT_EQ(label(), "O'Neil");
    rs.moveFirst();
    ASSERT_TRUE(rs.find(db::Criteria::eq("OZNAKA", "50%")));
    grid.Requery("OZNAKA", "IME", "");
    EXPECT_EQ(label(), "50%");
    EXPECT_EQ(rs.recordCount(), 5);

    // The record is gone: the same position, or the last one past the end.
    const int changesBefore = int(changes.count());
    project.db().execute("DELETE FROM ODDELKI WHERE OZNAKA = '50%'");
    const int pos = rs.absolutePosition();
    grid.Requery("OZNAKA");
    EXPECT_EQ(rs.absolutePosition(), pos);
    EXPECT_EQ(label(), "7B");
    EXPECT_GT(changes.count(), changesBefore);
    project.db().execute("DELETE FROM ODDELKI WHERE OZNAKA = '7B'");
    grid.Requery("OZNAKA");
    EXPECT_EQ(rs.absolutePosition(), 3);

    // The record keeps its place: the same rows stay visible.
    addUnits({"8A", "8B", "8C"});
    grid.Requery("OZNAKA");
    rs.moveLast();
    rs.setAbsolutePosition(2);
    const int firstRow = grid.FirstVisibleRow();
    ASSERT_EQ(firstRow, 1);
    grid.Requery("OZNAKA");
    EXPECT_EQ(grid.FirstVisibleRow(), firstRow);

    // An empty first key goes to the last record.
    rs.moveFirst();
    grid.Requery("");
    EXPECT_EQ(rs.absolutePosition(), rs.recordCount());
}

TEST_F(GridTest, RestoreRowPosShowsTheRecordThatTookTheDeletedPlace) {
    addUnits({"1A", "1B", "1C", "1D", "1E", "1F"});
    open();
    grid.setDataSource(&rs);
    sizeForRows(3);
    grid.show();
    QSignalSpy changes(&grid, &VoDataGrid::RowColChange);
    rs.setAbsolutePosition(4);
    grid.SaveRowPos();
    changes.clear();
    rs.deleteCurrent();
    EXPECT_EQ(changes.count(), 0);  // no record stands there until the position is restored
    const int firstRow = grid.FirstVisibleRow();
    EXPECT_GT(firstRow, 0);
    grid.RestoreRowPos();
    EXPECT_EQ(label(), "1E");
    EXPECT_EQ(rs.absolutePosition(), 4);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(grid.FirstVisibleRow(), firstRow);

    // The last record deleted: the new last one, still reported.
    rs.moveLast();
    grid.SaveRowPos();
    rs.deleteCurrent();
    changes.clear();
    grid.RestoreRowPos();
    EXPECT_EQ(label(), "1E");
    EXPECT_EQ(changes.count(), 1);

    // At an unchanged position RowColChange comes anyway.
    rs.moveFirst();
    grid.SaveRowPos();
    changes.clear();
    grid.RestoreRowPos();
    EXPECT_EQ(label(), "1A");
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(GridTest, AddNewShowsAPendingRowAndCancelDropsIt) {
    addUnits({"1A", "1B"});
    open();
    grid.setDataSource(&rs);
    QSignalSpy changes(&grid, &VoDataGrid::RowColChange);
    grid.AddNew();
    EXPECT_EQ(rs.editMode(), db::EditMode::Add);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(grid.View()->model()->rowCount(), 3);
    EXPECT_EQ(grid.ShownRows(), 3);  // the new row shows, not hidden under the cover
    EXPECT_EQ(grid.CoverRect(1).top(), grid.GridRect().top() + 3 * grid.RowHeight() + 30);
    rs.setValue("OZNAKA", "1C");
    grid.AddNewCancel();
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
    EXPECT_EQ(grid.View()->model()->rowCount(), 2);
    EXPECT_EQ(label(), "1B");
    EXPECT_EQ(project.count("ODDELKI"), 2);
    EXPECT_EQ(changes.count(), 2);

    VoDataGrid unbound;
    unbound.AddNew();  // nothing without a recordset
}

}  // namespace
