#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/field_input.h"

namespace {
// Types the keys one after another into a box holding `text` with the caret
// at `caret` and returns the text.
FieldState typed(const std::string& tag, const std::string& text, int caret, const std::string& keys) {
    FieldState box{text, caret, tag};
    for (char k : keys) numericBoxType(box, k);
    return box;
}
} // namespace

TEST(FieldInput, FormatTag) {
    const FieldFormat a = parseFieldFormat("4.3+-[-9999.99][9999.99]");
    EXPECT_EQ(a.intDigits, 4);
    EXPECT_EQ(a.decimals, 3);
    EXPECT_EQ(a.minText, "-9999.99");
    EXPECT_EQ(a.maxText, "9999.99");
    const FieldFormat e = parseFieldFormat("");
    EXPECT_EQ(e.intDigits, 6);
    EXPECT_EQ(e.decimals, 2);
    EXPECT_TRUE(e.minusAllowed && e.plusAllowed);
    const FieldFormat p = parseFieldFormat("2+");
    EXPECT_EQ(p.intDigits, 2);
    EXPECT_EQ(p.decimals, 0);
    EXPECT_TRUE(p.plusAllowed);
    EXPECT_FALSE(p.minusAllowed);
    // The "-" of a bound counts for the signs.
    const FieldFormat b = parseFieldFormat("4.4+[-9999.9][9999.9]");
    EXPECT_TRUE(b.minusAllowed && b.plusAllowed);
    const FieldFormat m = parseFieldFormat("4.4+-[-9999.9[9999.9]");
    EXPECT_EQ(m.minText, "-9999.9[9999.9");
    EXPECT_EQ(m.maxText, "");
}

TEST(FieldInput, NumericKeyFilter) {
    struct Case {
        const char* tag;
        const char* text;
        int caret;
        const char* keys;
        const char* result;
        int resultCaret;
    };
    const char* T = "4.2+-[-9999.99][9999.99]";
    const std::vector<Case> cases{
        {"6.0+[0][999999]", "12", 2, ".-a", "12", 2},
        {"6.0+[0][999999]", "", 0, "1234567", "123456", 6},
        {T, "12.34", 1, ".", "1.23", 2},           // the point moves left, decimals cut
        {T, "12.34", 5, ".", "1234.", 5},          // the point moves to the end
        {T, "123.45", 6, ".", "123.45", 6},        // would give five integer digits
        {T, "12.34", 2, ".", "12.34", 2},          // next to the point
        {T, "12.34", 3, ".", "12.34", 3},
        {T, "12", 1, "-", "-12", 2},
        {T, "-12", 2, "-", "12", 1},
        {T, "-12", 0, "-", "12", 0},
        {T, "-12", 0, "5.", "-12", 0},             // nothing goes in front of the sign
        {T, "-12", 3, "+", "12", 2},
        {T, "12", 2, "+", "12", 2},
        {"2+", "5", 1, "-", "5", 1},
        {T, "12.34", 5, "5", "12.34", 5},          // decimals full
        {T, "1234.5", 2, "7", "1234.5", 2},        // integer digits full
        {T, "123.5", 0, "7", "7123.5", 1},
        {T, "-123", 4, "4", "-1234", 5},           // the sign does not count
        {T, "1234", 4, ".56", "1234.56", 7},
        {T, "12345", 0, "", "12345", 0},
        {T, "1234", 1, ".", "1234", 1},            // a first point may not leave 3 decimals
        {T, "1234", 2, ".", "12.34", 3},
        {"", "123456", 6, "7.8", "123456.8", 8},
        {T, "12", 9, "3", "123", 3},               // a caret past the end counts as the end
    };
    for (const auto& c : cases) {
        const FieldState box = typed(c.tag, c.text, c.caret, c.keys);
        EXPECT_EQ(box.text, c.result) << c.tag << " '" << c.text << "' @" << c.caret << " + " << c.keys;
        EXPECT_EQ(box.caret, c.resultCaret) << c.tag << " '" << c.text << "' @" << c.caret << " + " << c.keys;
    }
    FieldState box{"12", 1, T};
    EXPECT_EQ(fnValidateNumericKey(box, kKeyBack), kKeyBack);
    EXPECT_EQ(fnValidateNumericKey(box, 'x'), 0);
    EXPECT_EQ(fnValidateNumericKey(box, 300), 0);
}

TEST(FieldInput, TypingOverASelectionReplacesIt) {
    FieldState box{"999999", 0, "6.0+[0][999999]"};
    // The count is made on the whole text, so a full box refuses even a
    // replacing digit; a sign key is handled on the whole text as well.
    EXPECT_FALSE(numericBoxType(box, '5', 6));
    box = {"123", 1, "6.0+[0][999999]"};
    EXPECT_TRUE(numericBoxType(box, '9', 2));
    EXPECT_EQ(box.text, "19");
    EXPECT_EQ(box.caret, 2);
}

