#pragma once
// Texts of the instrument's 32-bit status word (errors, alarms, warnings).
#include <cstdint>
#include <string>

// The binary digits of a hexadecimal text, exactly `width` characters: padded
// with "0" on the left, or only the rightmost `width` kept. Surrounding blanks
// are ignored and lower-case digits accepted; any other character gives all
// zeros.
std::string fnHexToBinary(const std::string& hex, int16_t width);

// One text per set bit of the status word, each followed by CR LF, from bit 0
// upwards; "" when no bit is set.
std::string fnDecodeStatusBits(const std::string& status);
