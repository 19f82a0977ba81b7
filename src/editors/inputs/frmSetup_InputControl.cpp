/*
 * Builds the Control Inputs setup dialog and keeps the function chosen for each of the three
 * control inputs. One table lists every function with its code, the input it belongs to, its
 * caption and its position, and the constructor makes one radio button per entry inside that
 * input's group box, indexed by code. loadValues copies gSetup.gCtrlInput into CtrlInput and
 * checks the matching buttons, a click writes the clicked code into CtrlInput for its input, and
 * storeValues copies CtrlInput back into gSetup. applyConditions hides or disables buttons by
 * model and by the batcher flag.
 */
#include "editors/inputs/frmSetup_InputControl.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "editors/common/dialog_controls.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {
// Models 1 and 5 share the rules for Print (code 11) and for codes 1 and 100 below.
bool familyOne(int model) { return model == 1 || model == 5; }

// Frames as laid out in twips: left, top, width, height.
constexpr int kFrames[3][4] = {{120, 120, 3615, 975}, {120, 1080, 3615, 975}, {120, 2040, 3615, 1335}};
} // namespace

const std::vector<ControlInputOption>& controlInputOptions() {
    // Each entry is code, input (0..2), caption, then left and top in twips inside its group box.
    // Codes are unique, so a code alone finds its input; inputs 1 and 2 each offer a Print, under
    // codes 11 and 3.
    static const std::vector<ControlInputOption> options = {
        {5, 0, "Start", 360, 360},          {6, 0, "Reset / Start", 360, 600},
        {0, 0, "Not Used", 1800, 360},      {1, 0, "Inhibit totalization", 1800, 600},
        {7, 1, "Stop", 360, 360},           {8, 1, "Stop / Reset", 360, 600},
        {11, 1, "Print", 1800, 120},        {2, 1, "Reset total", 1800, 360},
        {100, 1, "Not Used", 1800, 600},    {9, 2, "Reset batch", 360, 360},
        {3, 2, "Print", 360, 600},          {300, 2, "Not Assigned", 360, 840},
        {10, 2, "Key Lock", 1800, 360},     {4, 2, "Acknowledge", 1800, 600},
    };
    return options;
}

// Only code 11 depends on the model: on models other than 1 and 5 that button is hidden, and every
// other button is shown.
bool controlInputShown(int code, int model) { return code != 11 || familyOne(model); }

// Codes 5 to 9 are enabled only with the batcher flag. Codes 1 and 100 mirror each other: code 1
// on model 5 is enabled only without a batcher and on model 2 always, while code 100 is always
// enabled on model 5 and on model 2 only without a batcher.
bool controlInputEnabled(int code, bool batcher, int model) {
    switch (code) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: return batcher;
    case 1: return familyOne(model) ? !batcher : true;
    case 11: return familyOne(model) && !batcher;
    case 2: return !batcher;
    case 100: return familyOne(model) ? true : !batcher;
    // Codes 0, 3, 4, 10 and 300 reach here and, being in the table, are always enabled; a code
    // outside the table is not.
    default: return controlInputOf(code) >= 0;
    }
}

// Searches the table in order; -1 for a code that no option has.
int controlInputOf(int code) {
    for (const auto& o : controlInputOptions())
        if (o.code == code) return o.input;
    return -1;
}

frmSetup_InputControl::frmSetup_InputControl(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_InputControl");
    setWindowTitle("Setup/Input/Control Inputs");

    for (int k = 0; k < 3; ++k) {
        const auto& f = kFrames[k];
        fraCtrlInp[k] = makeGroupBox(this, arrayName("fraCtrlInp", k), QString("Control Input %1").arg(k + 1),
                                     twipsRect(f[0], f[1], f[2], f[3]));
    }
    for (const auto& o : controlInputOptions()) {
        // Buttons at left 360 are 1420 twips wide; those at left 1800 reach to 60 twips short of
        // the box's 3615 width, 3615 - 1800 - 60 = 1755.
        const int width = o.left < 1800 ? 1420 : 3615 - o.left - 60;
        optCtrlInput[o.code] = makeOption(fraCtrlInp[o.input], arrayName("optCtrlInput", o.code), o.caption,
                                          twipsRect(o.left, o.top, width, 255));
        const int code = o.code;
        // toggled fires for the button turned off as well as the one turned on, so only the newly
        // checked one acts; while LoadingForm is set, checks made in code record no change.
        connect(optCtrlInput[o.code], &QRadioButton::toggled, this, [this, code](bool on) {
            if (on && !LoadingForm) optCtrlInput_Click(code);
        });
    }
    SystemInputOK = makeButton(this, "SystemInputOK", "OK", twipsRect(345, 3660, 1485, 330));
    SystemInputCancel = makeButton(this, "SystemInputCancel", "Cancel", twipsRect(1920, 3660, 1485, 330));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", twipsRect(120, 4080, 3615, 375));
    setFixedSize(twipsRect(0, 0, 3960, 4668).size());

    setButtons(SystemInputOK, SystemInputCancel);
    setHelpLine(pnlMiniHelp);
    for (int k = 0; k < 3; ++k) setHelp(fraCtrlInp[k], "Set the control input " + std::to_string(k + 1));
}

QRadioButton* frmSetup_InputControl::option(int code) const {
    return code >= 0 && code <= kMaxCode ? optCtrlInput[code] : nullptr;
}

void frmSetup_InputControl::optCtrlInput_Click(int code) {
    const int input = controlInputOf(code);
    if (input < 0) return;
    // Repeats the model rule so code 11 is not stored for models other than 1 and 5.
    if (code == 11 && gModelNumber != 1 && gModelNumber != 5) return;
    CtrlInput[input] = static_cast<int16_t>(code);
    markChanged();
}

void frmSetup_InputControl::storeValues() {
    for (int k = 0; k < 3; ++k) gSetup.gCtrlInput[k] = CtrlInput[k];
}

// After storing, DialogChanged is cleared so the dialog no longer counts as changed.
void frmSetup_InputControl::SaveControlInputs() {
    storeValues();
    DialogChanged = 0;
}

bool frmSetup_InputControl::loadValues() {
    for (int k = 0; k < 3; ++k) {
        CtrlInput[k] = gSetup.gCtrlInput[k];
        const int code = CtrlInput[k];
        // A code of another input's option would select that input's option and
        // overwrite its function, so it counts as naming no option here.
        if (controlInputOf(code) == k) {
            option(code)->setChecked(true);
        } else {
            ShowErrorMessage("Error loading Control Inputs.", "Control Input " + std::to_string(k + 1) +
                                                                  " holds code " + std::to_string(code) +
                                                                  ", which names none of its functions.");
        }
    }
    // A code naming none of its input's functions is reported but not rejected: CtrlInput keeps
    // it, and no button of that input is checked here.
    return true;
}

void frmSetup_InputControl::applyConditions() {
    const bool batcher = IsFlagSet(FLAG_BATCHER) != 0;
    for (const auto& o : controlInputOptions()) {
        QRadioButton* b = optCtrlInput[o.code];
        // Evaluated anew on each call, so a change of model or of the batcher flag shows only once
        // this runs again.
        b->setVisible(controlInputShown(o.code, gModelNumber));
        b->setEnabled(controlInputEnabled(o.code, batcher, gModelNumber));
    }
}
