/*
 * Builds the relay dialog and drives it from relay_rules.h: the rules decide which function rows
 * this relay offers, which mode rows a function offers, and how each field group is enabled,
 * captioned, tagged and filled. Load reads the mode and function codes into ModeIndex and
 * FunctionIndex, shows the matching rows, then reads the four values. A pick in either grid
 * updates its index and reruns ConfigureRelayFields. The same bindings from fields() serve load
 * and store, so the codes are stored from the two indexes and the values from the boxes.
 */
#include "editors/system/frmSetup_Relay.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "kit/LeaveCheck.h"
#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "editors/system/relay_rules.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/choice_lists.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {

// Rows are hidden before they are shown, so a row named in both lists ends up shown.
void applyRows(GridList* grid, const GridRowChange& change) {
    for (int row : change.hide) HideGridRow(grid, row);
    for (int row : change.show) ShowGridRow(grid, row);
}

// The index is not checked here; loadValues refuses any relay outside 0..3 before fields() reaches
// this.
RelayRecord& relayRecord(int index) { return gSetup.gRelay[static_cast<std::size_t>(index)]; }

} // namespace

frmSetup_Relay::frmSetup_Relay(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_Relay");
    setWindowTitle(kCaption);
    setFixedSize(540, 366);

    Frame3D1 = makeFrame(this, "Frame3D1", QRect(8, 8, 240, 318));
    Label5 = makeLabel(Frame3D1, "Label5", "Function", QRect(8, 6, 200, 18));
    RelayFunction = new GridList(Frame3D1);
    RelayFunction->setObjectName("RelayFunction");
    RelayFunction->setGeometry(8, 24, 224, 170);
    Label6 = makeLabel(Frame3D1, "Label6", "Mode", QRect(8, 202, 200, 18));
    RelayMode = new GridList(Frame3D1);
    RelayMode->setObjectName("RelayMode");
    RelayMode->setGeometry(8, 220, 224, 90);  // all five modes
    for (GridList* g : {RelayFunction, RelayMode}) g->setLoadingFlag(&LoadingForm);

    Frame3D2 = makeFrame(this, "Frame3D2", QRect(256, 8, 276, 272));
    struct FieldRow {
        QLabel** label;
        const char* labelName;
        const char* caption;
        NumericBox** box;
        const char* boxName;
        const char* tag;
        int width;
        UpDown** spin;
        int spinMax;
        UpDown::Form form;
        QLabel** unit;
        const char* unitName;
        const char* unitCaption;
    } const rows[] = {
        {&lblLimitSetpoint, "lblLimitSetpoint", "Limit Setpoint", &LimitSetpoint, "LimitSetpoint",
         kLimitSetpointLoadTag, 130, &LimitSetpoint_UpDn, 999999, UpDown::Form::ClampBuddy, &LimitSetPointUnit,
         "LimitSetPointUnit", "units"},
        {&lblHysterisis, "lblHysterisis", "Hysteresis", &Hysterisis, "Hysterisis", kHysterisisLoadTag, 130,
         &Hysterisis_UpDn, 999999, UpDown::Form::ClampBuddy, &HysterisisUnit, "HysterisisUnit", "units"},
        {&lblPulseWidth, "lblPulseWidth", "Relay Duration", &PulseWidth, "PulseWidth", kPulseWidthLoadTag, 70,
         &PulseWidth_UpDn, 9, UpDown::Form::ClampBuddy, &PulseWidthUnit, "PulseWidthUnit", "Seconds"},
        // The delay's spin has no handler of its own: the field's change counts.
        {&lblRelayNDelay, "lblRelayNDelay", "Relay n Delay", &RelayNDelay, "RelayNDelay", kRelayNDelayLoadTag, 70,
         &RelayNDelay_UpDn, 999999, UpDown::Form::None, &RelayNDelayUnits, "RelayNDelayUnits", "Seconds"},
    };
    // Each row takes 52 pixels from y = 6, so the rows start at 6, 58, 110 and 162 and Reset Alarm
    // lands at 218. Each unit label sits 24 pixels past its box: x = 162 for the 130-wide boxes, x
    // = 102 for the 70-wide ones.
    int y = 6;
    for (const auto& r : rows) {
        *r.label = makeLabel(Frame3D2, r.labelName, r.caption, QRect(8, y, 200, 18));
        *r.box = makeNumericBox(Frame3D2, r.boxName, r.tag, QRect(8, y + 18, r.width, 24));
        *r.spin = new UpDown(Frame3D2, *r.box, 0, r.spinMax, r.form);
        (*r.spin)->placeBesideBuddy();
        *r.unit = makeLabel(Frame3D2, r.unitName, r.unitCaption, QRect(8 + r.width + 24, y + 20, 110, 20));
        y += 52;
    }
    ResetAlarm = new QCheckBox("Reset Alarm", Frame3D2);
    ResetAlarm->setObjectName("ResetAlarm");
    ResetAlarm->setGeometry(8, y + 4, 200, 22);
    // "Reset Alarm" only explains itself: ticking it stores nothing, so it is
    // no edit either.
    ignoreChanges(ResetAlarm);

    cmdOK = makeButton(this, "cmdOK", "OK", QRect(342, 290, 90, 28));
    cmdCancel = makeButton(this, "cmdCancel", "Cancel", QRect(442, 290, 90, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 334, 524, 24));

    // The group order must match RelayGroup, which setGroupEnabled indexes by. The order inside a
    // group does not matter, since every control in it is switched together.
    groups_ = {{
        {LimitSetpoint_UpDn, LimitSetpoint, lblLimitSetpoint, LimitSetPointUnit},
        {Hysterisis_UpDn, Hysterisis, lblHysterisis, HysterisisUnit},
        {PulseWidth_UpDn, PulseWidth, PulseWidthUnit, lblPulseWidth},
        {RelayNDelay_UpDn, RelayNDelay, lblRelayNDelay, RelayNDelayUnits},
    }};

    setButtons(cmdOK, cmdCancel);
    setHelpLine(pnlMiniHelp);
    setHelp({LimitSetpoint, lblLimitSetpoint, LimitSetPointUnit}, "Assign a setpoint for the relay");
    setHelp({Hysterisis, lblHysterisis, HysterisisUnit}, "Assign a hysteresis setpoint");
    setHelp({PulseWidth, lblPulseWidth, PulseWidthUnit}, "Assign the signal pulse duration to the relay");
    setHelp(RelayNDelay, "Enter the Relay Delay");
    setHelp(RelayFunction, "Select the process variable, totalizer or alarm to assign");
    setHelp(RelayMode, "Select the type of isolated relay output");
    setHelp(ResetAlarm, "Allow for resetting outstanding alarms after prompting operator");
    setHelp({Frame3D1, Frame3D2, pnlMiniHelp}, "");

    // The pulse width is refused, not clamped, outside 0.0..999.9.
    PulseWidth->setRangeCheck(NumericBox::RangeCheck::EntryOnly);
    // The check returns the message for any text that reads below 0 or above 999.9, such as 1000,
    // and no text otherwise; 999.9 itself passes.
    LeaveCheck::attach(PulseWidth, [](const std::string& text) {
        const double v = fnVal(text);
        return v < 0 || v > 999.9 ? std::string("Relay Pulse Width must be between 0.0 and 999.9.") : std::string();
    });

    // Picks raised during Load are ignored, because loadValues sets the indexes and selects the
    // rows itself.
    connect(RelayFunction, &GridList::picked, this, [this](int row, PickSource source) {
        if (source != PickSource::Load) FillRelayModeForFunction(row);
    });
    // A mode pick changes only ModeIndex and the dependent fields; the function and its offered
    // mode rows stay as they are.
    connect(RelayMode, &GridList::picked, this, [this](int row, PickSource source) {
        if (source == PickSource::Load) return;
        ModeIndex = static_cast<int16_t>(row);
        ConfigureRelayFields();
    });

    frame.checkSetupOnOk = true;
    frame.loadErrorText = "Error loading relays screen.";
}

