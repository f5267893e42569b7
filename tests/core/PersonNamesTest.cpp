// Names a list shows: alone while unique, with the label where two people share one (case
// ignored), in the order given.

#include <gtest/gtest.h>

#include "core/PersonNames.h"

namespace dd::core {
namespace {

TEST(PersonNames, ASharedNameTakesTheLabelAndAUniqueOneStandsAlone) {
    const std::vector<NamedPerson> people = {{"Golob Marko", "SLO3"},
                                             {"Novak Ana", "NOV"},
                                             {"GOLOB MARKO ", "SLO4"},
                                             {"Kos", "KOS"},
                                             {"", "X1"},
                                             {"", "X2"}};
    EXPECT_EQ(NamesToldApart(people),
              (std::vector<QString>{"Golob Marko (SLO3)", "Novak Ana", "GOLOB MARKO (SLO4)", "Kos",
                                    "X1", "X2"}));
}

TEST(PersonNames, ANameBesideAnotherShowsTheLabelUnlessItIsTheLabel) {
    EXPECT_EQ(NameWithLabel({"Golob Marko", "SLO3"}), "Golob Marko (SLO3)");
    EXPECT_EQ(NameWithLabel({"Golob Marko", ""}), "Golob Marko");
    EXPECT_EQ(NameWithLabel({"kos", "KOS"}), "kos");
    EXPECT_EQ(NameWithLabel({"", "KOS"}), "KOS");
}

}  // namespace
}  // namespace dd::core
