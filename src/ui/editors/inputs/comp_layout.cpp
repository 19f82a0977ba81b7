/*
 * Computes, without touching widgets, how the eleven compensation input rows appear: whether each
 * is shown and enabled, which slot it sits in, and which unit and entry tag it carries. The result
 * depends on setup flags, model number and template. designCompLayout gives the design state;
 * ArrangeRows moves slots; ShowRowsByFamily and the Fill functions decide the shown rows and the
 * signal-list entries offered. The LayoutComp…BySignal functions then set enables, units and tags
 * for the chosen signal. shownRows and offeredSignals read the result back in slot order and index
 * order.
 */
#include "editors/inputs/comp_layout.h"

#include <algorithm>

#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/setup_record.h"
#include "setup/state.h"

namespace {

// Indexed by CompRow, so the entries must follow that enumeration's order; designCompLayout takes
// each row's starting unit and tag from here.
const CompRowNames kRowNames[kCompRowCount] = {
    {"lblBarometricCI2", "Barometric Pres.", "BarometricCI2", "BarometricC2Unit", "[psia]", "4.4+[0][9999.99]",
     "Enter the barometric pressure to be used in calculations."},
    {"lblSTPRef", "STP Reference", "STPRef", "STPRefUnit", "[units]", "4.4+-[-9999.99][9999.99]",
     "Enter the respective reference value to be used in calculations"},
    {"lblLowScale", "Low Scale", "LowScale", "LowScaleUnit", "[units]", "4.3+-[-9999.99][9999.99]",
     "Enter the low range of the respective process variable transmitter."},
    {"lblFullScale", "Full Scale", "FullScale", "FullScaleUnit", "[units]", "4.2+-[-9999.99][9999.99]",
     "Enter the Full range of the respective process variable transmitter."},
    {"lblDefaultValue", "Default Value", "DefaultValue", "DefaultUnit", "[units]", "4.3+-[-9999.999][9999.999]",
     "Enter the default value to be used in calculations in engineering units in the event of a malfunction of "
     "the process variable transmitter, or when the manual entry is used"},
    {"lblCalibration", "Calibration Temp.", "Calibration", "CalibrationUnit", "F", "4.2+-[-9999.99][9999.99]",
     "Enter the value for Calibration Temperature"},
    {"lblLowAlarm", "Low Alarm", "LowAlarm", "LowAlarmUnit", "C", "4.2+-[-9999.99][9999.99]",
     "Enter the low flow alarm setpoint"},
    {"lblHighAlarm", "High Alarm", "HighAlarm", "HighAlarmUnit", "C", "4.2+-[-9999.99][9999.99]",
     "Enter the high flow alarm setpoint"},
    {"lblOffsetTemp", "Offset Temp.", "OffsetTemp", "OffsetTempUnit", "C", "4.2+-[-9999.99][9999.99]",
     "Enter the offset temp"},
    {"lblLowTempTotalLimit", "Low Temp Total Limit", "LowTempTotalLimit", "LowTempTotalLimitUnit", "C",
     "4.2+-[-9999.99][9999.99]", "Enter the low temp total limit"},
    {"lblHighTempTotalLimit", "High Temp Total Limit", "HighTempTotalLimit", "HighTempTotalLimitUnit", "C",
     "4.2+-[-9999.99][9999.99]", "Enter the high temp total limit"},
};

// Rows that start shown in the design.
constexpr bool kShownAtStart[kCompRowCount] = {false, false, true, true, false, true, false, false, true, false, false};

bool zr1Family() { return IsFlagOn(FLAG_FAMILY_ZR1); }
bool model1or5() { return gModelNumber == 1 || gModelNumber == 5; }
bool lh4092() { return gTemplateLH4092 != 0; }

// Returns a reference into gSetup, so the label reflects later changes to the setup.
const std::string& unitLabel(int element) { return gSetup.Indicators.gIndicatorUnitLabel[element]; }
constexpr int kDensityLabel = 1, kTemperatureLabel = 3, kPressureLabel = 4;

// Shown and enabled move together here; code that sets only shown leaves enabled as it was.
void showRow(CompLayout& l, CompRow r, bool on) {
    l[r].shown = on;
    l[r].enabled = on;
}

// Indices outside listShown are skipped, so a range running past the end of the current list hides
// only the part that exists.
void hideList(CompLayout& l, int first, int last) {
    for (int i = first; i <= last; ++i)
        if (i >= 0 && i < static_cast<int>(l.listShown.size())) l.listShown[i] = false;
}

// The row takes the other row's current slot.
void takeSlot(CompLayout& l, CompRow row, CompRow from) { l[row].slot = l[from].slot; }

} // namespace

