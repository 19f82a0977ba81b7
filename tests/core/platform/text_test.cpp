/*
 * Tests the byte-string text helpers: parsing numbers from text, rounding into 16- and 32-bit
 * integers with an overflow flag, pattern-driven number and text formatting, blank trimming and
 * control-byte filtering, 1-based substring and search helpers, replacement, and Windows-1252
 * conversion to QString and UTF-8. Most tests loop over a table of cases and stream the input into
 * the failure message. The locale test changes the process-wide LC_NUMERIC and puts it back before
 * returning.
 */
#include <gtest/gtest.h>

#include <QString>
#include <clocale>
#include <string>

#include "platform/text.h"

namespace {

struct ValCase {
    const char* text;
    double value;
};

// These cases show the parsing rules. Leading blanks and a sign are read, and blanks inside the
// digits are skipped ("1 2 3" gives 123). Reading stops at the first other byte ("12abc3" gives
// 12). E or D marks an exponent, and a bare exponent is ignored ("1E" gives 1). Hex with up to
// four digits is read as 16-bit signed (&HFFFF gives -1), while longer hex is read as 32-bit
// (&H10000 gives 65536). An unknown radix or no digits gives 0.
TEST(Text, ValReadsTheLeadingNumber) {
    const ValCase cases[] = {
        {"", 0},          {"abc", 0},        {"12", 12},         {"  12", 12},
        {"\t7", 7},       {"-5", -5},        {"+5", 5},          {" - 5", -5},
        {"0.75", 0.75},   {".5", 0.5},       {"-.5", -0.5},      {".", 0},
        {"27.111xyz", 27.111}, {"12abc3", 12}, {"1 2 3", 123},   {"1.2.3", 1.2},
        {"1e3", 1000},    {"1E+2", 100},     {"2.5D-1", 0.25},   {"1E", 1},
        {"1e-", 1},       {"--1", 0},        {"0012.50", 12.5},  {"&HFF", 255},
        {"&hff", 255},    {"&HFFFF", -1},    {"&H8000", -32768}, {"&H10000", 65536},
        {"&HFFFFFFFF", -1}, {"&O17", 15},    {"&H", 0},          {"&X1", 0},
        {"1e-400", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(fnVal(c.text), c.value) << '"' << c.text << '"';
}

TEST(Text, ValIgnoresTheDesktopLocale) {
    // Passing null only queries the locale. The returned text can be overwritten by later
    // setlocale calls, so it is copied into a std::string before the locale changes.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    // A comma-decimal locale, when the system has one; the point must still count.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE")) {
        EXPECT_DOUBLE_EQ(fnVal("0.75"), 0.75);
        EXPECT_EQ(fnFormat(0.75, "0.00"), "0.75");
    }
    // Restoring the saved locale keeps the change from reaching later tests in the same process.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Text, ValOfHugeNumberOverflowsInteger) {
    bool ov = false;
    // The parsed value does not fit an int, so fnCInt returns 0 and sets the flag.
    EXPECT_EQ(fnCInt(fnVal("1e400"), &ov), 0);
    EXPECT_TRUE(ov);
}

struct CIntCase {
    double value;
    int result;
    bool overflow;
};

TEST(Text, CIntRoundsHalvesToEven) {
    const CIntCase cases[] = {
        {0.5, 0, false},      {1.5, 2, false},        {2.5, 2, false},     {-0.5, 0, false},
        {-1.5, -2, false},    {-2.5, -2, false},      {2.4999, 2, false},  {2.5001, 3, false},
        {32767, 32767, false}, {32767.4, 32767, false}, {32767.5, 0, true}, {32768, 0, true},
        {-32768, -32768, false}, {-32768.5, -32768, false}, {-32768.6, 0, true}, {1e10, 0, true},
    };
    for (const auto& c : cases) {
        // The flag starts opposite to the expected value, which proves fnCInt writes it in both
        // directions.
        bool ov = !c.overflow;
        EXPECT_EQ(fnCInt(c.value, &ov), c.result) << c.value;
        EXPECT_EQ(ov, c.overflow) << c.value;
    }
    EXPECT_EQ(fnCInt(7.6), 8); // no overflow pointer given
}

TEST(Text, CLngRoundsHalvesToEvenInto32Bits) {
    bool ov = true;
    EXPECT_EQ(fnCLng(70000.5, &ov), 70000);
    EXPECT_FALSE(ov);
    // 2147483647.5 ties to the even 2147483648, which is past INT32_MAX, so the result is 0 with
    // overflow set.
    EXPECT_EQ(fnCLng(2147483647.5, &ov), 0);
    EXPECT_TRUE(ov);
    EXPECT_EQ(fnCLng(-2147483648.0, &ov), INT32_MIN);
    EXPECT_FALSE(ov);
}

struct FormatCase {
    double value;
    const char* pattern;
    const char* text;
};

// A 0 in the pattern pads to at least that many digits, but the integer part is never cut ("123"
// with "00"). Halves round up (2.5 gives "03"). 1.005 gives "1.01" even though the double lies
// just below 1.005. A value that rounds to zero loses its minus sign. A # slot drops a leading
// zero (".50"), a comma groups thousands, and "0.##" keeps the point with no decimals ("2.").
TEST(Text, FormatNumberPatterns) {
    const FormatCase cases[] = {
        {7, "00", "07"},          {123, "00", "123"},       {0, "00", "00"},
        {2.5, "00", "03"},        {1.4, "00", "01"},        {-3, "00", "-03"},
        {5, "0", "5"},            {5, "000", "005"},        {42, "0000", "0042"},
        {0.75, "0.0", "0.8"},     {1.005, "0.00", "1.01"},  {12.3456, "0.000", "12.346"},
        {3, "0.0000", "3.0000"},  {-0.0001, "0.00", "0.00"}, {0.05, "#0.0", "0.1"},
        {123.45, "#0.0", "123.5"}, {0.5, "#.00", ".50"},    {1234567, "#,##0", "1,234,567"},
        {999.6, "#,##0", "1,000"}, {12, "#,##0", "12"},      {-1234.5, "#,##0", "-1,235"},
        {9.999, "0.00", "10.00"}, {1.5, "0.##", "1.5"},     {2, "0.##", "2."},
    };
    for (const auto& c : cases) EXPECT_EQ(fnFormat(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

// An empty pattern removes binary noise (0.1 + 0.2 gives "0.3"). It switches to exponent form at
// 1e15 and below 0.0001, with a signed exponent of at least two digits. 123456789012 stays in
// plain digits.
TEST(Text, FormatEmptyPatternGivesGeneralForm) {
    const FormatCase cases[] = {
        {12.5, "", "12.5"}, {0, "", "0"},           {-3, "", "-3"},       {0.001, "", "0.001"},
        {0.1 + 0.2, "", "0.3"}, {1e15, "", "1E+15"}, {1.5e-6, "", "1.5E-06"}, {0.0001, "", "0.0001"}, {0.00001, "", "1E-05"}, {123456789012, "", "123456789012"},
    };
    for (const auto& c : cases) EXPECT_EQ(fnFormat(c.value, c.pattern), c.text) << c.value;
}

struct TextFormatCase {
    const char* text;
    const char* pattern;
    const char* result;
};

// Each @ is a character slot. Text is right-aligned by default, and a leading ! left-aligns it.
// Text longer than the pattern is kept whole. & slots add no padding.
TEST(Text, FormatTextPatterns) {
    const TextFormatCase cases[] = {
        {"abc", "!@@@@@@@@@@@@@@@@@@@@", "abc                 "},
        {"", "!@@@@@@@@@@@@@@@@@@@@", "                    "},
        {"abc", "@@@@@", "  abc"},
        {"abcdef", "@@@", "abcdef"},
        {"abcdef", "!@@@", "abcdef"},
        {"ab", "&&&&", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(fnFormatText(c.text, c.pattern), c.result) << c.text << " " << c.pattern;
    // With an @ pattern, the number is formatted as text, so 7 is right-aligned in three slots.
    EXPECT_EQ(fnFormat(7, "@@@"), "  7");
}

struct TextCase {
    std::string in;
    std::string out;
};

// Only spaces are removed; tabs at the ends are kept.
TEST(Text, TrimsTouchBlanksOnly) {
    EXPECT_EQ(fnTrim("  a b  "), "a b");
    EXPECT_EQ(fnTrim("\ta\t"), "\ta\t");
    EXPECT_EQ(fnTrim("   "), "");
    EXPECT_EQ(fnLTrim("  a  "), "a  ");
    EXPECT_EQ(fnRTrim("  a  "), "  a");
}

// Every byte outside 32 to 126 is dropped, including NUL, tab, CR, LF, 127 and bytes above 127.
TEST(Text, PrintableOnlyKeeps32To126) {
    const TextCase cases[] = {
        {"abc", "abc"},
        {std::string("a\0b", 3), "ab"},
        {"25\xB0" "C", "25C"},
        {"x\ty\r\n~\x7F", "xy~"},
        {std::string("v\0   ", 5), "v   "},
    };
    for (const auto& c : cases) EXPECT_EQ(fnPrintableOnly(c.in), c.out);
}

// The result is the code of the first byte below 32 or equal to 127, and -1 if there is none.
// Bytes from 128 up never count, and an embedded NUL gives 0.
TEST(Text, FirstControlCharIsBelow32Or127) {
    const struct {
        std::string in;
        int code;
    } cases[] = {
        {"", -1},
        {" ~", -1},
        {"D\xC9" "BIT \x80\x81\xA0\xFF", -1},
        {"a\tb\x01", 9},
        {std::string("x\0y", 3), 0},
        {"ab\x7F", 127},
        {"\x1F\x7F", 31},
    };
    for (const auto& c : cases) EXPECT_EQ(firstControlChar(c.in), c.code) << c.in;
}

// With 1 as the second argument, text before the first quote is kept and the quote is dropped.
// Reading ends at the second quote, and NUL and other non-printable bytes are removed.
TEST(Text, QuotedTextDropsFirstQuoteAndEndsAtSecond) {
    const TextCase cases[] = {
        {"AB\"CD\"EF", "ABCD"},
        {"\"line\"", "line"},
        {"plain", "plain"},
        {"A\"B", "AB"},
        {std::string("hdr\0  ", 6), "hdr  "},
        {"\"\xB0x\"", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(fnQuotedText(c.in, 1), c.out) << c.in;
    EXPECT_EQ(fnQuotedText("abc", 0), "");
}

// Case mapping touches only ASCII letters, so bytes above 127 stay as they are. Left and Right
// clamp counts that exceed the length. Mid and InStr use 1-based positions, InStr returns 0 when
// nothing is found, and a start of 4 skips the first "c".
TEST(Text, SmallTextHelpers) {
    EXPECT_EQ(fnStripColons("12:30:45"), "123045");
    EXPECT_EQ(fnStripNulls(std::string("a\0b\0", 4)), "ab");
    EXPECT_EQ(fnUCase("ab\xE9z"), "AB\xE9Z");
    EXPECT_EQ(fnLCase("AB\xC9Z"), "ab\xC9z");
    EXPECT_EQ(fnLeft("abc", 5), "abc");
    EXPECT_EQ(fnLeft("abc", 0), "");
    EXPECT_EQ(fnRight("abc", 2), "bc");
    EXPECT_EQ(fnRight("abc", 9), "abc");
    EXPECT_EQ(fnMid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(fnMid("abcdef", 5), "ef");
    EXPECT_EQ(fnMid("abc", 9), "");
    EXPECT_EQ(fnInStr("abcabc", "c"), 3);
    EXPECT_EQ(fnInStr("abcabc", "c", 4), 6);
    EXPECT_EQ(fnInStr("abc", "x"), 0);
    EXPECT_EQ(fnStr(-5), "-5");
    EXPECT_EQ(fnStr(12), "12");
}

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* repl;
    bool all;
    const char* result;
};

// Scanning resumes after each inserted text, so a replacement that contains the search string does
// not loop ("aaa" gives "aaaaaa"). An empty search string leaves the text unchanged, and all=false
// replaces only the first match.
TEST(Text, ReplaceTextResumesAfterTheInsertedText) {
    const ReplaceCase cases[] = {
        {"aaa", "a", "aa", true, "aaaaaa"},
        {"a<<M>>b<<M>>", "<<M>>", "x<<M>>", true, "ax<<M>>bx<<M>>"},
        {"abcabc", "b", "", true, "acac"},
        {"abcabc", "b", "", false, "acabc"},
        {"abc", "", "x", true, "abc"},
        {"abc", "z", "x", true, "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(fnReplaceText(c.text, c.find, c.repl, c.all), c.result) << c.text;
    EXPECT_EQ(fnReplaceText("xyx", "x", "z"), "zyz");
}

// Byte 0x80 maps to U+20AC and back, and 0xB0 maps to U+00B0. Every byte from 1 to 255 must
// round-trip through both QString and UTF-8.
TEST(Text, Cp1252RoundTrip) {
    EXPECT_EQ(toQ("\xB0"), QString(QChar(0x00B0)));
    EXPECT_EQ(toQ("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(fromQ(QString(QChar(0x20AC))), "\x80");
    EXPECT_EQ(cp1252ToUtf8("25\xB0" "C"), "25\xC2\xB0" "C");
    EXPECT_EQ(utf8ToCp1252("\xE2\x82\xAC"), "\x80");
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    EXPECT_EQ(fromQ(toQ(all)), all);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
    EXPECT_EQ(fromQ(QString(QChar(0x4E2D))), "?"); // no Windows-1252 byte for it
}

} // namespace
