#pragma once
// Shorthands the group tables (map_inputs, map_outputs, map_system) share:
// the direction names their rows are written with, the flag and template
// tests their conditions are built from, and the row modifiers that give a
// row a code, label or value built from the group index. Only the table files
// include this; the short names are not meant for the rest of the program.
#include <cstdint>
#include <string>

#include "platform/text.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "transfer/item_map.h"

namespace xfer {

inline constexpr Dir R = Dir::R;
inline constexpr Dir W = Dir::W;
inline constexpr Dir WD = Dir::WD;

inline bool flagSet(int16_t f) { return IsFlagSet(f) != 0; }
inline double value(const std::string& text) { return fnVal(text); }

inline bool notLE() { return gTemplateZR1LE == 0; }
inline bool lh4092() { return gTemplateLH4092 != 0; }

// The item code, log label or written value built from the group index.
inline Row withItem(Row r, std::string (*of)(int)) {
    r.itemOf = of;
    return r;
}
inline Row withLabel(Row r, std::string (*of)(int)) {
    r.labelOf = of;
    return r;
}
inline Row withValue(Row r, std::string (*of)(int)) {
    r.valueOf = of;
    return r;
}
// A read row whose working text starts empty instead of as the field.
inline Row startingEmpty(Row r) {
    r.startEmpty = true;
    return r;
}

} // namespace xfer
