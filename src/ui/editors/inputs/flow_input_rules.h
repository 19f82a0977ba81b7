#pragma once
// The layout rules of the flow input editor, apart from its window.
//
// What the dialog shows depends on the model, its family and variant, the
// flowmeter type, the input signal, the square-law meter type and the pulse
// input type. The rules work on a FlowInputState (the three list rows, which
// list rows are offered, the pulse type, the feature flags) and return a
// FlowLayout: which rows to show, hide, enable or disable and which unit
// captions to write. The window copies its state in, runs a rule, copies the
// state (flags included) back out and applies the layout by control name.
//
// A row is a group of controls (label, box, spin, units). Each change says
// whether it sets visibility and enabling together (Shown), or one of them.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "setup/flags.h"
#include "setup/setup_record.h"

constexpr int kFlowmeterRowCount = 21;  // rows 10..19 have no type and are never offered
constexpr int kSignalRowCount = 11;
constexpr int kSquareLawRowCount = 8;
constexpr int kSquareLawTarget = 6;
constexpr int kFlowmeterStrouhal = 20;

struct FlowInputState {
    int model = 1;
    bool templateZR1LE = false;
    std::array<int16_t, kFlagCount> flags{};
    // Which rows of the flowmeter type and input signal lists are offered.
    std::array<bool, kFlowmeterRowCount> flowmeterShown{};
    std::array<bool, kSignalRowCount> signalShown{};
    int16_t flowmeterRow = 0;
    int16_t signalRow = 0;
    int16_t squareLawRow = 0;
    // The pulse input type list's current index (-1: the list is empty, as
    // outside family ZR1).
    int pulseListIndex = -1;
    // Whether the square-law type list is enabled (the rules read the state
    // the previous layout left, and set it again at their end).
    bool squareLawEnabled = true;
    // Set when a rule ran the input signal's click handler (an edit).
    bool valuesChanged = false;
    // How often that handler ran during the last layout (at most once).
    int signalClickRuns = 0;

    bool flag(int16_t index) const { return index >= 0 && index < kFlagCount && flags[index] != 0; }
};

// The rows the rules switch. Each names a group of controls (rowControls).
enum class FlowRow {
    Zr1Rows,           // excitation, sample window, pulse type, termination, alarms, filter
    Zr1HiddenRows,     // expansion coefficient, meter factor, DP factor entry on family ZR1
    KFactor,
    KFactorB,
    SwitchRows,
    HighRangeRows,
    CalibDensity,
    DPFactorEntry,
    CalibTemp,
    Beta,
    MeterExpCoeff,
    MeterFactor,
    LowPassFilter,
    Linearization,
    LinearizationB,
    SelfDiagnostic,
    SquareLawList,
    PulseControls,     // family ZR1: pulse type, termination, sample window
    DiagRows,
    AnalogPanel,
    DigitalPanel,
};

enum class Sets { Shown, VisibleOnly, EnabledOnly };

struct RowChange {
    FlowRow row;
    Sets sets;
    bool on;
    bool operator==(const RowChange&) const = default;
};

struct FlowLayout {
    std::vector<RowChange> rows;
    // Control name -> caption.
    std::vector<std::pair<std::string, std::string>> captions;

    // The change the layout makes to a row (the last one), or nullptr.
    const RowChange* find(FlowRow row) const;
    // The caption written to a control, or nullptr when it is left alone.
    const std::string* caption(const std::string& control) const;
};

// The object names of a row's controls.
const std::vector<std::string>& rowControls(FlowRow row);

// The state right after the lists are filled: every row offered but signal
// rows 9, 10 (stacked) and flowmeter rows 10..19.
FlowInputState initialFlowInputState(int model, bool templateZR1LE, const std::array<int16_t, kFlagCount>& flags);

// Load: the model's own rows (family ZR1 shows its pulse rows and hides the
// expansion coefficient, meter factor and DP factor entry).
FlowLayout ArrangeFlowForModel(int model);
// Load: the flowmeter types and signals the model offers.
void LimitFlowmeterList(FlowInputState& s);
void LimitSignalList(FlowInputState& s);

// A flowmeter type was picked (s.flowmeterRow): meter flags, the signals the
// meter takes, the signal moved onto an offered row and applied, the layout.
FlowLayout ApplyFlowmeterType(FlowInputState& s, const SetupRecord& setup);
// An input signal was picked (s.signalRow): signal flags, then the layout.
FlowLayout ApplyInputSignal(FlowInputState& s, const SetupRecord& setup);
// A square-law type was picked (s.squareLawRow): the layout.
FlowLayout ApplySquareLawType(FlowInputState& s, const SetupRecord& setup);
// The layout step every rule ends with.
FlowLayout ArrangeFlowInputRows(FlowInputState& s, const SetupRecord& setup);

// The pick-list row a selection lands on: -1 counts as 0; an offered row
// stays; a row no longer offered gives the first offered row (the row stays
// when none is offered or it lies outside the list).
template <std::size_t N>
int16_t selectOfferedRow(const std::array<bool, N>& shown, int16_t row) {
    if (row == -1) row = 0;
    if (row < 0 || row >= static_cast<int>(N)) return row;
    if (shown[row]) return row;
    for (std::size_t i = 0; i < N; ++i)
        if (shown[i]) return static_cast<int16_t>(i);
    return row;
}
