/*
 * Builds and reads the live view pages: process values, totalizers, signal inputs, analog outputs,
 * version and audit data, and the error log. The builders fill fixed arrays of rows with labels,
 * units and a shown flag, taken from the loaded setup and the instrument family. The readers skip
 * rows whose flag is zero, so the builders decide which items are read. Readers fill each row's
 * Value from the instrument and stop as soon as gCommAbort is set. viewPageLines turns a page's
 * shown rows into text. All page state sits in one struct that a state reset returns to its
 * starting values.
 */
#include "live/live_pages.h"

#include <cmath>
#include <cstdio>

#include "link/link.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/setup_record.h"
#include "setup/state.h"
#include "setup/status_texts.h"
#include "setup/unit_labels.h"
#include "transfer/transfer_engine.h"

namespace {
// Keeping every page global in one struct lets a single assignment reset them all.
struct LivePagesState {  // the live pages' globals, at their start values
    std::array<ViewEntry, 28> viewProcess;
    std::array<ViewEntry, 8> viewTotals;
    std::array<ViewEntry, 7> viewInputs;
    std::array<ViewEntry, 2> viewAnalogOut;
    std::array<ViewEntry, 8> viewVersion;
    std::array<std::string, 7> systemErrorTexts;
    std::array<std::string, 23> processAlarmTexts;
    std::array<std::string, 14> ioErrorTexts;
    std::array<std::string, 6> malfunctionTexts;
    MemoryViewLists memoryLists;
    ViewLists* lists = nullptr;
};
LivePagesState state;
} // namespace

// The exported globals are references into the struct. The reset assigns the struct's contents in
// place, so these references stay valid across it.
std::array<ViewEntry, 28>& gViewProcess = state.viewProcess;
std::array<ViewEntry, 8>& gViewTotals = state.viewTotals;
std::array<ViewEntry, 7>& gViewInputs = state.viewInputs;
std::array<ViewEntry, 2>& gViewAnalogOut = state.viewAnalogOut;
std::array<ViewEntry, 8>& gViewVersion = state.viewVersion;

std::array<std::string, 7>& gSystemErrorTexts = state.systemErrorTexts;
std::array<std::string, 23>& gProcessAlarmTexts = state.processAlarmTexts;
std::array<std::string, 14>& gIoErrorTexts = state.ioErrorTexts;
std::array<std::string, 6>& gMalfunctionTexts = state.malfunctionTexts;

