#pragma once
// Unit texts that depend on the setup's indicator labels and the feature flags.
#include <cstdint>
#include <string>

// The differential-pressure unit that goes with the setup's pressure unit
// (gUnitsPressure). An unknown unit number is reported to the person and
// gives "*ERR*".
std::string fnPressureUnitName();

// The unit label of a relay function / display item `code` (a position of
// gRelayFunctionNames), from the indicators part of the setup. Unknown codes
// give "*ERR*"; mode 4 (relay pulse output) appends "/P".
std::string fnItemUnitLabel(long code, long mode);
