#pragma once
// The rules of the "Datalog & Printing" dialog that need no window: which print
// list boxes a model shows and with which captions, which setup entry each box
// edits and how a tick is stored, which boxes the measurement in the setup
// leaves available, and the output format codes. The dialog only walks these
// tables; tests check them without a screen.
#include <array>
#include <optional>
#include <string>

constexpr int kPrintListBoxes = 37;  // boxes 0..36; entry 37 of the list is not edited here

// The print list as one model and variant show it.
struct PrintListLayout {
    std::array<bool, kPrintListBoxes> shown{};
    std::array<std::string, kPrintListBoxes> caption{};
    // The gPrintList entry each box edits; -1 for a box that edits none.
    std::array<int, kPrintListBoxes> entry{};
    // The text a ticked box stores: "-1", or "1" in the variants that keep
    // the instrument's own form.
    std::string tickedText = "-1";
    // The settings panel of models 1, 3 and 5 (output format, data log count,
    // print switches) takes the place of the print-initiate list.
    bool zr1Panel = false;
    // Page length and top margin: only family ZR1 keeps and sends them.
    bool pageRows = false;
};

// Built from the model (1..5), the OEM variant flags and gBatchItemNames.
PrintListLayout printListLayout(int model, bool ga318, bool v425, bool zr1le);
// The same for the program's current model and variant.
PrintListLayout currentPrintListLayout();

// The text one box's entry takes: the layout's ticked text, or "0".
std::string printBoxStored(const PrintListLayout& layout, bool ticked);

// What the availability of the print list boxes depends on.
struct PrintFacts {
    int model = 1;
    double comp2Signal = 0;     // gCompInput[1].InputSignal
    double pulseInputType = 0;  // gPulseInputType
    double flowmeterType = 0;   // gFlowmeterType
    bool liquid = false;        // FLAG_LIQUID
    bool corrVolume = false;    // FLAG_CORR_VOLUME
    bool mass = false;          // FLAG_MASS
    bool uvcMeter = false;      // FLAG_UVC_METER
};
PrintFacts currentPrintFacts();

// For each box: enabled or disabled by a rule, or no rule (the box keeps its
// design state, enabled).
std::array<std::optional<bool>, kPrintListBoxes> printBoxAvailability(const PrintFacts& facts);

// Output format list entries and their stored codes (the RS232 usage codes).
struct OutputFormatRow {
    const char* caption;
    const char* stored;
};
extern const std::array<OutputFormatRow, 3> kOutputFormats;
// The stored codes there are (0..3).
constexpr int kOutputFormatCodes = 4;
// The list index a stored code shows: 1..3 -> 0..2 (so "0" and "1" are both
// "Printer"), anything else "Printer".
int outputFormatIndex(const std::string& stored);
// The stored code of a list index ("0", "2", "3").
std::string outputFormatStored(int index);