namespace {

MemoryViewLists& gMemoryLists = state.memoryLists;
// A null gLists means the in-memory lists are used.
ViewLists*& gLists = state.lists;

const bool registered = plat::registerStateReset([] { state = {}; });

// Enabled holds -1 for shown and 0 for hidden, and the readers and viewPageLines test it only for
// nonzero.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

int16_t shownIf(bool condition) { return condition ? kTrue : kFalse; }
bool flag(int16_t index) { return IsFlagSet(index) != 0; }
bool firstFamily() { return flag(FLAG_FAMILY_ZR1); }

// The entry of a list at the position a setup text holds; "" outside the list.
template <class List>
std::string entryAt(const List& list, double position) {
    // The negated test also rejects NaN, which then gives "". A fractional position is truncated,
    // so 2.7 picks entry 2.
    if (!(position >= 0) || position >= static_cast<double>(std::size(list))) return "";
    return list[static_cast<size_t>(position)];
}
template <class List>
std::string entryAt(const List& list, const std::string& positionText) {
    return entryAt(list, fnVal(positionText));
}

// The m-form of an item on the other families when the instrument speaks it.
std::string itemForm(const std::string& item) {
    // Only on the other families with gProtocolVariant 1 is the leading letter swapped, so
    // "v00,12" becomes "m00,12".
    if (!firstFamily() && gProtocolVariant == 1) return "m" + item.substr(1);
    return item;
}

std::string timeBaseText() {
    const auto& ind = gSetup.Indicators;
    // The first family takes its time base index from the indicator setup, the others from the
    // units setup. Both index the same list.
    return firstFamily() ? entryAt(gTimeBaseUnits, ind.gIndicatorTimebase)
                         : entryAt(gTimeBaseUnits, gSetup.gUnitsTimeBase);
}

// Reads a numeric row: the reply's number, "Error" when the read failed.
void readNumeric(const std::string& deviceId, const std::string& item, ViewEntry& row) {
    // On abort the row's Value is left as it was, unconverted.
    ReadViewItem(deviceId, item, row);
    if (gCommAbort) return;
    // A successful reply is normalised through viewNumber, while the text "Error" is kept as is.
    if (row.Value != "Error") row.Value = viewNumber(row.Value);
}

// Reads the row when it is shown; true when the page must stop (abort).
bool readShownNumeric(const std::string& deviceId, const std::string& item, ViewEntry& row) {
    if (!row.Enabled) return false;
    readNumeric(deviceId, item, row);
    return gCommAbort != 0;
}

// Labels are space-padded so values line up in viewPageLines' output. Their order follows
// ProcessRow.
const char* const kProcessLabels[28] = {
    "Heat Flow        ", "Mass Flow        ", "Corr Vol Flow    ", "Volume Flow      ",
    "Temperature      ", "Temperature 2    ", "Delta Temperature", "Process Pressure ",
    "Differential     ", "Density          ", "Specific Enthalpy", "Time             ",
    "Date             ", "Preset 1         ", "Preset 2         ", "Peak Demand      ",
    "Demand Last Hour ", "Peak Demand Time ", "Peak Demand Date ", "Reynolds Number  ",
    "Viscosity        ", "Fluid Number     ", "Fluid Name       ", "Signal Quality   ",
    "KFactor A     ",     "KFactor B     ",     "Preset 3         ", "Preset 4         "};

// The first ten enumerators double as item numbers v00,00 to v00,09 in ReadProcessValues, so their
// order must stay as it is.
enum ProcessRow {
    kHeatFlow = 0, kMassFlow, kCorrVolFlow, kVolumeFlow, kTemperature, kTemperature2,
    kDeltaTemperature, kProcessPressure, kDifferential, kDensity, kEnthalpy, kTime, kDate,
    kPreset1, kPreset2, kPeakDemand, kDemandLastHour, kPeakDemandTime, kPeakDemandDate,
    kReynolds, kViscosity, kFluidNumber, kFluidName, kSignalQuality, kKFactorA, kKFactorB,
    kPreset3, kPreset4
};

const char* const kTotalLabels[8] = {"Heat Total       ", "Heat Grand Total ", "Volume Total     ",
                                     "Volume Grand Tot ", "Corr Vol Total   ", "Corr Vol Grand   ",
                                     "Mass Total       ", "Mass Grand Total "};
// Pairs with kTotalLabels by index. For example, row 2 "Volume Total" reads v01,06.
const char* const kTotalItems[8] = {"v01,00", "v01,01", "v01,06", "v01,07",
                                    "v01,04", "v01,05", "v01,02", "v01,03"};

const char* const kInputLabels[7] = {"Signal Flow      ", "Hi Range Flow    ", "Comp 1           ",
                                     "Comp 2           ", "Frequency 1      ", "Frequency 2      ",
                                     "Signal Quality   "};
// Signal Quality has no item.
const char* const kInputItems[6] = {"v05,28", "v05,29", "v08,11", "v08,12", "v00,24", "v00,25"};

// The two version rows of the other families carry no label of their own on
// the instrument's documentation; these name what the items hold.
const char* const kVersionLabels[8] = {"Audit Trail-CAL   ", "Audit Trail-CFG   ", "Software Version  ",
                                       "Software Revision ", "Software Date     ", "Prod. Order Code  ",
                                       "Unit Serial Num   ", "Sensor Serial Num "};

// The error log and unknown pages give no rows, so viewPageLines returns no lines for them.
ViewEntry* pageRows(int page, int* count) {
    switch (page) {
    case kPageProcess: *count = 28; return gViewProcess.data();
    case kPageTotalizers: *count = 8; return gViewTotals.data();
    case kPageInputs: *count = 7; return gViewInputs.data();
    case kPageAnalogOut: *count = 2; return gViewAnalogOut.data();
    case kPageVersion: *count = 8; return gViewVersion.data();
    default: *count = 0; return nullptr;
    }
}

} // namespace

