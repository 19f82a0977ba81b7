#include "editors/system/print_rules.h"

#include <cmath>

#include "kit/stored_forms.h"
#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {

// The boxes' captions as the dialog was designed (models 2, 3 and 4).
const std::array<const char*, kPrintListBoxes> kDesignCaptions = {
    "Tag Number",     "Fluid Name",      "Time/Date",        "Load Order #",   "Corrected Rate",
    "Uncorrected Rate", "Total",          "Grand Total",      "Temperature",    "Density",
    "Preset 1",       "Preset 2",        "Preset 3",         "Preset 4",       "Pressure",
    "Viscosity",      "Frequency 1",     "Frequency 2",      "KA-Factor",      "KB-Factor",
    "Signal Quality", "Process Pressure", "Density",          "Spec. Enthalpy", "Errors",
    "Alarms",         "Reynolds Number", "Viscosity",        "Differential Pressure",
    "Peak Demand Time", "Peak Demand Date", "Preset 1",       "Preset 2",       "Peak Demand",
    "Demand Last Hour", "Zl",             "Fp"};

// One row per model: the last box it shows, whether boxes 0..7 take the batch
// item names, and whether it has the settings panel of models 1, 3 and 5.
struct ModelRow {
    int model;
    int lastShownBox;
    bool batchCaptions;
    bool zr1Panel;
};
constexpr ModelRow kModels[] = {
    {1, 7, true, true}, {2, 36, false, false}, {3, 20, false, true}, {4, 36, false, false}, {5, 7, true, true},
};

// The variants that keep the instrument's own print list order: boxes 0..7
// edit these entries, and a tick is stored as "1".
constexpr std::array<int, 8> kVariantEntries = {6, 7, 5, 10, 11, 8, 9, 2};

const ModelRow& modelRow(int model) {
    for (const auto& r : kModels)
        if (r.model == model) return r;
    return kModels[1];  // a model that shows everything
}

bool in(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Availability rules: box, and when it is enabled (no function: the box has no
// rule on that model).
struct BoxRule {
    int box;
    bool (*enabled)(const PrintFacts&);
    bool (*applies)(const PrintFacts&);
};
bool always(const PrintFacts&) { return true; }
// The pulse input kinds with a second frequency channel.
bool twoChannels(const PrintFacts& f) {
    const double t = f.pulseInputType;
    return t == 2 || t == 3 || t == 4;
}
const BoxRule kBoxRules[] = {
    // Zl: not when compensation 2 measures density.
    {35, [](const PrintFacts& f) { return f.comp2Signal < 15 || f.comp2Signal > 20; }, always},
    // Fp: liquids with compensation 2 unassigned or measuring pressure.
    {36,
     [](const PrintFacts& f) {
         const double s = f.comp2Signal;
         return f.liquid && (s == 0 || in(s, 5, 10) || in(s, 24, 29));
     },
     always},
    {4, [](const PrintFacts& f) { return f.corrVolume || f.mass; },
     [](const PrintFacts& f) { return f.model != 1 && f.model != 5; }},
    {17, twoChannels, always},
    {19, twoChannels, always},
    {15, [](const PrintFacts& f) { return f.flowmeterType == 20 || f.uvcMeter; }, always},
    {20, [](const PrintFacts& f) { return f.flowmeterType == 20 && f.pulseInputType == 4; }, always},
};

} // namespace

PrintListLayout printListLayout(int model, bool ga318, bool v425, bool zr1le) {
    const ModelRow& row = modelRow(model);
    const bool variantOrder = v425 || zr1le;
    PrintListLayout l;
    l.zr1Panel = row.zr1Panel;
    l.pageRows = row.zr1Panel;
    l.tickedText = variantOrder ? "1" : "-1";
    for (int i = 0; i < kPrintListBoxes; ++i) {
        l.caption[i] = row.batchCaptions && i < static_cast<int>(gBatchItemNames.size()) ? gBatchItemNames[i]
                                                                                       : kDesignCaptions[i];
        if (variantOrder)
            l.entry[i] = i < static_cast<int>(kVariantEntries.size()) ? kVariantEntries[i] : -1;
        else
            l.entry[i] = i;
        // A box that edits no entry is not offered: its tick would go nowhere.
        l.shown[i] = i <= row.lastShownBox && l.entry[i] >= 0;
    }
    if (row.zr1Panel && ga318) l.shown[0] = false;
    return l;
}

PrintListLayout currentPrintListLayout() {
    return printListLayout(gModelNumber, gTemplateGA318 != 0, gTemplateV425 != 0, gTemplateZR1LE != 0);
}

std::string printBoxStored(const PrintListLayout& layout, bool ticked) { return ticked ? layout.tickedText : "0"; }

PrintFacts currentPrintFacts() {
    PrintFacts f;
    f.model = gModelNumber;
    f.comp2Signal = fnVal(gSetup.gCompInput[1].InputSignal);
    f.pulseInputType = fnVal(gSetup.gPulseInputType);
    f.flowmeterType = fnVal(gSetup.gFlowmeterType);
    f.liquid = IsFlagSet(FLAG_LIQUID) != 0;
    f.corrVolume = IsFlagSet(FLAG_CORR_VOLUME) != 0;
    f.mass = IsFlagSet(FLAG_MASS) != 0;
    f.uvcMeter = IsFlagSet(FLAG_UVC_METER) != 0;
    return f;
}

std::array<std::optional<bool>, kPrintListBoxes> printBoxAvailability(const PrintFacts& facts) {
    std::array<std::optional<bool>, kPrintListBoxes> out{};
    for (const auto& r : kBoxRules)
        if (r.applies(facts)) out[r.box] = r.enabled(facts);
    return out;
}

const std::array<OutputFormatRow, 3> kOutputFormats = {{{"Printer", "0"}, {"Terminal", "2"}, {"Dbase", "3"}}};

int outputFormatIndex(const std::string& stored) {
    const int code = storedIndex(stored, kOutputFormatCodes, 0);
    return code >= 1 ? code - 1 : 0;
}

std::string outputFormatStored(int index) {
    return index >= 0 && index < static_cast<int>(kOutputFormats.size()) ? kOutputFormats[index].stored : "0";
}
