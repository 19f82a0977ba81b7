/*
 * Keeps the setup's changed flag, the linearization editor selections, and shared helpers for
 * captions, message boxes and the save question. The two editor selections live in one state
 * struct reached through references, and a state reset puts both back to 0. fnAskSaveChanges links
 * the changed flag to the template service: it asks only when something is unsaved, and afterwards
 * it judges the save by whether the flag was cleared.
 */
#include "setup/program_state.h"

#include <cmath>

#include "platform/reset.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "setup/template_service.h"

namespace {
struct ProgramState {  // this module's globals, at their start values
    int16_t linTableSel = 0;
    int16_t linEditFromFlowInput = 0;
};
ProgramState state;
} // namespace
// The reset assigns a new value to state rather than replacing the object, so these references
// stay valid.
int16_t& gLinTableSel = state.linTableSel;
int16_t& gLinEditFromFlowInput = state.linEditFromFlowInput;

namespace {
const bool registered = plat::registerStateReset([] { state = {}; });
} // namespace

void ClearSetupChanged() { gSetup.gSetupChanged = 0; }
void SetSetupChanged() { gSetup.gSetupChanged = -1; }
bool fnSetupChanged() { return gSetup.gSetupChanged != 0; }

std::string mainCaptionText() {
    std::string caption = plat::appTitle();
    if (gBuiltInTemplate) caption += " : Template < " + gTemplateDescription + " >";
    else caption += " : File [ " + displayPath(gTemplateFile) + " ]";
    return caption;
}

void UpdateMainCaption() {
    emit templateService().mainCaptionChanged(mainCaptionText());
}

bool fnAskSaveChanges() {
    if (!fnSetupChanged()) return true;

    const std::string question = std::string(gBuiltInTemplate ? "This template" : "This file") +
                                 " has not been saved." + gCrLf + gCrLf +
                                 "Do you wish to save it now ?" + gCrLf + gCrLf;
    switch (MsgBox(question, vbYesNoCancel + vbQuestion)) {
    case vbNo: return true;
    case vbYes:
        if (!templateService().pressSaveAs()) {
            // Keep the setup: going on would lose the changes the person wanted saved.
            ShowErrorMessage("Error checking template overwrite.", "Save As is not available.");
            return false;
        }
        // True only if the changed flag is clear after the Save As, so a save that leaves it set
        // counts as not done and the setup is kept.
        return !fnSetupChanged();
    // Cancel, and any other answer, keeps the current setup.
    default: return false;
    }
}

std::string fnSubstModelName(const std::string& text) {
    return fnReplaceText(text, "<<ModelName>>", gModelName);
}

void ShowErrorMessage(const std::string& text, const std::string& why) {
    MsgBox(text + gCrLf + gCrLf + why, vbExclamation);
}

void ReportTemplateSaveError(const std::string& section, const std::string& why) {
    const std::string text = "Error saving template section " + section;
    if (why.empty()) MsgBox(text, vbOKOnly);
    else ShowErrorMessage(text, why);
}

void fnRangeMessage(const std::string& minValue, const std::string& maxValue) {
    MsgBox("Please enter a value between " + minValue + ", " + maxValue, vbExclamation);
}

void fnCheckDeviceID(std::string& boxText) {
    constexpr int kMin = 0, kMax = 99;
    // Rounded in double so that a huge number is simply out of range.
    double id = std::nearbyint(fnVal(boxText));
    // The negated form also rejects a NaN, which compares false both ways. Example: "150" shows
    // the message and stores "00".
    if (!(id >= kMin && id <= kMax)) {
        MsgBox("Device ID range must be between  " + fnStr(kMin) + " and  " + fnStr(kMax),
               vbExclamation);
        boxText = "0";
        id = 0;
    }
    gSetup.gCommDeviceID = fnFormat(id + 0.0, "00");  // + 0.0: no "-00" for -0.4
}

bool CompInputHasScale(int code) {
    switch (code) {
    case 2: case 3: case 4: case 6: case 7: case 9: case 10: case 12: case 13: case 15: case 16:
        return true;
    default: return code >= 18 && code <= 30;
    }
}

bool FlowmeterUsesTable(int type) {
    return (type >= 6 && type <= 9) || type == 20;
}

void SetPumpFunctionText(int relayIndex) {
    // relayIndex counts from 0, so index 2 is the third relay; the batcher test matters only for
    // that index.
    gRelayFunctionNames[20] = relayIndex == 2 && IsFlagSet(FLAG_BATCHER) ? "Pump" : "Not Assigned";
}

// Each path writes only some elements, and the rest keep what the caller passed in; element 2 is
// never written here.
void BuildLinearizationHeadings(HeadingPair& upper, HeadingPair& lower) {
    const FlowInputListSel sel = templateService().flowInputListSel();
    const bool family1 = IsFlagSet(FLAG_FAMILY_ZR1);
    const auto& ind = gSetup.Indicators;

    if (IsFlagSet(FLAG_ANALOG_INPUT)) {
        const bool squareLaw = IsFlagSet(FLAG_SQRLAW_METER);
        // A square-law meter whose SquareLawType selection is 6 takes the correction-factor
        // headings of the next branch instead.
        if (squareLaw && sel.SquareLawType != 6) {
            upper[0] = "Rn ";
            lower[1] = "";
            upper[1] = "DP Factor";
        } else if (IsFlagSet(FLAG_LINEAR_METER) || squareLaw) {
            if (family1) {
                // Only the first family shows the flow unit; its unit is the free volume label.
                upper[0] = "Flow ";
                lower[0] = "(" + ind.gUnitLabelVol + " " +
                           choiceText(gTimeBaseUnits, ind.gIndicatorTimebase) + ")";
            } else {
                upper[0] = "Rn ";
            }
            lower[1] = "";
            upper[1] = "Cor. Factor";
        }
    } else if (IsFlagSet(FLAG_PULSE_INPUT) && IsFlagSet(FLAG_LINEAR_METER)) {
        if (IsFlagSet(FLAG_UVC_METER)) {
            lower[0] = "(Hz/cstks)";
            upper[0] = "";
        } else {
            lower[0] = "(hz)";
            upper[0] = "Freq. ";
        }
        lower[1] = IsFlagSet(FLAG_FAMILY_RQV) ? "(P/dm3)" : "(pulses/" + ind.gUnitLabelVol + ")";
        upper[1] = "K ";
    }

    // Runs after the signal branches and overrides both lower headings for flowmeter type 20. The
    // self-diagnostic table (2) gets the B/A pair; tables A and B get the plain pair.
    if (sel.FlowmeterType == 20) {
        if (gLinTableSel == 2) {
            lower[0] = "RoB";
            lower[1] = "StB/StA";
        } else {
            lower[0] = "Ro";
            lower[1] = "St";
        }
    }
}