// An installed ViewLists replaces the in-memory one, and setViewLists(nullptr) switches back to
// it.
ViewLists& viewLists() { return gLists ? *gLists : gMemoryLists; }
void setViewLists(ViewLists* lists) { gLists = lists; }

// ---------------------------------------------------------------------------
// Formats

std::string viewNumber(const std::string& reply) {
    // Zero and non-finite values print as "0". Other values get up to 15 significant digits,
    // trailing zeros dropped, and %G switches to exponent form for very large or small values.
    // Example: 12.5 prints as "12.5", and 1.5e-7 as "1.5E-07".
    const double v = fnVal(reply);
    if (v == 0 || !std::isfinite(v)) return "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return buf;
}

std::string viewTime(const std::string& reply) {
    if (reply.empty() || reply == "Error") return reply;
    // Empty and "Error" replies pass through unchanged. Anything else is cut into three
    // two-character pieces taken from positions 1, 3 and 5 and joined with colons.
    return fnMid(reply, 1, 2) + ":" + fnMid(reply, 3, 2) + ":" + fnMid(reply, 5, 2);
}

std::string viewDate(const std::string& reply) {
    if (reply.empty() || reply == "Error") return reply;
    // The same cut as viewTime, except the last piece is four characters long and the pieces are
    // joined with slashes.
    return fnMid(reply, 1, 2) + "/" + fnMid(reply, 3, 2) + "/" + fnMid(reply, 5, 4);
}

std::vector<std::string> statusWordTexts(const std::string& reply, const std::string* texts, int count) {
    // A word is 32 bits: a negative reply is its two's complement form.
    const double v = std::round(fnVal(reply));
    const uint32_t bits = (v >= -2147483648.0 && v < 4294967296.0)
                              ? static_cast<uint32_t>(static_cast<int64_t>(v))
                              : 0u;
    std::vector<std::string> lines;
    // Capping at 32 keeps the shift defined, and texts must hold at least count entries.
    for (int i = 0; i < count && i < 32; ++i)
        if (bits & (1u << i)) lines.push_back(texts[i]);
    return lines;
}

// ---------------------------------------------------------------------------
// Builders

void EnableProcessRowsZR1() {
    auto& r = gViewProcess;
    // Every row is hidden first and the shown ones are switched back on, so nothing from an
    // earlier setup lingers.
    for (auto& e : r) e.Enabled = kFalse;
    const bool ze = gTemplateZR1LE != 0;
    r[kFluidNumber].Enabled = r[kFluidName].Enabled = shownIf(gModelNumber != 1 && gModelNumber != 5);
    if (flag(FLAG_MASS)) {
        r[kMassFlow].Enabled = kTrue;
        r[kDensity].Enabled = kTrue;
    } else if (flag(FLAG_CORR_VOLUME)) {
        r[kCorrVolFlow].Enabled = kTrue;
    }
    r[kVolumeFlow].Enabled = kTrue;
    // This comes after the mass branch, so on a ZR1LE template the density row stays hidden even
    // with mass flow, because the later assignment wins.
    r[kTemperature].Enabled = r[kDensity].Enabled = shownIf(!ze);
    r[kPreset1].Enabled = r[kPreset2].Enabled = kTrue;
    r[kPreset3].Enabled = r[kPreset4].Enabled = shownIf(ze);
    r[kTime].Enabled = r[kDate].Enabled = kTrue;
    r[kProcessPressure].Enabled = shownIf(flag(FLAG_COMP2_PRESSURE));
    r[kViscosity].Enabled = shownIf(flag(FLAG_UVC_METER) || fnVal(gSetup.gFlowmeterType) == 20);
    r[kKFactorB].Enabled = shownIf(fnVal(gSetup.gPulseInputType) > 0);
}

