#pragma once
// The rules of the units editor, apart from its window: which unit each
// quantity offers, which quantities and units the flow equation and inputs make
// meaningless, and the English and Metric unit sets. The editor walks these
// tables; the working selections they read and write are the program-wide ones
// (setup/check_setup.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "setup/choice_lists.h"
#include "setup/setup_record.h"

// One quantity of the editor's `Unit` grid: its unit list and where the choice lives.
struct UnitQuantity {
    const char* listName;     // named in a fill error
    ChoiceList table;         // the units offered
    int entries;              // how many of them
    bool flowSuffix;          // a rate: units carry the time base ("/hr")
    int16_t* selection;       // working selection
    Text SetupRecord::*field; // the setup field it is stored in
};

constexpr int kUnitQuantityCount = 15;
constexpr int kBblDefinitionRow = 9;
const std::array<UnitQuantity, kUnitQuantityCount>& unitQuantities();

// The option rows of quantity `row` that the current flags hide.
std::vector<int> hiddenUnitOptions(int row);

// Whether the `Unit` row is hidden under the current flags and selections, and
// whether a row that is not hidden must be shown again (the "Definition bbl"
// row comes and goes with the volume choices; others are only ever hidden).
bool unitQuantityHidden(int row);
bool unitQuantityReshown(int row);

// The kind of fluid the presets are chosen by.
enum class PresetFluid { Liquid, Gas, Other };
PresetFluid presetFluid();

// Writes the English (1) or Metric (2) unit set into the working selections for
// the current fluid; "other" fluids keep their corrected-volume choices.
void applyUnitPreset(int system);

// The question asked before a preset replaces custom units.
std::string unitSystemQuestion();