void frmSetup_Relay::setGroupEnabled(int group, bool enabled) {
    for (QWidget* w : groups_[static_cast<std::size_t>(group)]) w->setEnabled(enabled);
}

bool frmSetup_Relay::loadValues() {
    // gChannelIndex is 0-based, so a value of 4 is refused with "There is no relay 5." and Load
    // fails.
    RelayIndex = gChannelIndex;
    if (RelayIndex < 0 || RelayIndex > 3) {
        ShowErrorMessage("Error loading relays screen.", "There is no relay " + fnStr(RelayIndex + 1) + ".");
        return false;
    }
    setWindowTitle(toQ(std::string(kCaption) + blankNumberText(RelayIndex + 1)));
    if (gTemplateV425) SetPumpFunctionText(RelayIndex);
    // ConfigureRelayFields can replace these tags, so each load starts the four boxes from their
    // load tags again.
    LimitSetpoint->setTag(kLimitSetpointLoadTag);
    PulseWidth->setTag(kPulseWidthLoadTag);
    Hysterisis->setTag(kHysterisisLoadTag);
    RelayNDelay->setTag(kRelayNDelayLoadTag);
    FillGridFromArray(RelayFunction, "Relay function", gRelayFunctionNames, kFunctionCount, "");
    FillGridFromArray(RelayMode, "Relay Mode strings.", gRelayModeNames, kModeCount, "");
    const std::vector<FieldBinding> rows = fields();
    // The two codes come first so that FunctionIndex and ModeIndex hold the stored rows before the
    // grids' rows are chosen from them.
    loadFields(std::span(rows).first(kCodeFields));
    SetRelayFunctionRows();
    LoadRelayFunction();
    // The values load after LoadRelayFunction has run ConfigureRelayFields for the stored function
    // and mode, so the boxes carry that choice's tags when they are read.
    loadFields(std::span(rows).subspan(kCodeFields));
    // This runs again now that the boxes hold the loaded values, because the rules read the
    // setpoint and pulse width texts and may rewrite them.
    ConfigureRelayFields();
    FillRelayModeForFunction(FunctionIndex);
    RelayFunction->setRow(FunctionIndex);
    SetCellHighlight(RelayFunction, true);
    RelayMode->setRow(ModeIndex);
    SetCellHighlight(RelayMode, true);
    return true;
}