void EnableTotalRowsZR1() {
    auto& t = gViewTotals;
    const bool mass = flag(FLAG_MASS), corr = flag(FLAG_CORR_VOLUME);
    // On the ZR1 family heat totals are never shown and exactly one other pair is: mass wins over
    // corrected volume, which wins over volume.
    t[0].Enabled = t[1].Enabled = kFalse;
    t[2].Enabled = t[3].Enabled = shownIf(!mass && !corr);
    t[4].Enabled = t[5].Enabled = shownIf(corr && !mass);
    t[6].Enabled = t[7].Enabled = shownIf(mass);
}

void EnableProcessRows() {
    auto& r = gViewProcess;
    for (auto& e : r) e.Enabled = kFalse;
    r[kHeatFlow].Enabled = shownIf(fnAnyHeatEquation() != 0);
    r[kMassFlow].Enabled = shownIf(flag(FLAG_MASS));
    r[kCorrVolFlow].Enabled = shownIf(flag(FLAG_CORR_VOLUME));
    r[kVolumeFlow].Enabled = kTrue;
    r[kTemperature].Enabled =
        shownIf(flag(FLAG_COMP1_TEMPERATURE) || (flag(FLAG_COMP1_SPECIAL) && flag(FLAG_STEAM)));
    r[kTemperature2].Enabled = r[kDeltaTemperature].Enabled = shownIf(flag(FLAG_LIQUID_DELTA_HEAT));
    r[kProcessPressure].Enabled = shownIf(flag(FLAG_COMP2_PRESSURE));
    // Differential is hidden when gSquareLawType is 6, even on a square-law meter.
    r[kDifferential].Enabled = shownIf(fnVal(gSetup.gSquareLawType) != 6 &&
                                       (flag(FLAG_SQRLAW_METER) || flag(FLAG_SQRT_EXTRACTED)));
    r[kDensity].Enabled = shownIf(flag(FLAG_DENSITY_INPUT) || flag(FLAG_MASS) || flag(FLAG_UVC_METER) ||
                                  flag(FLAG_SQRLAW_METER));
    r[kEnthalpy].Enabled = shownIf(flag(FLAG_HEAT) && flag(FLAG_STEAM));
    r[kTime].Enabled = r[kDate].Enabled = kTrue;
    // The four peak-demand rows follow a single flag.
    const int16_t peak = shownIf(flag(FLAG_PEAK_DEMAND));
    r[kPeakDemand].Enabled = r[kDemandLastHour].Enabled = r[kPeakDemandTime].Enabled =
        r[kPeakDemandDate].Enabled = peak;
    r[kViscosity].Enabled = shownIf(flag(FLAG_LIN_TABLE) || flag(FLAG_UVC_METER));
}

void EnableTotalRows() {
    auto& t = gViewTotals;
    // Unlike the ZR1 builder, volume totals are always shown, and several pairs may show together.
    t[0].Enabled = t[1].Enabled = shownIf(fnAnyHeatEquation() != 0);
    t[2].Enabled = t[3].Enabled = kTrue;
    t[4].Enabled = t[5].Enabled = shownIf(flag(FLAG_CORR_VOLUME));
    t[6].Enabled = t[7].Enabled = shownIf(flag(FLAG_MASS));
}

void SetProcessLabels() {
    for (int i = 0; i < 28; ++i) gViewProcess[i].Label = kProcessLabels[i];
}

