// The item-map interpreter on a table of its own: conditions tested when their
// row is reached, early ends, conversions that refuse an answer, whole fields,
// constants, and rows built from the group index.
#include "transfer/item_map.h"
#include "transfer/transfer_fixture.h"

namespace {

using namespace xfer;
using Lines = std::vector<std::string>;

// The group index is zero-based: index 3 gives "v12,04" and "Current 4".
std::string unitItem(int i) { return "v12,0" + std::to_string(i + 1); }
std::string unitLabel(int i) { return "Current " + std::to_string(i + 1); }

const std::vector<Row>& table() {
    // The table is built once by the lambda and kept for every test that follows.
    static const std::vector<Row> rows = [] {
        std::vector<Row> r = {
            rd("v07,03", TEXT_FIELD(gDisplayDamping), "Damping"),
            // Reached only when the value just read says so.
            rd("v07,05", TEXT_FIELD(gMaxDecPt), "Decimals", [] { return gSetup.gDisplayDamping == "9"; }),
            rd("v02,00", WHOLE_FIELD(Indicators.gIndicatorTimebase), "Time base", nullptr, indexZeroToFour),
            rdSelect("v12,001", "Select"),
            rd(nullptr, TEXT_FIELD(gF1Key), "", nullptr),
            endIf(Dir::R, [] { return gSetup.gMaxDecPt == "stop"; }),
            rd("v07,00", TEXT_FIELD(Indicators.gRateAvg), "Rate avg"),
            wrConst(Dir::W, "v12,00", "1", "Select output"),
            wr("v02,00", WHOLE_FIELD(Indicators.gIndicatorTimebase), "Time base"),
            wr("v03,07", TEXT_FIELD(gBatchOverrun), "Overrun", nullptr, absNumberText),
        };
        // Row 4 has no item of its own, so its item and label come from the group index given to
        // runRows.
        r[4].itemOf = unitItem;
        r[4].labelOf = unitLabel;
        return r;
    }();
    return rows;
}

// A condition on a row is checked when that row is reached, after the rows above it have been
// read. Damping "9" reaches the decimals row, and decimals "stop" ends the read before the
// rate-average row.
TEST(ItemMap, ConditionsAreTestedWhenTheirRowIsReached) {
    struct Case {
        const char* damping;
        const char* decimals;
        Lines items;
    } cases[] = {
        {"2", "3", {"v07,03", "v02,00", "v12,00", "v12,04", "v07,00"}},
        {"9", "3", {"v07,03", "v07,05", "v02,00", "v12,00", "v12,04", "v07,00"}},
        {"9", "stop", {"v07,03", "v07,05", "v02,00", "v12,00", "v12,04"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.damping) + "/" + c.decimals);
        Instrument ins(2);
        ins.link.sim.setItem("v07,03", c.damping);
        ins.link.sim.setItem("v07,05", c.decimals);
        runRows(table(), Dir::R, 3);
        Lines items;
        for (const auto& [item, value] : ins.sent())
            if (items.empty() || items.back() != item || item == "v12,00") items.push_back(item);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(uploadView().errors(), Lines{});
    }
}

TEST(ItemMap, RefusedAndFailedAnswersLeaveTheField) {
    Instrument ins(2);
    gSetup.Indicators.gIndicatorTimebase = 2;
    gSetup.gF1Key = "old";
    ins.link.sim.setItem("v02,00", "6");
    ins.link.sim.removeItem("v12,04");
    ins.link.sim.setItem("v07,00", "70000");
    // The conversion refuses "6" as a time base, so the field stays at 2, and the missing "v12,04"
    // leaves the F1 key as it was. Each failure adds its own error line, and "70000" is kept as
    // plain text.
    runRows(table(), Dir::R, 3);
    EXPECT_EQ(gSetup.Indicators.gIndicatorTimebase, 2);
    EXPECT_EQ(gSetup.gF1Key, "old");
    EXPECT_EQ(uploadView().errors(), (Lines{"Error reading Time base", "Error reading Current 4"}));
    EXPECT_EQ(gReadResult, 1);  // the last row's read

    // An inactive item is not an odd answer, even where the field holds one.
    uploadView().clearErrors();
    // 7 lies outside the range the conversion accepts, yet an inactive answer leaves the field
    // without an error line.
    gSetup.Indicators.gIndicatorTimebase = 7;
    ins.link.sim.setInactive("v02,00");
    runRows(table(), Dir::R, 3);
    EXPECT_EQ(gSetup.Indicators.gIndicatorTimebase, 7);
    EXPECT_EQ(uploadView().errors(), Lines{"Error reading Current 4"});
}

TEST(ItemMap, WholeFieldsSaturate) {
    struct Case {
        const char* text;
        int16_t whole;
    } cases[] = {{"70000", 32767}, {"-70000", -32768}, {"2.5", 2}, {"3.5", 4}, {"abc", 0}, {"", 0}, {"1E300", 32767}};
    for (const auto& c : cases) EXPECT_EQ(saturatedWhole(c.text), c.whole) << c.text;
}

TEST(ItemMap, WritersSendConstantsFieldsAndConversions) {
    Instrument ins(2);
    gSetup.Indicators.gIndicatorTimebase = 3;
    gSetup.gBatchOverrun = "-2.50";
    // In the write direction only the write rows run: the constant, the whole field as text, and
    // the overrun passed through absNumberText, which turns "-2.50" into "2.5". The status holds
    // the last write only.
    runRows(table(), Dir::W);
    EXPECT_EQ(ins.sent(), (std::vector<ItemValue>{{"v12,00", "1"}, {"v02,00", "3"}, {"v03,07", "2.5"}}));
    EXPECT_EQ(downloadView().status(), Lines{"Writing Overrun = 2.5"});
}

} // namespace