const CompRowNames& compRowNames(CompRow row) { return kRowNames[row]; }

// Rows that share a slot keep enumeration order because the sort is stable; takeSlot in
// ArrangeRows can leave two rows on one slot.
std::vector<CompRow> CompLayout::shownRows() const {
    std::vector<CompRow> v;
    for (int r = 0; r < kCompRowCount; ++r)
        if (rows[r].shown) v.push_back(static_cast<CompRow>(r));
    std::stable_sort(v.begin(), v.end(), [this](CompRow a, CompRow b) { return rows[a].slot < rows[b].slot; });
    return v;
}

std::vector<int> CompLayout::offeredSignals() const {
    std::vector<int> v;
    for (int i = 0; i < static_cast<int>(listShown.size()); ++i)
        if (listShown[i]) v.push_back(i);
    return v;
}

CompLayout designCompLayout() {
    CompLayout l;
    for (int r = 0; r < kCompRowCount; ++r) {
        l.rows[r].shown = kShownAtStart[r];
        l.rows[r].enabled = true;
        l.rows[r].slot = r;
        l.rows[r].unit = kRowNames[r].designUnit;
        l.rows[r].tag = kRowNames[r].designTag;
    }
    return l;
}

// ------------------------------------------------------------------ arrangement

void ArrangeRows(CompLayout& l, int channel) {
    // Outside the ZR1 family no slot moves, and STPRef is shown and enabled.
    if (!zr1Family()) {
        showRow(l, kRowSTPRef, true);
        return;
    }
    // Each takeSlot copies the source's slot at that moment, so HighAlarm must move before
    // LowAlarm does. Starting from design slots: HighAlarm takes LowAlarm's, LowAlarm takes
    // Default's, Default takes FullScale's, FullScale takes LowScale's and LowScale takes
    // STPRef's. STPRef keeps its own slot, so it shares one with LowScale.
    if (!lh4092() || channel == 1) {
        takeSlot(l, kRowHighAlarm, kRowLowAlarm);
        takeSlot(l, kRowLowAlarm, kRowDefault);
    } else if (channel == 0) {
        takeSlot(l, kRowHighTempTotal, kRowLowAlarm);
        takeSlot(l, kRowLowTempTotal, kRowDefault);
    }
    takeSlot(l, kRowDefault, kRowFullScale);
    takeSlot(l, kRowFullScale, kRowLowScale);
    takeSlot(l, kRowLowScale, kRowSTPRef);
}

// The alarm pair is chosen unless LH4092 is on a channel other than 1. On LH4092 channel 0 the
// temp-total pair is chosen instead, and on other channels neither is. The chosen pair shows in
// ZR1 and Calibration shows outside it.
void ShowRowsByFamily(CompLayout& l, int channel) {
    const bool f = zr1Family();
    if (!lh4092() || channel == 1) {
        showRow(l, kRowLowAlarm, f);
        showRow(l, kRowHighAlarm, f);
    } else if (channel == 0) {
        showRow(l, kRowLowTempTotal, f);
        showRow(l, kRowHighTempTotal, f);
    }
    showRow(l, kRowCalibration, !f);
    // Offset is hidden for every model except 3, but it is never shown here.
    if (gModelNumber != 3) l[kRowOffset].shown = false;
}

// ------------------------------------------------------------------ signal list

void FillComp1Rows(CompLayout& l) {
    if (zr1Family()) {
        // The list is rebuilt at full length before hiding, so hidden entries from an earlier call
        // do not carry over.
        l.listShown.assign(kComp1ListRows, true);
        hideList(l, 24, 29);
        hideList(l, 4, 14);
        if (model1or5()) {
            hideList(l, 17, 17);
            hideList(l, 30, 30);
        } else {
            hideList(l, 15, 20);
            // The voltage temperatures go before the stored row is picked, so
            // that a stored one falls back to a row the list shows, and that
            // row is the one applied and stored.
            HideVoltageTempRows(l);
        }
    } else {
        // Outside ZR1, Calibration is shown directly and the shorter list drops only the voltage
        // temperatures.
        l[kRowCalibration].shown = true;
        l.listShown.assign(kComp1ShortListRows, true);
        HideVoltageTempRows(l);
    }
}

