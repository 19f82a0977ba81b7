#pragma once
// The 52 feature flags: which features the model and the current selections of
// the setup bring with them. Each holds 1 or 0. Indices 0..36 are derived from
// the setup; 37..51 hold the family, instrument kind and user options.
#include <array>
#include <cstdint>

enum FeatureFlag : int16_t {
    FLAG_ANALOG_INPUT = 0,
    FLAG_COMP2_UNASSIGNED = 1,
    FLAG_COMP1_SPECIAL = 2,
    FLAG_EQN_SPARE = 3,
    FLAG_CORR_VOLUME = 4,
    FLAG_LIQUID_DELTA_HEAT = 5,
    FLAG_PULSE_INPUT = 6,
    FLAG_DENSITY_INPUT = 7,
    FLAG_STACKED_INPUT = 8,
    FLAG_GAS = 9,
    FLAG_FLUID_A = 10,
    FLAG_HEAT = 11,
    FLAG_NET_HEAT = 12,
    FLAG_LIQUID = 13,
    FLAG_LINEAR_METER = 14,
    FLAG_LIN_TABLE = 15,
    FLAG_MASS = 17,
    FLAG_COMP2_PRESSURE = 18,
    FLAG_FLUID_B = 21,
    FLAG_UVC_METER = 22,
    FLAG_SQRLAW_METER = 23,
    FLAG_SQRT_EXTRACTED = 24,
    FLAG_STEAM = 25,
    FLAG_FLUID_C = 26,
    FLAG_COMP1_TEMPERATURE = 27,
    FLAG_FLUID_D = 28,
    FLAG_RS232_MODEM = 29,
    FLAG_PRINT_NONE = 30,
    FLAG_PRINT_INTERVAL = 31,
    FLAG_PRINT_TIME_OF_DAY = 32,
    FLAG_RS232_PRINTER = 33,
    FLAG_RS232_COMPUTER = 34,
    FLAG_STEAM_DELTA_HEAT = 35,
    FLAG_COMP2_TEMPERATURE2 = 36,
    FLAG_COMP2_ABS_PRESSURE = 37,
    FLAG_FAMILY_RQV = 38,
    FLAG_FAMILY_ZR2 = 39,
    FLAG_FAMILY_ZR1 = 40,
    FLAG_QUAD_PULSE = 41,
    FLAG_BATCHER = 42,
    FLAG_RATE_TOTALIZER = 43,
    FLAG_FOUR_RELAYS = 44,
    FLAG_THREE_RELAYS = 45,
    FLAG_OPTION_46 = 46,
    FLAG_PEAK_DEMAND = 47,
    FLAG_STACKING = 48,
    FLAG_NX19 = 49,
    FLAG_NETWORK_CARD = 50,
};

constexpr int kFlagCount = 52;
extern std::array<int16_t, kFlagCount>& gFeatureFlags;

// Accessors. An index outside 0..51 reads as clear and writes nothing.
void SetFlag(int16_t index);
void ClearFlag(int16_t index);
void SetFlagTo(int16_t index, int16_t value);
int16_t IsFlagSet(int16_t index);    // -1 or 0
int16_t IsFlagClear(int16_t index);  // -1 or 0
int16_t FlagValue(int16_t index);    // 1 or 0
void ClearAllFlags();                // 0..36 cleared, 37..51 kept
int16_t IsFlag15Set();

// IsFlagSet as a bool, for the C++ code that tests flags in conditions.
inline bool IsFlagOn(int index) { return IsFlagSet(static_cast<int16_t>(index)) != 0; }
