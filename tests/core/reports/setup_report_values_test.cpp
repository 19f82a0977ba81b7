// The value forms of the system setup report.
#include <gtest/gtest.h>

#include "reports/setup_report_values.h"
#include "setup/choice_lists.h"

namespace {
using namespace rpt;

// Leading and trailing zeros and surrounding spaces drop out. "1e3" is read in exponent form,
// "12abc" keeps its leading 12, and empty or non-numeric text prints "0".
TEST(SetupReportValues, NumberIsTheShortestFormAndZeroForNonNumbers) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.50", "1.5"}, {"", "0"},         {"abc", "0"},    {"007", "7"},     {"-0.25", "-0.25"},
        {"1e3", "1000"}, {" 12 ", "12"},    {"12abc", "12"}, {"0.000", "0"},   {"6428", "6428"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(numberForm(in), out) << in;
}

// Only an index outside 0..3, or text that is not wholly a number ("1x", ""), gives nullopt; index
// 2 names an empty entry and yields "". Halves go to even: "0.5" picks 0, "1.5" and "2.5" both
// pick 2, and "3.5" becomes 4, which falls outside.
TEST(SetupReportValues, ChoiceChecksTheListBoundsAndRoundsHalvesToEven) {
    std::array<std::string, 4> list{"a", "b", "", "d"};
    struct Case {
        const char* stored;
        Value expected;
    } cases[] = {
        {"0", "a"},   {"1", "b"},        {"2", ""},          {"3", "d"},          {"4", std::nullopt},
        {"-1", std::nullopt}, {"0.5", "a"}, {"1.5", "", }, {"2.5", ""}, {"3.5", std::nullopt},
        {" 1", "b"},  {"", std::nullopt}, {"x", std::nullopt}, {"1x", std::nullopt}, {"99999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(choiceForm(list, c.stored), c.expected) << c.stored;
    EXPECT_EQ(upperChoiceForm(list, "3"), "D");
    EXPECT_EQ(upperChoiceForm(list, "7"), std::nullopt);
}

// An empty or negative stored value selects entry 0 here, but an index past the end still gives
// nullopt.
TEST(SetupReportValues, ZeroPrefixedChoiceTakesEmptyAndNegativeAsZero) {
    std::array<std::string, 3> list{"zero", "one", "two"};
    EXPECT_EQ(zeroChoiceForm(list, ""), "zero");
    EXPECT_EQ(zeroChoiceForm(list, "-1"), "zero");
    EXPECT_EQ(zeroChoiceForm(list, "2"), "two");
    EXPECT_EQ(zeroChoiceForm(list, "3"), std::nullopt);
}

TEST(SetupReportValues, UpperKeepsTheLength) {
    EXPECT_EQ(upperForm("Active/Positive"), "ACTIVE/POSITIVE");
    // 0xB0 and 0xDF are outside ASCII, and only the byte count is compared, so upper-casing must
    // neither add nor drop bytes.
    const std::string degree = "\xB0" "c \xDF";
    EXPECT_EQ(upperForm(degree).size(), degree.size());
    EXPECT_EQ(trimmedForm("  5551212 "), "5551212");
}

// The field is 13 wide with six decimals: "2.5" gets five leading spaces, "-0.0000005" rounds to
// -0.000001, and a value wider than 13 is printed whole.
TEST(SetupReportValues, PointsHaveSixDecimalsRightAlignedNeverCut) {
    EXPECT_EQ(pointForm("2.5"), "     2.500000");
    EXPECT_EQ(pointForm(""), "     0.000000");
    EXPECT_EQ(pointForm("-0.0000005"), "    -0.000001");
    EXPECT_EQ(pointForm("123456789"), "123456789.000000");
    EXPECT_EQ(pointNumber(1), "01");
    EXPECT_EQ(pointNumber(40), "40");
}

// The digits read as six places split in pairs: "93015" gives 09:30:15 and "5" gives 00:00:05.
TEST(SetupReportValues, StoredTimesShowAsHoursMinutesSeconds) {
    const std::pair<const char*, const char*> cases[] = {
        {"120000", "12:00:00"}, {"5", "00:00:05"}, {"00:00", "00:00:00"}, {"00.00", "00:00:00"},
        {"", "00:00:00"},       {"93015", "09:30:15"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(hhmmssForm(in), out) << in;
}

// A nullopt value prints "*ERR*" and the unit suffix is dropped; a join whose second part is
// missing also prints "*ERR*".
TEST(SetupReportValues, RowsShowErrInPlaceOfAValue) {
    EXPECT_EQ(row("Parity                    ", Value("NONE")), "Parity                    NONE");
    EXPECT_EQ(row("DC Output                 ", std::nullopt, " VDC"), "DC Output                 *ERR*");
    EXPECT_EQ(unitText(join(std::string("gal"), std::nullopt)), "*ERR*");
    EXPECT_EQ(unitText(join(std::string("gal"), std::string("/min"))), "gal/min");
}

} // namespace
