/*
 * Checks the button, font and colour catalogues by id, and the text tables that InitTextTables and
 * InitTables fill. The day names follow the locale in force when InitTextTables runs, so the day
 * test runs it again after each change of locale.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "core/Tables.h"
#include "support/Scoped.h"

using namespace dd::core;

TEST(Tables, CommandButtonCatalogue) {
    const auto save = CommandButtonTable(12);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->keyCaption, "F12");
    EXPECT_EQ(save->keyCode, 123);
    EXPECT_EQ(save->type, 8);
    EXPECT_EQ(save->caption, "Save");
    EXPECT_FALSE(save->passThrough);

    const auto no = CommandButtonTable(47);
    ASSERT_TRUE(no);
    EXPECT_EQ(no->keyCode, 27);
    EXPECT_EQ(no->caption, "No");
    EXPECT_TRUE(no->passThrough);

    // An id without a button, a negative one included, gives an empty result, so a caller has to
    // test it before reading a field.
    for (int id : {-1, 48, 51, 53, 55, 58}) EXPECT_FALSE(CommandButtonTable(id)) << id;
    int count = 0;
    for (int id = 0; id < kCommandButtonIds; ++id) count += CommandButtonTable(id) ? 1 : 0;
    EXPECT_EQ(count, 53);
}

TEST(Tables, FontsAndColours) {
    EXPECT_EQ(FontTable()[0].name, "Courier New");
    EXPECT_EQ(FontTable()[0].size, 11);
    EXPECT_TRUE(FontTable()[18].bold);
    EXPECT_EQ(FontTable()[13].name, "Arial");
    EXPECT_EQ(ColourTable()[2], 0x9F734Au);
    EXPECT_EQ(ColourTable()[8], 0x80000008u);
    EXPECT_EQ(ColourTable()[24], 0xC0C0FFu);
    for (int t : {4, 5, 7, 17}) EXPECT_EQ(ColourTable()[t], 0x8000000Fu) << t;
}

TEST(Tables, DayNamesFollowTheLocale) {
    {
        dd::test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        InitTextTables();
        EXPECT_EQ(DayNames(1), "Montag");
        EXPECT_EQ(DayAbbreviations(1), "MON");
        EXPECT_EQ(DayInitials(7), "S");
        EXPECT_EQ(DayShortNames(3), "Mi");  // case kept
    }
    InitTextTables();
    EXPECT_EQ(DayNames(7), "Sunday");
    EXPECT_EQ(DayAbbreviations(3), "WED");
    EXPECT_EQ(DayShortNames(4), "Th");
    // Days count from Monday as 1 to Sunday as 7; a number on either side gives an empty text.
    EXPECT_EQ(DayNames(0), "");
    EXPECT_EQ(DayNames(8), "");
}

TEST(Tables, TextTables) {
    InitTables();
    EXPECT_TRUE(TablesLoaded());
    EXPECT_EQ(TurnNames(0), "0");
    EXPECT_EQ(TurnNames(8), "VIII");
    // The same index reads differently by table: 8 is "VIII" as a turn but "I" as a shift.
    EXPECT_EQ(ShiftNames(8), "I");
    EXPECT_EQ(PriorityNames(0), "Non automatic");
    EXPECT_EQ(PriorityNames(3), "High");
    EXPECT_EQ(TeacherLabelModeNames(1), "Units");
    EXPECT_EQ(UnitLabelModeNames(1), "Teachers");
    EXPECT_EQ(TurnNames(9), "");
}
