/*
 * Turns the instrument's status word, given as hexadecimal text, into readable lines.
 * fnHexToBinary expands the text into a fixed-width string of binary digits. fnDecodeStatusBits
 * asks it for exactly 32 digits and walks them from the rightmost (bit 0) leftwards, appending the
 * table text of each set bit.
 */
#include "setup/status_texts.h"

#include <array>

namespace {
// Entry k is the text of bit k, counted from the least significant end of the word.
const std::array<const char*, 32> kStatusBitTexts{
    "Error - Pulse Out Overflow",    "Alarm - Flow Rate Alarm Low",    "Alarm - Flow Rate Alarm High",
    "Alarm - Temp Alarm Low",        "Alarm - Temp Alarm High",        "Alarm - Density Alarm Low",
    "Alarm - Density Alarm High",    "Alarm - Pressure Alarm Low",     "Alarm - Pressure Alarm High",
    "Alarm - Aux 2 Input Too Low",   "Alarm - Aux 2 Input Too High",   "Error - Off Flowmeter Table",
    "Error - Meter out-of range",     "Alarm - Batch Overrun Alarm",    "Error - Software Error reset",
    "Error - Extended PFI Lockup",   "Error - Batch Abort, No Flow",   "Error - Error 17",
    "Error - Cal Checksum",          "Error - Modem Not Present",      "Error - Setup Checksum error",
    "Error - Rate Overflow error",   "Error - A to D Not Converting",  "Error - Aux 1 Input Too Low",
    "Error - Aux 1 Input Too High",  "Error - Flow Input Too Low",     "Error - Flow Input Too High",
    "Error - Signal Integrity error", "Error - RTD/Therm Failure",     "Warning - Battery Low",
    "Error - Time Clock Error",      "Warning - Totalizer Rollover",
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
} // namespace

std::string fnHexToBinary(const std::string& hex, int16_t width) {
    if (width <= 0) return std::string();
    // The result for any character that is not a hex digit once blanks are trimmed.
    const std::string zeros(static_cast<size_t>(width), '0');
    size_t begin = 0, end = hex.size();
    while (begin < end && isBlank(hex[begin])) ++begin;
    while (end > begin && isBlank(hex[end - 1])) --end;

    std::string bits;
    bits.reserve((end - begin) * 4);
    for (size_t i = begin; i < end; ++i) {
        const int d = hexDigit(hex[i]);
        // One bad character discards the whole text, so "1G" gives all zeros rather than the bits
        // of "1".
        if (d < 0) return zeros;
        for (int b = 3; b >= 0; --b) bits += ((d >> b) & 1) ? '1' : '0';
    }
    const size_t w = static_cast<size_t>(width);
    // Example: " 1F " trims to "1F", giving "00011111"; width 6 keeps the rightmost "011111", and
    // width 12 pads to "000000011111".
    if (bits.size() >= w) return bits.substr(bits.size() - w);
    return std::string(w - bits.size(), '0') + bits;
}

std::string fnDecodeStatusBits(const std::string& status) {
    // Width 32 guarantees exactly 32 digits, so bits[31 - k] is always in range and is bit k.
    // Example: "5" ends in "0101", so bits 0 and 2 are set and two lines result. With more than
    // eight hex digits, the high digits are dropped.
    const std::string bits = fnHexToBinary(status, 32);
    std::string out;
    for (size_t k = 0; k < 32; ++k)
        if (bits[31 - k] == '1') {
            out += kStatusBitTexts[k];
            out += "\r\n";
        }
    return out;
}
