/*
 * Builds a dialog that picks one function code for each of three control inputs, using a table
 * that pairs the setup's function list with fixed twip positions. The constructor gives each input
 * a group box sized from the span of its options' tops, and stores each radio button in
 * optCtrlInput at the index of its code. loadValues copies gCtrlInput into the CtrlInput working
 * copy and checks the matching buttons. A click writes its code into CtrlInput, and storeValues
 * copies CtrlInput back through fields(). applyConditions hides or disables options by model and
 * the batcher flag, and arrangeLayout moves rows up on models outside models 1 and 5.
 */
#include "editors/inputs/frmSetup_InputControl.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "kit/dialog_controls.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {
// Models 1 and 5 form the family that the rules below treat apart; for example, code 11 is shown
// only for them.
bool familyOne(int model) { return model == 1 || model == 5; }
// Pixel height of one option row. arrangeLayout also shifts rows by this amount, so a row and the
// gap it closes stay the same size.
constexpr int kRow = 22;

} // namespace

// Joins controlInputFunctions with kPlaces by code, in the order of the function list. A function
// with no place gets no option, and a code listed twice in kPlaces would give two options.
const std::vector<ControlInputOption>& controlInputOptions() {
    // Where each function's option sits; the functions and their captions are
    // the setup's, which the setup check names them by as well.
    struct Place {
        // left and top are in twips, relative to the input's frame, so the same place such as
        // {360, 360} recurs in different inputs.
        int code, left, top;
    };
    static constexpr Place kPlaces[] = {
        {5, 360, 360},   {6, 360, 600},   {0, 1800, 360}, {1, 1800, 600},   {7, 360, 360},
        {8, 360, 600},   {11, 1800, 120}, {2, 1800, 360}, {100, 1800, 600}, {9, 360, 360},
        {3, 360, 600},   {300, 360, 840}, {10, 1800, 360}, {4, 1800, 600},
    };
    // The static local is built on the first call and shared by every caller afterwards.
    static const std::vector<ControlInputOption> options = [] {
        std::vector<ControlInputOption> all;
        for (const ControlInputFunction& f : controlInputFunctions())
            for (const Place& p : kPlaces)
                if (p.code == f.code) all.push_back({f.code, f.input, f.caption, p.left, p.top});
        return all;
    }();
    return options;
}

// Only code 11 depends on the model; every other code is always shown. For example, (11, 2) gives
// false and (11, 5) gives true.
bool controlInputShown(int code, int model) { return code != 11 || familyOne(model); }

// Worked cases: code 1 on model 5 with the batcher flag set gives false, while on model 2 it gives
// true whatever the flag. Code 100 on model 2 with the flag set gives false.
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
    // A code with no case of its own is enabled only when some option carries it.
    default: return controlInputOf(code) >= 0;
    }
}

// Linear search of the option table; the first match wins.
int controlInputOf(int code) {
    for (const auto& o : controlInputOptions())
        if (o.code == code) return o.input;
    return -1;
}

frmSetup_InputControl::frmSetup_InputControl(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_InputControl");
    setWindowTitle("Setup/Input/Control Inputs");

    // The design's rows of 240 twips and columns at 360 and 1800 twips, in
    // pixels that fit the captions of today's fonts.
    constexpr int kTitle = 20, kColumn[2] = {12, 156}, kColumnWidth[2] = {140, 150};
    constexpr int kFrameWidth = 316;
    int top = 8;
    // One pass per input, 0..2. Each frame is placed below the previous one.
    for (int k = 0; k < 3; ++k) {
        // Sentinels bracket the lowest and highest top among this input's options.
        int firstTop = 100000, lastTop = 0;
        for (const auto& o : controlInputOptions())
            if (o.input == k) {
                firstTop = std::min(firstTop, o.top);
                lastTop = std::max(lastTop, o.top);
            }
        // For example, tops 360 and 600 give (600-360)/240+1 = 2 rows, so the frame is 20+2*22+8 =
        // 72 px high.
        const int rows = (lastTop - firstTop) / 240 + 1;
        const int height = kTitle + rows * kRow + 8;
        fraCtrlInp[k] = makeGroupBox(this, arrayName("fraCtrlInp", k), QString("Control Input %1").arg(k + 1),
                                     QRect(8, top, kFrameWidth, height));
        for (const auto& o : controlInputOptions()) {
            if (o.input != k) continue;
            // Places at 1800 twips go to the right column (x 156), and all others go to the left
            // column (x 12).
            const int c = o.left < 1800 ? 0 : 1;
            // A top of 600 with firstTop 360 lands at 20 + 1*22 = 42 px inside the frame.
            optCtrlInput[o.code] = makeOption(fraCtrlInp[k], arrayName("optCtrlInput", o.code), o.caption,
                                              QRect(kColumn[c], kTitle + (o.top - firstTop) / 240 * kRow,
                                                    kColumnWidth[c], kRow));
            const int code = o.code;
            // Only the switch-on edge counts, and it is skipped while LoadingForm is set, so
            // checks made during loading record nothing.
            connect(optCtrlInput[o.code], &QRadioButton::toggled, this, [this, code](bool on) {
                if (on && !LoadingForm) optCtrlInput_Click(code);
            });
        }
        // Leaves a 4 px gap between stacked frames.
        top += height + 4;
    }
    top += 6;
    SystemInputOK = makeButton(this, "SystemInputOK", "OK", QRect(30, top, 120, 26));
    SystemInputCancel = makeButton(this, "SystemInputCancel", "Cancel", QRect(174, top, 120, 26));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, top + 34, kFrameWidth, 25));
    // The width leaves an 8 px margin on each side of the frames; the height stacks the buttons,
    // help line and bottom margin.
    setFixedSize(kFrameWidth + 16, top + 34 + 25 + 8);

    setButtons(SystemInputOK, SystemInputCancel);
    setHelpLine(pnlMiniHelp);
    for (int k = 0; k < 3; ++k) setHelp(fraCtrlInp[k], "Set the control input " + std::to_string(k + 1));
}

