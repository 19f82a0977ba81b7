/*
 * Builds unit texts from the setup. The pressure unit is a number stored as text that indexes
 * gDPUnits, and it is checked against that list first. An item's label is chosen by its code from
 * the indicator labels, with rate codes adding the time base. Codes 23 and 27 choose by feature
 * flags, where density wins over temperature, and temperature wins over pressure.
 */
#include "setup/unit_labels.h"

#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"

std::string fnPressureUnitName() {
    bool overflow = false;
    const int16_t unit = fnCInt(fnVal(gSetup.gUnitsPressure), &overflow);
    // A stored "-1", a number too large for 16 bits, or any index at or past the list's end shows
    // an error and gives "*ERR*".
    if (overflow || unit < 0 || static_cast<size_t>(unit) >= gDPUnits.size()) {
        ShowErrorMessage("Error getting current DP Units",
                         "The pressure unit number \"" + gSetup.gUnitsPressure + "\" is not one of the known units.");
        return "*ERR*";
    }
    return gDPUnits[static_cast<size_t>(unit)];
}

namespace {
// Pressure label with its reference: "a" absolute, "g" gauge.
std::string pressureLabel(bool absolute) {
    const IndicatorsRecord& ind = gSetup.Indicators;
    return ind.gIndicatorUnitLabel[4] + (absolute ? "a" : "g");
}
} // namespace

std::string fnItemUnitLabel(long code, long mode) {
    const IndicatorsRecord& ind = gSetup.Indicators;
    // Looked up once for every code, although only the rate codes 5 to 7 append it.
    const std::string& timeBase = choiceText(gTimeBaseUnits, ind.gIndicatorTimebase);
    std::string label;
    switch (code) {
    case 1: label = ind.gUnitLabelMass; break;
    case 2:
    case 3: label = ind.gUnitLabelVol; break;
    case 5: label = ind.gUnitLabelMass + timeBase; break;
    case 6:
    case 7: label = ind.gUnitLabelVol + timeBase; break;
    case 8: label = ind.gIndicatorUnitLabel[3]; break;
    case 12: label = ind.gIndicatorUnitLabel[1]; break;
    // These codes have no unit, so they keep an empty label; with mode 4 they give just "/P".
    case 16:
    case 17:
    case 18:
    case 19:
    case 20: break;
    case 23:
        // Pressure reads absolute here when the compensation's absolute flag is set or
        // gIndicatorPresUnits is 0, so a gauge setting of 1 with that flag still gives label[4] +
        // "a".
        if (IsFlagSet(FLAG_DENSITY_INPUT))
            label = ind.gIndicatorUnitLabel[1];
        else if (IsFlagSet(FLAG_COMP1_TEMPERATURE))
            label = ind.gIndicatorUnitLabel[3];
        else if (IsFlagSet(FLAG_COMP2_PRESSURE))
            label = pressureLabel(IsFlagSet(FLAG_COMP2_ABS_PRESSURE) || ind.gIndicatorPresUnits == 0);
        break;
    case 27:
        // Unlike code 23, this ignores the absolute-pressure flag: only gIndicatorPresUnits == 0
        // makes the label absolute.
        if (IsFlagSet(FLAG_DENSITY_INPUT))
            label = ind.gIndicatorUnitLabel[1];
        else if (IsFlagSet(FLAG_COMP2_TEMPERATURE2))
            label = ind.gIndicatorUnitLabel[3];
        else if (IsFlagSet(FLAG_COMP2_PRESSURE))
            label = pressureLabel(ind.gIndicatorPresUnits == 0);
        break;
    default: label = "*ERR*"; break;
    }
    if (mode == 4) label += "/P";
    return label;
}