// Repeats the voltage-temperature hide for ZR1 models other than 1 or 5, and disables Calibration
// without changing whether it is shown.
void FinishComp1Load(CompLayout& l) {
    if (zr1Family()) {
        if (!model1or5()) HideVoltageTempRows(l);
        l[kRowCalibration].enabled = false;
    }
}

// Barometric, Calibration and Offset are hidden for channel 2, and list entries 1..5 are always
// dropped.
void FillComp2Rows(CompLayout& l) {
    l[kRowBarometric].shown = false;
    l[kRowCalibration].shown = false;
    l[kRowOffset].shown = false;
    l.listShown.assign(kComp2ListRows, true);
    hideList(l, 1, 5);
    HideComp2SignalRows(l);
}

void HideVoltageTempRows(CompLayout& l) { hideList(l, 21, 23); }

// Entries 8, 9..10, 17, 21..23 and 27..29 always go. Liquid delta heat decides whether 6..10 or
// 11..14 is hidden. Entries 15..17 survive only for a plain liquid without delta heat, or for gas.
// Overlapping ranges only repeat a hide.
void HideComp2SignalRows(CompLayout& l) {
    hideList(l, 17, 17);
    hideList(l, 8, 8);
    hideList(l, 21, 23);
    if (!IsFlagOn(FLAG_LIQUID_DELTA_HEAT)) hideList(l, 11, 14);
    else hideList(l, 6, 10);
    const bool plainLiquid = !IsFlagOn(FLAG_STEAM_DELTA_HEAT) && !IsFlagOn(FLAG_LIQUID_DELTA_HEAT) && IsFlagOn(FLAG_LIQUID);
    if (!(plainLiquid || IsFlagOn(FLAG_GAS))) hideList(l, 15, 17);
    hideList(l, 9, 10);
    hideList(l, 27, 29);
}

// ------------------------------------------------------------------ units

std::string compUnitU1() {
    // ZR1 takes the indicator unit label of the first flag that is on, in the order temperature,
    // density, pressure (pressure not for models 1 or 5), and otherwise returns empty. Other
    // families use the setup's temperature unit text.
    if (zr1Family()) {
        if (IsFlagOn(FLAG_COMP1_TEMPERATURE)) return unitLabel(kTemperatureLabel);
        if (IsFlagOn(FLAG_DENSITY_INPUT)) return unitLabel(kDensityLabel);
        if (!model1or5() && IsFlagOn(FLAG_COMP2_PRESSURE)) return unitLabel(kPressureLabel);
        return "";
    }
    return choiceText(gTemperatureUnits, gSetup.gUnitsTemperature);
}

std::string compUnitU2() {
    if (IsFlagOn(FLAG_COMP2_TEMPERATURE2)) return unitLabel(kTemperatureLabel);
    // Pressure is checked before density here. The pressure label gets "g" when
    // gIndicatorPresUnits is nonzero and "a" when it is zero; a label "psi" with nonzero units
    // gives "psig".
    if (IsFlagOn(FLAG_COMP2_PRESSURE))
        return unitLabel(kPressureLabel) + (gSetup.Indicators.gIndicatorPresUnits != 0 ? "g" : "a");
    if (IsFlagOn(FLAG_DENSITY_INPUT)) return unitLabel(kDensityLabel);
    return "";
}

// Checks the flags in the same order as compUnitU2, so the tag matches that unit; empty when none
// of the flags is on.
std::string compTagT2() {
    if (IsFlagOn(FLAG_COMP2_TEMPERATURE2)) return "4.2+-[-9999.99][9999.99]";
    if (IsFlagOn(FLAG_COMP2_PRESSURE)) return "4.3+[0][9999.999]";
    if (IsFlagOn(FLAG_DENSITY_INPUT)) return "4.4+[.0001][9999.9999]";
    return "";
}

// ------------------------------------------------------------------ layouts

