#pragma once
// What the relay dialog offers and enables, as rules without a window: the
// functions a relay may take (by model family, relay, instrument kind, OEM
// variant and compensation inputs), the modes each function allows, and the
// captions, ranges, enabled field groups and defaults that follow a chosen
// function and mode. The dialog (frmSetup_Relay) applies them in its Load
// order and on every pick; tests read them directly.
//
// The rules read the program state they depend on (model, feature flags,
// variants, the setup's compensation inputs, flow equation, valve type and
// indicator labels).
#include <optional>
#include <string>
#include <vector>

// Rows of the function list (gRelayFunctionNames, 28 rows) relay
// `relayIndex` (0..3) offers, ascending: the rows its model, relay and flags
// give that the setup check keeps and that have a name.
std::vector<int> RelayFunctionRowsShown(int relayIndex);

// Rows of the mode list to hide and to show, and the list's enabled state
// when the rule sets it.
struct GridRowChange {
    std::vector<int> hide;
    std::vector<int> show;
    std::optional<bool> enabled;
};
// The modes each function offers are the setup check's (RelayModesOffered).
// When function `f` is picked (FillRelayModeForFunction): models 1, 3 and 5
// show modes 0 and 1 by function; models 2 and 4 show the pulse mode (4) for
// the totals 0..3 only.
GridRowChange FillRelayModeRows(int f);
// The preparation of the mode list (SelectRelayModeRow): models 2 and 4
// show all five modes; models 1, 3 and 5 hide 2..4, show 0 and 1 by function,
// and disable the list for a function that takes no mode.
GridRowChange SelectRelayModeRows(int f);

// The field groups switched together.
enum class RelayGroup { LimitSetpoint, Hysteresis, PulseWidth, Delay };

struct RelayFieldInput {
    int relayIndex = 0;       // 0..3
    int function = 0;         // FunctionIndex
    int mode = 0;             // ModeIndex
    std::string limitText;    // LimitSetpoint's text now
    std::string pulseWidthText;  // PulseWidth's text now
};

// What ConfigureRelayFields sets; an empty optional leaves that part alone.
struct RelayFieldConfig {
    std::string limitUnit;        // LimitSetPointUnit
    std::string hysteresisUnit;   // HysterisisUnit
    bool limitEnabled = false;
    bool hysteresisEnabled = false;
    bool pulseWidthEnabled = false;
    std::optional<bool> delayEnabled;  // models 2 and 4 leave the delay alone
    std::optional<bool> modeEnabled;   // "Malfunction" and "General Alarm" leave it alone
    std::optional<std::string> limitLabel;  // lblLimitSetpoint
    std::optional<std::string> limitTag, hysteresisTag, pulseWidthTag;
    std::optional<std::string> limitText, pulseWidthText;  // defaults put in
};

// The field rules for a function and mode, in their old order: the batcher
// relays' setpoint unit, the hysteresis unit, the groups by family and mode,
// then the family's Tags and, in the pulse mode of models 2 and 4, "Pulse
// Value" with its defaults (a setpoint of 0 or less becomes "1", a width
// of 0 or less "0.1", the lowest width the pulse mode's range allows).
RelayFieldConfig ConfigureRelayFields(const RelayFieldInput& in);

// The Tags the four numeric fields get at Load.
constexpr const char* kLimitSetpointLoadTag = "9.3+-[-999999][999999999]";
constexpr const char* kPulseWidthLoadTag = "3.1+[0][999.9]";
constexpr const char* kHysterisisLoadTag = "6.2+[0][999999]";
constexpr const char* kRelayNDelayLoadTag = "3.2+[0][999.9]";