TEST(FieldInput, RangeCheck) {
    struct Case {
        const char* tag;
        const char* text;
        int16_t clamp;
        const char* result;
        uint32_t color;
    };
    const std::vector<Case> cases{
        {"6.4+[.0001][999999]", "", 0, ".0001", kFieldWhite},
        {"6.4+[.0001][999999]", "", 1, ".0001", kFieldWhite},
        {"6.4+[.0001][999999]", "1000000", 1, "999999", kFieldYellow},
        {"6.4+[.0001][999999]", "0", 1, ".0001", kFieldYellow},   // the bound as written
        {"6.4+[.0001][999999]", "1000000", 0, "1000000", kFieldWhite},
        {"6.4+[.0001][999999]", "999999", 1, "999999", kFieldWhite},
        {"4.4+-[-9999.9[9999.9]", "5", 1, "0", kFieldYellow},     // no maximum: 0
        {"4.4+-[-9999.9[9999.9]", "-10000", 1, "-9999.9", kFieldYellow},
        {"4.4+-[-9999.9[9999.9]", "-3", 1, "-3", kFieldWhite},
        // Compared in double precision: single precision would call these equal.
        {"9.3+[0][999999999]", "999999999.001", 1, "999999999", kFieldYellow},
        {"9.3+[0][999999999]", "999999999", 1, "999999999", kFieldWhite},
        // Not a number: first its leading number, then clamped.
        {"4.2+-[-99.99][99.99]", "-", 1, "0", kFieldWhite},
        {"4.2+-[-99.99][99.99]", "1.", 1, "1.", kFieldWhite},
        {"4.2+-[-99.99][99.99]", "12.5x", 1, "12.5", kFieldWhite},
        {"4.2+-[-99.99][99.99]", "150x", 1, "99.99", kFieldYellow},
        {"4.2+-[1][99.99]", ".", 1, "1", kFieldYellow},
        {"2+", "", 1, "0", kFieldWhite},
    };
    for (const auto& c : cases) {
        FieldState box{c.text, 0, c.tag};
        box.backColor = kFieldYellow;  // every run starts by going white
        EXPECT_EQ(fnCheckRange(box, c.clamp), "");
        EXPECT_EQ(box.text, c.result) << c.tag << " '" << c.text << "' clamp " << c.clamp;
        EXPECT_EQ(box.backColor, c.color) << c.tag << " '" << c.text << "' clamp " << c.clamp;
    }
    FieldState box{"", 0, "6.4+[.0001][999999]"};
    fnCheckRange(box, 0);
    EXPECT_EQ(box.toolTip, "Range: Minimum = .0001 Maxinum= 999999");
}

TEST(FieldInput, TimeBoxKeys) {
    struct Key {
        int16_t code;
        int16_t ascii;
    };
    const Key L{kKeyLeft, 0}, R{kKeyRight, 0}, U{kKeyUp, 0}, D{kKeyDown, 0}, Del{kKeyDelete, 0},
        BS{kKeyBack, kKeyBack}, Home{kKeyHome, 0};
    auto digit = [](char c) { return Key{c, c}; };
    struct Case {
        const char* tag;
        const char* text;
        int caret;
        std::vector<Key> keys;
        const char* result;
        int resultCaret;
    };
    const std::vector<Case> cases{
        {"", "12:34", 0, {digit('0'), digit('9')}, "09:34", 3},   // overtype, stepping over ":"
        {"", "12:34", 4, {digit('7')}, "12:37", 5},
        {"", "12:34", 5, {digit('7')}, "12:34", 5},                // nothing past the end
        {"", "12:34", 0, {digit('x')}, "12:34", 0},
        {"", "25:30", 0, {R}, "23:30", 1},                         // hours limited after a key
        {"1", "13:30", 0, {R}, "12:30", 1},
        {"1", "09:30", 0, {digit('1'), digit('5')}, "12:30", 3},
        {"", "12:34", 3, {digit('9'), digit('9')}, "12:59", 5},
        {"", "12:34:56", 6, {digit('9')}, "12:34:59", 7},
        {"", "12:84:10", 0, {R}, "12:59:10", 1},
        {"", "09:59", 1, {U}, "00:59", 1},
        {"", "09:59", 0, {D}, "23:59", 1},                         // 99 hours, limited to 23
        {"", "00:59", 4, {D}, "00:58", 4},
        {"", "12:34", 5, {D}, "12:34", 4},                         // Down at the end acts as Left
        {"", "12:34", 5, {R}, "12:34", 4},                         // so does Right
        {"", "12:34", 3, {L}, "12:34", 1},                         // Left steps over ":"
        {"", "12:34", 1, {R}, "12:34", 3},                         // Right too
        {"", "12:34", 0, {R}, "12:34", 1},
        {"", "12:34", 3, {BS}, "12:34", 1},                        // Backspace only moves
        {"", "12:34", 5, {BS, BS}, "12:34", 3},
        {"", "12:34", 0, {BS}, "12:34", 0},
        {"", "12:34", 2, {Del}, "12:34", 2},
        {"", "12:34", 5, {Home}, "12:34", 5},                      // every other key: not past the end
        {"", "12:34", 3, {Home}, "12:34", 0},
        {"", "1234", 1, {L}, "12:4", 1},                           // a lost colon comes back
    };
    for (const auto& c : cases) {
        FieldState box{c.text, c.caret, c.tag};
        for (const Key& k : c.keys) timeBoxKeystroke(box, k.code, k.ascii);
        EXPECT_EQ(box.text, c.result) << "'" << c.text << "' @" << c.caret;
        EXPECT_EQ(box.caret, c.resultCaret) << "'" << c.text << "' @" << c.caret;
    }
}
