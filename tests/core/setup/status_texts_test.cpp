/*
 * Tests fnHexToBinary, which writes a hex string as a fixed-width bit string, and
 * fnDecodeStatusBits, which lists a message for each set bit of a 32-bit status word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/status_texts.h"

TEST(StatusTexts, HexToBinary) {
    struct Case {
        std::string hex;
        int16_t width;
        std::string bits;
    };
    // Outer blanks are ignored and case doesn't matter. With too many digits the low bits are
    // kept: 0x123 in 8 bits is 0x23, 00100011. Bad digits, a sign or an inner blank give all
    // zeros.
    const std::vector<Case> cases{
        {"1", 8, "00000001"},
        {"A5", 8, "10100101"},
        {"a5", 8, "10100101"},
        {"  F0 ", 8, "11110000"},
        {"123", 8, "00100011"},  // only the rightmost digits fit
        {"", 4, "0000"},
        {"1G", 8, "00000000"},
        {"-1", 8, "00000000"},
        {"1 2", 8, "00000000"},
        {"F", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fnHexToBinary(c.hex, c.width), c.bits) << "'" << c.hex << "'";
}

TEST(StatusTexts, DecodeListsSetBitsFromBitZero) {
    EXPECT_EQ(fnDecodeStatusBits("1"), "Error - Pulse Out Overflow\r\n");
    // Bit 0 is listed before bit 31, each message ending in CRLF.
    EXPECT_EQ(fnDecodeStatusBits("80000001"),
              "Error - Pulse Out Overflow\r\nWarning - Totalizer Rollover\r\n");
    EXPECT_EQ(fnDecodeStatusBits(""), "");
    EXPECT_EQ(fnDecodeStatusBits("00000a00"),
              "Alarm - Aux 2 Input Too Low\r\nError - Off Flowmeter Table\r\n");
    EXPECT_EQ(fnDecodeStatusBits("zz"), "");
    // Nine digits: the leading 1 falls outside the 32 bits.
    EXPECT_EQ(fnDecodeStatusBits("100000000"), "");
    EXPECT_EQ(fnDecodeStatusBits("123456789"), fnDecodeStatusBits("23456789"));
    const std::string all = fnDecodeStatusBits("FFFFFFFF");
    size_t lines = 0;
    // Counting CRLFs shows each of the 32 bits has a message.
    for (size_t p = all.find("\r\n"); p != std::string::npos; p = all.find("\r\n", p + 2)) ++lines;
    EXPECT_EQ(lines, 32u);
    EXPECT_NE(all.find("Error - Error 17\r\nError - Cal Checksum\r\n"), std::string::npos);
}