void SetProcessUnits() {
    auto& r = gViewProcess;
    const auto& ind = gSetup.Indicators;
    const auto& s = gSetup;
    for (auto& e : r) e.Units.clear();
    const std::string tb = timeBaseText();
    // The first family takes its unit texts from the indicator labels and returns early. The
    // others look them up in the choice lists by the setup's unit indexes.
    if (firstFamily()) {
        r[kMassFlow].Units = ind.gUnitLabelMass + tb;
        r[kCorrVolFlow].Units = r[kVolumeFlow].Units = ind.gUnitLabelVol + tb;
        r[kHeatFlow].Units = ind.gIndicatorUnitLabel[3];
        r[kTemperature].Units = r[kTemperature2].Units = r[kDeltaTemperature].Units =
            ind.gIndicatorUnitLabel[3];
        // With gTemplateLH4092 set, the pressure label is used. Otherwise indicator pressure units
        // 0 gives "psia" and any other value "psig".
        r[kProcessPressure].Units = gTemplateLH4092 ? ind.gUnitLabelPres
                                                    : (ind.gIndicatorPresUnits == 0 ? "psia" : "psig");
        r[kDifferential].Units = "*err*";
        r[kDensity].Units = ind.gIndicatorUnitLabel[1];
        r[kEnthalpy].Units = "*err*";
        const int presets[4] = {kPreset1, kPreset2, kPreset3, kPreset4};
        for (int i = 0; i < 4; ++i)
            r[presets[i]].Units = fnItemUnitLabel(static_cast<long>(fnVal(s.gRelay[i].Function)),
                                                  static_cast<long>(fnVal(s.gRelay[i].Mode)));
        r[kKFactorA].Units = r[kKFactorB].Units = "P/" + ind.gUnitLabelVol;
        return;
    }
    r[kMassFlow].Units = entryAt(gMassUnits, s.gUnitsMassFlow) + tb;
    r[kCorrVolFlow].Units = entryAt(gStdVolUnits, s.gUnitsStdVolFlow) + tb;
    r[kVolumeFlow].Units = entryAt(gVolumeUnits, s.gUnitsVolumeFlow) + tb;
    // kW, MW and tons are rates already.
    const double heat = fnVal(s.gUnitsHeatFlow);
    // Example: heat index 1 shows the list entry alone, while index 2 gets the time base appended.
    r[kHeatFlow].Units = entryAt(gHeatFlowUnits, heat) + ((heat == 1 || heat == 4 || heat == 5) ? "" : tb);
    r[kTemperature].Units = r[kTemperature2].Units = r[kDeltaTemperature].Units =
        entryAt(gTemperatureUnits, s.gUnitsTemperature);
    r[kProcessPressure].Units = entryAt(gPressureUnits, s.gUnitsPressure);
    // Differential uses the same pressure unit index as Process Pressure, looked up in the DP list
    // instead.
    r[kDifferential].Units = entryAt(gDPUnits, s.gUnitsPressure);
    r[kDensity].Units = entryAt(gDensityUnits, s.gUnitsDensity);
    r[kEnthalpy].Units = entryAt(gEnthalpyUnits, s.gUnitsSpEnthalpy);
    // The demand rows copy the units of the flow row chosen here: mass first, then corrected
    // volume, then heat, else volume. This must come after those rows' units are set above.
    const int demandFrom = flag(FLAG_MASS) ? kMassFlow
                           : flag(FLAG_CORR_VOLUME) ? kCorrVolFlow
                           : flag(FLAG_HEAT) ? kHeatFlow
                                             : kVolumeFlow;
    r[kPeakDemand].Units = r[kDemandLastHour].Units = r[demandFrom].Units;
}

void SetTotalLabels() {
    for (int i = 0; i < 8; ++i) gViewTotals[i].Label = kTotalLabels[i];
}

void SetTotalUnits() {
    auto& t = gViewTotals;
    const auto& ind = gSetup.Indicators;
    const auto& s = gSetup;
    std::string heat, vol, corr, mass;
    if (firstFamily()) {
        heat = ind.gIndicatorUnitLabel[3];
        vol = corr = ind.gUnitLabelVol;
        mass = ind.gUnitLabelMass;
    } else {
        heat = entryAt(gHeatTotalUnits, s.gUnitsHeatTotal);
        vol = entryAt(gVolumeUnits, s.gUnitsVolTotal);
        corr = entryAt(gStdVolUnits, s.gUnitsStdVolTotal);
        mass = entryAt(gMassUnits, s.gUnitsMassTotal);
    }
    t[0].Units = t[1].Units = heat;
    t[2].Units = t[3].Units = vol;
    t[4].Units = t[5].Units = corr;
    t[6].Units = t[7].Units = mass;
}

void SetAnalogOutputRows() {
    gViewAnalogOut[0].Label = "Current 1        ";
    gViewAnalogOut[0].Enabled = kTrue;
    gViewAnalogOut[1].Label = "Current 2        ";
    // The second current output is shown on the other families only.
    gViewAnalogOut[1].Enabled = shownIf(!firstFamily());
}