void LayoutComp1BySignal(CompLayout& l, int row) {
    const std::string u1 = compUnitU1();
    const bool hasScale = CompInputHasScale(row);
    // Manual temperature and thermistor are excluded even when the signal has scale, so their
    // scale rows end up disabled and without a unit.
    const bool s = hasScale && row != kSignalManualTemp && row != kSignalThermistor;
    for (CompRow r : {kRowLowScale, kRowFullScale}) {
        l[r].enabled = s;
        l[r].unit = s ? u1 : "";
    }
    l[kRowCalibration].unit = u1;
    l[kRowOffset].unit = u1;

    // Models 1 and 5 show Default and enable it for a scaled input or RTD. Other models disable it
    // but leave its shown flag alone.
    if (model1or5()) {
        l[kRowDefault].shown = true;
        l[kRowDefault].enabled = hasScale || row == kSignalRtd;
        l[kRowDefault].unit = u1;
    } else {
        l[kRowDefault].enabled = false;
        l[kRowDefault].unit = "";
    }

    // The alarm-type rows are enabled only in ZR1 with an assigned signal. With LH4092 the alarm
    // pair is always disabled and the temp-total pair takes that enable instead; all four carry
    // the unit only when a holds.
    const bool a = zr1Family() && row != kSignalNotAssigned;
    const std::string ua = a ? u1 : "";
    if (!lh4092()) {
        for (CompRow r : {kRowLowAlarm, kRowHighAlarm}) {
            l[r].enabled = a;
            l[r].unit = ua;
        }
    } else {
        for (CompRow r : {kRowLowAlarm, kRowHighAlarm}) {
            l[r].enabled = false;
            l[r].unit = ua;
        }
        for (CompRow r : {kRowLowTempTotal, kRowHighTempTotal}) {
            l[r].enabled = a;
            l[r].unit = ua;
        }
    }
    // Offset is enabled for any assigned signal whatever the family, but it gets a unit only in
    // ZR1.
    l[kRowOffset].enabled = row != kSignalNotAssigned;
    l[kRowOffset].unit = ua;

    auto& stp = l[kRowSTPRef];
    // STPRef is editable only for liquid or gas with a temperature or pressure component. In the
    // pressure case, the setup's pressure unit goes through fnPressureUnitIndex to pick the text.
    if (IsFlagOn(FLAG_LIQUID) || IsFlagOn(FLAG_GAS)) {
        if (IsFlagOn(FLAG_COMP1_TEMPERATURE)) {
            stp.enabled = true;
            stp.unit = u1;
        } else if (IsFlagOn(FLAG_COMP2_PRESSURE)) {
            stp.enabled = true;
            const auto unit = static_cast<int16_t>(fnVal(gSetup.gUnitsPressure));
            stp.unit = choiceText(gPressureUnits, fnPressureUnitIndex(unit));
        } else {
            stp.enabled = false;
            stp.unit = "";
        }
    } else {
        stp.enabled = false;
        stp.unit = "";
    }

    // Density picks other entry tags for the scale, alarm and default rows; the temp-total rows
    // keep whatever tag they had.
    const bool density = IsFlagOn(FLAG_DENSITY_INPUT);
    const char* tag = density ? "4.6+-[-9999.99][9999.99]" : "4.3+-[-9999.99][9999.99]";
    for (CompRow r : {kRowFullScale, kRowLowScale, kRowLowAlarm, kRowHighAlarm}) l[r].tag = tag;
    l[kRowDefault].tag = density ? "4.6+-[-9999.999][9999.999]" : "4.3+-[-9999.999][9999.999]";
}

void LayoutComp2BySignal(CompLayout& l, int row) {
    const std::string u2 = compUnitU2();
    const std::string t2 = compTagT2();
    // Without scale, the scale rows lose their unit but keep their previous tag, since only the
    // scaled branch writes t2.
    if (CompInputHasScale(row)) {
        for (CompRow r : {kRowLowScale, kRowFullScale}) {
            l[r].enabled = true;
            l[r].unit = u2;
            l[r].tag = t2;
        }
        l[kRowLowAlarm].enabled = true;
        l[kRowHighAlarm].enabled = true;
    } else {
        for (CompRow r : {kRowLowScale, kRowFullScale}) {
            l[r].enabled = false;
            l[r].unit = "";
        }
        l[kRowLowAlarm].enabled = false;
        l[kRowHighAlarm].enabled = false;
    }
    // Default is enabled when any of the three component flags is on. STPRef needs pressure on gas
    // and Barometric needs pressure alone; neither gets a unit.
    const bool defaultOn = IsFlagOn(FLAG_COMP2_PRESSURE) || IsFlagOn(FLAG_DENSITY_INPUT) || IsFlagOn(FLAG_COMP2_TEMPERATURE2);
    l[kRowDefault].enabled = defaultOn;
    l[kRowDefault].unit = defaultOn ? u2 : "";
    l[kRowSTPRef].enabled = IsFlagOn(FLAG_COMP2_PRESSURE) && IsFlagOn(FLAG_GAS);
    l[kRowSTPRef].unit = "";
    l[kRowBarometric].enabled = IsFlagOn(FLAG_COMP2_PRESSURE);
    l[kRowBarometric].unit = "";
    l[kRowCalibration].unit = u2;
    l[kRowHighAlarm].unit = u2;
}
