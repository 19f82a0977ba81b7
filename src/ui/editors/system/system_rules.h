#pragma once
// The rules of the system-parameters and display dialogs, kept apart from
// their windows so that each can be read, and tested, as a table:
//   - which batch controls a set of selections enables,
//   - which controls a model and an OEM template variant offers at all,
//   - the batch quantity unit of a flow equation,
//   - which display items model 2 offers and which of model 4's display
//     boxes are closed, by the feature flags.
#include <array>
#include <string>

// ------------------------------------------------------------ system parameters

// The selections the batch controls depend on.
struct BatchSelections {
    bool batcher = false;      // "Batcher" chosen (else "Rate / Totalizer")
    bool autoRestart = false;  // "Auto Batch Restart" ticked
    int overrun = 0;           // overrun compensation 0 Off, 1 Auto, 2 Manual (V425)
    bool digital = false;      // valve type "Digital" (V425)
    bool v425 = false;         // OEM template variant with the valve and overrun panels
};

// Enabled states that follow from them. Choosing "Rate / Totalizer" on a V425
// also forces the valve type back to "Standard" (forceStandardValve), which
// closes the fill rates.
struct BatchEnables {
    bool presetType = false;      // preset type frame and options (models 1 and 5)
    bool batchControls = false;   // count mode, check boxes, max preset, timeout, drain, slow start
    bool timeDelay = false;       // time delay label, field, spin and unit
    bool overrunPanel = false;    // overrun compensation frame (V425)
    bool valvePanel = false;      // valve type frame (V425)
    bool forceStandardValve = false;
    bool averageOverrun = false;  // average overrun value: "Manual" only
    bool fillRates = false;       // digital settings and both fill rates: "Digital" only
};
BatchEnables batchEnables(const BatchSelections& s);

// Which parts of the option layout a model and variant show.
struct ParamsOffer {
    bool listLayout = false;         // models 2 and 4: parameter and value lists
    bool paramList = false;          // the parameter list (model 4 only)
    bool flowEquationFrame = false;  // the flow equation options (not on model 5)
    bool gasEquations = false;       // flow equation options 3..5
    bool presetType = false;         // models 1 and 5
    bool timeDelay = false;          // time delay group
    bool autoRestart = false;
    bool noTotalForDelay = false;
    bool inhibitStartStop = false;   // LH4092 only, never on models 1 and 5
    bool overrunCheck = false;       // "Enable batch overrun compensation" (not V425)
    bool v425Panels = false;         // overrun compensation, valve type, digital settings
    bool stackedInstrument = false;  // instrument options one above the other, "Instrument"
};
struct Variant {
    bool v425 = false;
    bool lh4092 = false;
    bool zr1le = false;
};
ParamsOffer paramsOffer(int model, const Variant& variant);

// The quantity a batch of this flow equation counts in.
enum class BatchQuantity { None, Volume, Mass };
BatchQuantity batchQuantity(long flowEquation);

// Flow equation codes of the six option buttons, in their order.
constexpr std::array<int, 6> kFlowEqnOptionCodes = {13, 8, 7, 5, 4, 14};
// The option button of a code, -1 for a code without one.
int flowEqnOption(long code);

// ------------------------------------------------------------ display

constexpr int kDisplayItems = 28;
// Model 2: whether the feature flags let display item `entry` (0..27) be chosen.
bool displayItemAvailable(int entry);
// Model 4: whether display box `box` (0..9) is closed by the feature flags.
bool displayBoxDisabled(int box);