void SetAnalogOutputUnits() { gViewAnalogOut[0].Units = gViewAnalogOut[1].Units = "mA"; }

void SetVersionLabels() {
    for (int i = 0; i < 8; ++i) {
        gViewVersion[i].Label = kVersionLabels[i];
        gViewVersion[i].Units.clear();
        gViewVersion[i].Enabled = kTrue;
    }
    // The revision and its date exist on the other families only.
    gViewVersion[3].Enabled = gViewVersion[4].Enabled = shownIf(!firstFamily());
}

void FillStatusTexts() {
    // Order matters: texts[i] names bit i of the word that ReadStatusWords decodes with this
    // table.
    gSystemErrorTexts = {"Power failure",     "Watchdog time-out", "Communication error",
                         "Calibration error", "Print buffer full", "Totalizer Error",
                         "Meter Out Of Range"};
    gProcessAlarmTexts = {"Wet steam alarm",     "Off fluid table",     "Flow in overrange",
                          "Input 1 overrange",   "Input 2 overrange",   "Flow loop broken",
                          "Loop 1 broken",       "Loop 2 broken",       "RTD 1 open",
                          "RTD 1 short",         "RTD 2 open",          "RTD 2 short",
                          "Pulse out overrun",   "Iout 1 out of range", "Iout 2 out of range",
                          "Relay 1 High alarm",  "Relay 1 Low alarm",   "Relay 2 High alarm",
                          "Relay 2 Low alarm",   "Relay 3 High alarm",  "Relay 3 Low alarm",
                          "Relay 4 High alarm",  "Relay 4 Low alarm"};
    gMalfunctionTexts = {"A/D malfunction",      "Program error",        "Setup data lost",
                         "Time clock data lost", "Display malfunction", "RAM malfunction"};
    gIoErrorTexts = {"24 VDC out error",  "Pulse In error",    "Input 1 Vin error", "Input 1 Iin error",
                     "Input 2 Iin error", "Input 2 RTD error", "Input 3 Iin error", "Input 3 RTD error",
                     "Pulse out error",   "Iout 1 error",      "Iout 2 error",      "Relay 1 error",
                     "Relay 2 error",     "RS-232 error"};
}

void SetInputLabels() {
    for (int i = 0; i < 7; ++i) gViewInputs[i].Label = kInputLabels[i];
}

void ClearInputUnits() {
    for (auto& e : gViewInputs) e.Units.clear();
}

void EnableInputRows() {
    for (auto& e : gViewInputs) e.Enabled = kFalse;
    const double pulse = fnVal(gSetup.gPulseInputType);
    // Rows 0 to 3 stay hidden, so ReadSignalInputs only ever reads items 4 and 5 of kInputItems.
    // Row 6 has no item and is never read.
    gViewInputs[4].Enabled = kTrue;
    gViewInputs[5].Enabled = shownIf(pulse > 0);
    gViewInputs[6].Enabled = shownIf(pulse == 4);
}

// The family picks which pair of enable routines runs. The remaining builders handle both families
// themselves.
void BuildViewTables() {
    if (firstFamily()) {
        EnableProcessRowsZR1();
        EnableTotalRowsZR1();
    } else {
        EnableProcessRows();
        EnableTotalRows();
    }
    SetProcessLabels();
    SetProcessUnits();
    SetTotalLabels();
    SetTotalUnits();
    SetAnalogOutputRows();
    SetAnalogOutputUnits();
    SetVersionLabels();
    FillStatusTexts();
    SetInputLabels();
    ClearInputUnits();
    EnableInputRows();
}

// ---------------------------------------------------------------------------
// Readers

void ReadViewItem(const std::string& deviceId, const std::string& item, ViewEntry& row) {
    std::string reply;
    const bool ok = fnReadItem(deviceId, item, reply);
    // On abort the row is left untouched, even if the read succeeded. Otherwise a failed read
    // writes "Error".
    if (gCommAbort) return;
    row.Value = ok ? fnTrim(reply) : "Error";
}