// Bounds-checked lookup. It returns null for a code outside 0..kMaxCode or for a code that has no
// option.
QRadioButton* frmSetup_InputControl::option(int code) const {
    return code >= 0 && code <= kMaxCode ? optCtrlInput[code] : nullptr;
}

// Changes only the working copy; the setup itself changes when storeValues runs.
void frmSetup_InputControl::optCtrlInput_Click(int code) {
    const int input = controlInputOf(code);
    if (input < 0) return;
    // Repeats controlInputShown's rule for code 11, so a hidden option cannot set a code.
    if (code == 11 && gModelNumber != 1 && gModelNumber != 5) return;
    CtrlInput[input] = static_cast<int16_t>(code);
    markChanged();
}

std::vector<FieldBinding> frmSetup_InputControl::fields() {
    std::vector<FieldBinding> rows;
    // One binding per input, pairing gSetup.gCtrlInput[k] with CtrlInput[k].
    for (std::size_t k = 0; k < CtrlInput.size(); ++k) rows.push_back(bindWhole(gSetup.gCtrlInput[k], CtrlInput[k]));
    return rows;
}

void frmSetup_InputControl::storeValues() { storeFields(fields()); }

void frmSetup_InputControl::SaveControlInputs() {
    storeValues();
    // Clears the changed flag after writing, so closing afterwards sees nothing left to save.
    DialogChanged = 0;
}

void frmSetup_InputControl::arrangeLayout() {
    // Models 1 and 5 keep the layout as the constructor built it.
    if (familyOne(gModelNumber)) return;
    // Input 2's "Print" row only exists on the first family: close the gap.
    for (const auto& o : controlInputOptions())
        if (o.input == 1) optCtrlInput[o.code]->move(optCtrlInput[o.code]->x(), optCtrlInput[o.code]->y() - kRow);
    // Every option of input index 1 has moved up a row, so that frame loses one row of height.
    fraCtrlInp[1]->resize(fraCtrlInp[1]->width(), fraCtrlInp[1]->height() - kRow);
    // Everything below frame 1 moves up by the same row. Each call shifts the controls again.
    for (QWidget* w : {static_cast<QWidget*>(fraCtrlInp[2]), static_cast<QWidget*>(SystemInputOK),
                       static_cast<QWidget*>(SystemInputCancel), static_cast<QWidget*>(pnlMiniHelp)})
        w->move(w->x(), w->y() - kRow);
    setFixedSize(width(), height() - kRow);
}

bool frmSetup_InputControl::loadValues() {
    loadFields(fields());
    for (int k = 0; k < 3; ++k) {
        // The stored int16 code, widened so it can be compared with option codes.
        int code = CtrlInput[k];
        // A setup that never held control inputs (the second family's) has 0
        // everywhere; the instrument takes 0 on inputs 2 and 3 as unused, so
        // those options show it. The stored 0 stays until the user picks.
        if (code == 0 && k == 1) code = 100;
        // The stored 0 in CtrlInput is left as it is; only the option to show changes.
        if (code == 0 && k == 2) code = 300;
        // -1 when no option shows the code, otherwise the input whose option does.
        const int owner = controlInputOf(code);
        if (owner == k) {
            // owner ≥ 0 means the constructor made a button for this code, so option() is not null
            // here.
            option(code)->setChecked(true);
        } else if (owner < 0) {
            ShowErrorMessage("Error loading Control Inputs.", "Control Input " + std::to_string(k + 1) +
                                                                  " holds code " + std::to_string(code) +
                                                                  ", which names none of its functions.");
        }
        // A code of another input's option selects nothing here: selecting it
        // would change that other input's function.
    }
    // The load always succeeds; an unknown code is only reported, not refused.
    return true;
}

void frmSetup_InputControl::applyConditions() {
    // The batcher flag is read once per call and applied to every option.
    const bool batcher = IsFlagSet(FLAG_BATCHER) != 0;
    for (const auto& o : controlInputOptions()) {
        QRadioButton* b = optCtrlInput[o.code];
        b->setVisible(controlInputShown(o.code, gModelNumber));
        b->setEnabled(controlInputEnabled(o.code, batcher, gModelNumber));
    }
}
