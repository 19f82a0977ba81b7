/*
 * Folds Windows-1252 text to upper case through a 256-entry byte table built once on first use,
 * and lists the messages whose English, other-language or comment text contains a search string.
 * findMessages does not fold its search string, so callers pass it through upperCp1252 first; the
 * message texts are folded by the same table, so both sides compare alike.
 */
#include "translation/message_search.h"

#include <algorithm>

#include "translation/message_table.h"

namespace {

// The upper-case byte of each Windows-1252 byte.
struct UpperTable {
    unsigned char map[256];
    UpperTable() {
        for (int c = 0; c < 256; ++c) map[c] = static_cast<unsigned char>(c);
        for (int c = 'a'; c <= 'z'; ++c) map[c] = static_cast<unsigned char>(c - 32);
        for (int c = 0xE0; c <= 0xFE; ++c)
            if (c != 0xF7) map[c] = static_cast<unsigned char>(c - 32);  // not the division sign
        map[0x9A] = 0x8A;  // š
        map[0x9C] = 0x8C;  // œ
        map[0x9E] = 0x8E;  // ž
        map[0xFF] = 0x9F;  // ÿ
    }
};

const UpperTable& upperTable() {
    static const UpperTable t;
    return t;
}

// Folds text into the caller's scratch buffer, so one allocation serves every field findMessages
// scans; an empty upperText matches any text.
bool containsUpper(const std::string& text, const std::string& upperText, std::string& scratch) {
    const auto& t = upperTable();
    scratch.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) scratch[i] = static_cast<char>(t.map[static_cast<unsigned char>(text[i])]);
    return scratch.find(upperText) != std::string::npos;
}

} // namespace

std::string upperCp1252(const std::string& text) {
    const auto& t = upperTable();
    std::string out(text);
    for (char& c : out) c = static_cast<char>(t.map[static_cast<unsigned char>(c)]);
    return out;
}

std::vector<int16_t> findMessages(const std::string& upperText, bool english, bool other, bool comment) {
    std::vector<int16_t> found;
    // Never scans past kMaxMessages, even when gMsgCount is larger; a count of zero or less gives
    // an empty result.
    const int last = std::min<int>(gMsgCount, kMaxMessages);
    std::string scratch;
    // Message numbers start at 1, so the result lists them in ascending order.
    for (int n = 1; n <= last; ++n) {
        const MessageRecord& m = gMessages[static_cast<size_t>(n)];
        if ((english && containsUpper(m.English, upperText, scratch)) ||
            (other && containsUpper(m.Other, upperText, scratch)) ||
            (comment && containsUpper(m.Comment, upperText, scratch)))
            found.push_back(static_cast<int16_t>(n));
    }
    return found;
}