void ReadProcessValues(const std::string& deviceId) {
    auto& r = gViewProcess;
    // The fluid number is read only for models other than 1 and 5, and an abort there stops the
    // whole page.
    if (gModelNumber != 1 && gModelNumber != 5 && readShownNumeric(deviceId, "v10,18", r[kFluidNumber]))
        return;
    // The name follows the number just read. "Error" gives "Error"; a whole number picks that
    // entry of the setup's fluid names, with "" outside the list; a fractional number clears the
    // name.
    if (r[kFluidName].Enabled) {
        const std::string& number = r[kFluidNumber].Value;
        const double n = fnVal(number);
        if (number == "Error") r[kFluidName].Value = "Error";
        else if (n == std::floor(n)) r[kFluidName].Value = fnTrim(entryAt(gSetup.gFluidName, n));
        else r[kFluidName].Value.clear();
    }
    static const char* const kFlowItems[10] = {"v00,00", "v00,01", "v00,02", "v00,03", "v00,04",
                                               "v00,05", "v00,06", "v00,07", "v00,08", "v00,09"};
    // Rows 0 to 9 line up with items v00,00 to v00,09 by index.
    for (int row = 0; row < 10; ++row)
        if (readShownNumeric(deviceId, kFlowItems[row], r[row])) return;
    if (r[kTime].Enabled) {
        // Time and date are formatted rather than converted to numbers. A failed read stays
        // "Error" because the formatters pass it through.
        ReadViewItem(deviceId, itemForm("v00,12"), r[kTime]);
        if (gCommAbort) return;
        r[kTime].Value = viewTime(r[kTime].Value);
    }
    if (r[kDate].Enabled) {
        ReadViewItem(deviceId, itemForm("v00,11"), r[kDate]);
        if (gCommAbort) return;
        r[kDate].Value = viewDate(r[kDate].Value);
    }
    // The peak-demand rows and Signal Quality are not read on this page, so they keep whatever
    // Value they had before.
    const struct { int row; const char* item; } rest[] = {
        {kPreset1, "v13,09"}, {kPreset2, "v13,15"}, {kPreset3, "v13,21"}, {kPreset4, "v13,27"},
        {kReynolds, "v00,21"}, {kViscosity, "v00,20"}, {kKFactorA, "v05,11"}, {kKFactorB, "v05,26"}};
    for (const auto& x : rest)
        if (readShownNumeric(deviceId, x.item, r[x.row])) return;
}

void ReadTotals(const std::string& deviceId) {
    for (int i = 0; i < 8; ++i)
        if (readShownNumeric(deviceId, kTotalItems[i], gViewTotals[i])) return;
}

void ReadSignalInputs(const std::string& deviceId) {
    for (int i = 0; i < 6; ++i)
        if (readShownNumeric(deviceId, kInputItems[i], gViewInputs[i])) return;
}

void ReadAnalogOutputs(const std::string& deviceId) {
    const bool other = !firstFamily();
    // On the other families, "v12,000" and then "v12,001" are modified before each read of v12,06,
    // so one item gives both currents. The first family reads v12,06 once. The modify results are
    // not checked.
    if (other) fnModifyItem(deviceId, "v12,000", "");
    if (gCommAbort) return;
    readNumeric(deviceId, "v12,06", gViewAnalogOut[0]);
    if (!other || gCommAbort) return;
    fnModifyItem(deviceId, "v12,001", "");
    if (gCommAbort) return;
    readNumeric(deviceId, "v12,06", gViewAnalogOut[1]);
}

void ReadVersionAudit(const std::string& deviceId) {
    const bool other = !firstFamily();
    // Three items go through itemForm. Items 3 and 4 are skipped on the first family, matching the
    // rows SetVersionLabels hides.
    const std::string items[8] = {"v20,01", "v20,00", itemForm("v19,01"), itemForm("v19,02"),
                                  itemForm("v20,08"), "v19,03", "v19,04", "v19,05"};
    for (int i = 0; i < 8; ++i) {
        if (gCommAbort) return;
        if ((i == 3 || i == 4) && !other) continue;
        ReadViewItem(deviceId, items[i], gViewVersion[i]);
        if (gCommAbort) return;
        // Row 4 holds a date and is formatted like one.
        if (i == 4) gViewVersion[4].Value = viewDate(gViewVersion[4].Value);
    }
}

