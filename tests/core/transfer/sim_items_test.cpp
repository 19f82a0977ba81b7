// The simulated instrument's transfer items: what each model holds, and the
// selectors that choose which copy of an item the next commands address.
#include "transfer/transfer_fixture.h"

namespace {

std::string readBack(const std::string& item) {
    std::string reply;
    return fnReadItem("d01", item, reply) ? reply : std::string("<failed>");
}

TEST(SimItems, EachModelHoldsItsOwnForms) {
    for (int model = 1; model <= 5; ++model) {
        SCOPED_TRACE(model);
        Instrument ins(model);
        const bool mForms = model == 2 || model == 4;
        EXPECT_EQ(ins.link.sim.hasItem("m19,00"), mForms);
        EXPECT_EQ(ins.link.sim.hasItem("m00,12"), mForms);
        EXPECT_EQ(ins.link.sim.hasItem("v00,22"), !mForms);
        EXPECT_EQ(ins.link.sim.hasItem("v04,01"), model == 4);
        for (const char* item : {"v07,02", "v13,34", "h13,38", "v17,07", "m1014", "v07,14", "v21,02"})
            EXPECT_TRUE(ins.link.sim.hasItem(item)) << item;
    }
}

TEST(SimItems, SelectorsScopeTheItemsThatFollow) {
    Instrument ins(4);
    struct Step {
        const char* select;  // written with an empty value
        const char* item;
        const char* value;
        const char* scope;
    } steps[] = {
        {"v04,001", "v04,01", "7", "1"},
        {"v06,0115", "v06,02", "12.5", "15"},
        {"v08,001", "v08,01", "3", "1"},
        {"v12,001", "v12,03", "4.0", "1"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.item);
        const std::string base = ins.link.sim.item(s.item);
        ASSERT_TRUE(fnModifyItem("d01", s.select, ""));
        ASSERT_TRUE(fnModifyItem("d01", s.item, s.value));
        EXPECT_EQ(readBack(s.item), s.value);
        EXPECT_EQ(ins.link.sim.scopedItem(s.item, s.scope), s.value);
        // Another selection sees the fresh value.
        ASSERT_TRUE(fnModifyItem("d01", std::string(s.select).substr(0, 6), "0"));
        EXPECT_EQ(readBack(s.item), base);
    }
    // The fluid number is a plain value of "v10,17"; it also scopes the fluid's reference pressure.
    ASSERT_TRUE(fnModifyItem("d01", "v10,17", "3"));
    ASSERT_TRUE(fnModifyItem("d01", "v10,19", "Oil"));
    ASSERT_TRUE(fnModifyItem("d01", "v08,09", "101.3"));
    EXPECT_EQ(ins.link.sim.scopedItem("v10,19", "3"), "Oil");
    EXPECT_EQ(ins.link.sim.scopedItem("v08,09", "3"), "101.3");
    EXPECT_EQ(ins.link.sim.scopedItem("v10,19", "0"), "Water");
}

TEST(SimItems, TheLanguageItemChoosesTheMessageTable) {
    Instrument ins(2);
    EXPECT_EQ(readBack("v07,14"), "5");
    EXPECT_EQ(readBack("M0001"), "FLOW");
    ASSERT_TRUE(fnModifyItem("d01", "v07,06", "7"));
    EXPECT_EQ(readBack("M0001"), "DEBIT");
    ASSERT_TRUE(fnModifyItem("d01", "M0002", "SOMME"));
    EXPECT_EQ(ins.link.sim.scopedItem("M0002", "7"), "SOMME");
    ASSERT_TRUE(fnModifyItem("d01", "v07,06", "0"));
    EXPECT_EQ(readBack("M0002"), "TOTAL");
}

} // namespace
