// Finding a chooser's entry by the typed text, and a column's total, without moving the list
// the page shows.

#include <gtest/gtest.h>

#include "arrangements/ListLookUp.h"
#include "platform/db/Recordset.h"

using namespace dd;
using namespace dd::arrangements;

namespace {

// ID, OZNAKA: 7 "1A", 9 "2B", 11 "2B" (a second entry with the same label).
void openEntries(db::Recordset& rs) {
    rs.appendField("ID", db::FieldType::Integer);
    rs.appendField("OZNAKA", db::FieldType::VarWChar, 10);
    rs.openInMemory();
    for (const auto& [id, label] : {std::pair{7, "1A"}, {9, "2B"}, {11, "2B"}}) {
        rs.addNew();
        rs.setValue("ID", id);
        rs.setValue("OZNAKA", QString::fromLatin1(label));
        rs.update();
    }
}

}  // namespace

TEST(ListLookUp, FindsAndTotalsWithoutMovingTheList) {
    db::Recordset list;
    openEntries(list);
    list.moveLast();
    EXPECT_EQ(idOfLabel(list, "  2B "), QVariant(9));
    EXPECT_EQ(lookUp(list, "OZNAKA", "1A", "ID"), QVariant(7));
    EXPECT_EQ(columnTotal(list, "ID"), 27);
    EXPECT_EQ(list.value("ID"), QVariant(11));  // still on the last entry
}

TEST(ListLookUp, BlankUnknownOrClosedIsInvalid) {
    db::Recordset list;
    EXPECT_FALSE(idOfLabel(list, "1A").isValid());  // never opened
    openEntries(list);
    for (const char* text : {"", "   ", "3C"})
        EXPECT_FALSE(idOfLabel(list, text).isValid()) << text;
}
