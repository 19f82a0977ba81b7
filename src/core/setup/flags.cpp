/*
 * Stores all 52 feature flags in one zeroed array behind range-checked accessors. An index outside
 * 0..51 reads as clear and writes nothing, the setters store only 0 or 1, and a state reset zeroes
 * every flag.
 */
#include "setup/flags.h"

#include "platform/reset.h"

namespace {
struct FlagState {  // this module's globals, at their start values
    std::array<int16_t, kFlagCount> featureFlags{};
};
FlagState state;
} // namespace
std::array<int16_t, kFlagCount>& gFeatureFlags = state.featureFlags;

namespace {
const bool registered = plat::registerStateReset([] { state = {}; });

bool inRange(int16_t i) { return i >= 0 && i < kFlagCount; }
} // namespace

void SetFlag(int16_t index) {
    if (inRange(index)) gFeatureFlags[index] = 1;
}
void ClearFlag(int16_t index) {
    if (inRange(index)) gFeatureFlags[index] = 0;
}
void SetFlagTo(int16_t index, int16_t value) {
    if (inRange(index)) gFeatureFlags[index] = value != 0 ? 1 : 0;
}
// Returns -1 for set, a true with all bits set; IsFlagClear and FlagValue rely on this range
// check.
int16_t IsFlagSet(int16_t index) { return inRange(index) && gFeatureFlags[index] != 0 ? -1 : 0; }
int16_t IsFlagClear(int16_t index) { return IsFlagSet(index) ? 0 : -1; }
int16_t FlagValue(int16_t index) { return IsFlagSet(index) ? 1 : 0; }
void ClearAllFlags() {
    for (int i = 0; i <= 36; ++i) gFeatureFlags[i] = 0;
}
int16_t IsFlag15Set() { return IsFlagSet(FLAG_LIN_TABLE); }