void frmSetup_Relay::SetRelayFunctionRows() {
    // Every function row is hidden first, so only the rows this relay's rules list stay shown,
    // whatever an earlier state showed.
    HideGridRows(RelayFunction, 0, kFunctionCount - 1);
    for (int row : RelayFunctionRowsShown(RelayIndex)) ShowGridRow(RelayFunction, row);
}

void frmSetup_Relay::LoadRelayFunction() {
    SelectGridRow(RelayFunction, FunctionIndex);
    // The mode list offers the function's modes before it selects one: the
    // stored mode then settles as a pick of the function would settle it,
    // and never on a row this model does not offer.
    SelectRelayModeRow();
    FillRelayModeForFunction(FunctionIndex);
}

void frmSetup_Relay::FillRelayModeForFunction(int function) {
    // The mode is not reset here: ModeIndex keeps its row and is reselected among the rows the new
    // function offers.
    FunctionIndex = static_cast<int16_t>(function);
    applyRows(RelayMode, FillRelayModeRows(function));
    SelectGridRow(RelayMode, ModeIndex);
    ConfigureRelayFields();
}

void frmSetup_Relay::SelectRelayModeRow() {
    // The grid is enabled before the rules run, so when they leave change.enabled empty the grid
    // stays enabled.
    RelayMode->setEnabled(true);
    const GridRowChange change = SelectRelayModeRows(FunctionIndex);
    applyRows(RelayMode, change);
    if (change.enabled) RelayMode->setEnabled(*change.enabled);
}

std::vector<FieldBinding> frmSetup_Relay::fields() {
    RelayRecord& rec = relayRecord(RelayIndex);
    // RelayFunctionKept takes the 1-based relay number, while RelayFunctionRowsShown and the
    // rules' ConfigureRelayFields take the 0-based RelayIndex.
    return {
        // A function with a single mode, or none, decides the mode itself:
        // only a mode the function leaves to the person is named at the opening.
        bindCode(rec.Mode, StoredForm::BlankCode, ModeIndex, kModeCount, -1)
            .named("Mode")
            .shownIn(RelayMode, [this](int) { return RelayModesOffered(FunctionIndex).size() > 1; }),
        bindCode(rec.Function, StoredForm::BlankCode, FunctionIndex, kFunctionCount, -1)
            .named("Function")
            .shownIn(RelayFunction, [this](int function) { return RelayFunctionKept(RelayIndex + 1, function); }),
        bindField(rec.LimitSetpoint, StoredForm::Number, LimitSetpoint).namedBy(lblLimitSetpoint),
        bindField(rec.PulseWidth, StoredForm::Number, PulseWidth).namedBy(lblPulseWidth),
        bindField(rec.Hysterisis, StoredForm::Number, Hysterisis).namedBy(lblHysterisis),
        bindField(rec.RelayNDelay, StoredForm::Number, RelayNDelay).namedBy(lblRelayNDelay),
    };
}

void frmSetup_Relay::ConfigureRelayFields() {
    // The rules read the current setpoint and pulse width texts, so a value typed before a pick
    // can change the outcome and can be replaced by limitText or pulseWidthText.
    const RelayFieldConfig c = ::ConfigureRelayFields(
        {RelayIndex, FunctionIndex, ModeIndex, fromQ(LimitSetpoint->text()), fromQ(PulseWidth->text())});
    // The units and the first three groups are always set. The delay group, the mode grid, the
    // limit caption, the tags and the texts change only when the rules return a value for them;
    // otherwise they keep their last state.
    LimitSetPointUnit->setText(toQ(c.limitUnit));
    HysterisisUnit->setText(toQ(c.hysteresisUnit));
    setGroupEnabled(static_cast<int>(RelayGroup::LimitSetpoint), c.limitEnabled);
    setGroupEnabled(static_cast<int>(RelayGroup::Hysteresis), c.hysteresisEnabled);
    setGroupEnabled(static_cast<int>(RelayGroup::PulseWidth), c.pulseWidthEnabled);
    if (c.delayEnabled) setGroupEnabled(static_cast<int>(RelayGroup::Delay), *c.delayEnabled);
    if (c.modeEnabled) RelayMode->setEnabled(*c.modeEnabled);
    if (c.limitLabel) lblLimitSetpoint->setText(toQ(*c.limitLabel));
    if (c.limitTag) LimitSetpoint->setTag(*c.limitTag);
    if (c.hysteresisTag) Hysterisis->setTag(*c.hysteresisTag);
    if (c.pulseWidthTag) PulseWidth->setTag(*c.pulseWidthTag);
    if (c.limitText) LimitSetpoint->setText(toQ(*c.limitText));
    if (c.pulseWidthText) PulseWidth->setText(toQ(*c.pulseWidthText));
}

// Store reuses the load bindings, so the record gets ModeIndex, FunctionIndex and the numbers in
// the four boxes.
void frmSetup_Relay::storeValues() { storeFields(fields()); }