void ReadErrorLog(const std::string& deviceId) {
    if (gCommAbort) return;
    // Through the transfer engine, so a failed read shows in the upload window's error list.
    std::string reply;
    gReadResult = ReadItemWithProgress(reply, "v20,06", "Error Log", 1);
    if (gCommAbort) return;
    const std::string decoded = fnDecodeStatusBits(reply);
    auto& lists = viewLists();
    lists.clearErrors();
    // Splits on CRLF into one error line each. A trailing CRLF adds no empty line, but an empty
    // line between two CRLFs is kept.
    size_t start = 0;
    while (start < decoded.size()) {
        size_t end = decoded.find("\r\n", start);
        if (end == std::string::npos) end = decoded.size();
        lists.addError(decoded.substr(start, end - start));
        start = end + 2;
    }
}

void ReadStatusWords(const std::string& deviceId) {
    struct Word { const char* item; const std::string* texts; int count; };
    // Each word pairs an item with its text table and the number of bits that have a text.
    const Word words[4] = {{"v20,03", gSystemErrorTexts.data(), 7},
                           {"v20,02", gProcessAlarmTexts.data(), 23},
                           {"v20,04", gMalfunctionTexts.data(), 6},
                           {"v20,05", gIoErrorTexts.data(), 14}};
    std::string replies[4];
    bool read[4] = {false, false, false, false};
    // All four words are read before the list is touched. An abort stops further reads, and unread
    // words add nothing, but the list is still cleared.
    for (int i = 0; i < 4 && !gCommAbort; ++i) read[i] = fnReadItem(deviceId, words[i].item, replies[i]);
    auto& lists = viewLists();
    lists.clearErrors();
    for (int i = 0; i < 4; ++i) {
        if (!read[i]) continue;
        for (const auto& line : statusWordTexts(replies[i], words[i].texts, words[i].count))
            lists.addError(line);
    }
}

// ---------------------------------------------------------------------------
// Pages

const char* viewPageCaption(int page) {
    static const char* const captions[kPageCount] = {"Process Parameters", "Totalizers", "Signal Inputs",
                                                     "Analog Output",      "Version",    "Error log"};
    // Outside 0 to kPageCount - 1 the caption is empty.
    return page >= 0 && page < kPageCount ? captions[page] : "";
}

void readViewPage(int page, const std::string& deviceId) {
    switch (page) {
    case kPageProcess: ReadProcessValues(deviceId); break;
    case kPageTotalizers: ReadTotals(deviceId); break;
    case kPageInputs: ReadSignalInputs(deviceId); break;
    case kPageAnalogOut: ReadAnalogOutputs(deviceId); break;
    case kPageVersion: ReadVersionAudit(deviceId); break;
    case kPageErrorLog: ReadErrorLog(deviceId); break;
    default: break;
    }
}

std::string viewPageHeader(int page) {
    // The error log and unknown pages have no header. The others get their upper-cased caption
    // followed by " ===".
    if (page == kPageErrorLog || page < 0 || page >= kPageCount) return "";
    return fnUCase(viewPageCaption(page)) + " ===";
}

std::vector<std::string> viewPageLines(int page, bool first) {
    int count = 0;
    const ViewEntry* rows = pageRows(page, &count);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const ViewEntry& e = rows[i];
        if (!e.Enabled) continue;
        // Version rows show label and value only. On other pages, when first is false an empty
        // value shows as "Not Available"; when first is true the row shows as it is, with its
        // units.
        if (page == kPageVersion) lines.push_back(e.Label + " " + e.Value);
        else if (!first && e.Value.empty()) lines.push_back(e.Label + " " + "Not Available");
        else lines.push_back(e.Label + " " + e.Value + " " + e.Units);
    }
    return lines;
}
