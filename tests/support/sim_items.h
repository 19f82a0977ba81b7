#pragma once
// The instrument simulator's item fixture: what each model answers out of the box.
#include <array>
#include <vector>

namespace sim {

struct ItemRow {
    const char* code;
    std::array<const char*, 5> byModel;  // models 1..5; nullptr: no such item
};
const std::vector<ItemRow>& modelItems();

struct MessageRow {
    const char* code;     // "M0001"
    const char* english;  // shown while "v07,06" is "0"
    const char* other;    // shown while "v07,06" is "7"
};
const std::vector<MessageRow>& modelMessages();

} // namespace sim
