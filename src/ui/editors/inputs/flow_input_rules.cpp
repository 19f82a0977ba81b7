/*
 * Layout rules of the flow input editor, run on a FlowInputState copy rather than on the window.
 * Picking a flowmeter type updates the meter flags and re-offers signal rows. It moves the signal
 * onto an offered row and applies it, which updates the signal flags and lays out. It then lays
 * out once more and returns that second layout. The flag routines write the global gFeatureFlags,
 * so each rule swaps the state's flags in around the call and restores the program's flags
 * afterwards. ArrangeFlowInputRows lists row changes and captions in a fixed order, and a later
 * change to the same row overrides an earlier one.
 */
#include "editors/inputs/flow_input_rules.h"

#include <map>

#include "setup/choice_lists.h"
#include "setup/flag_groups.h"

namespace {

// One control can belong to two rows, for example ComputeDPFactor in Zr1HiddenRows and
// DPFactorEntry, and the pulse controls in Zr1Rows and PulseControls. Either change can switch it.
// Every FlowRow enumerator has an entry here, so rowControls finds each one.
const std::map<FlowRow, std::vector<std::string>> kRowControls = {
    {FlowRow::Zr1Rows,
     {"lblExcitation", "cmbExcitation", "lblExcitationUnit", "lblMaxSampleWin", "MaxSampleWin", "MaxSampleWin_UpDn",
      "lblMaxSampleWinUnit", "lblPulseInputType", "cmbPulseInputType", "lblInputTermination", "cmbInputTermination",
      "lblLowFlowAlm", "LowFlowAlarm", "LowFlowAlarm_UpDn", "lblLowFlowAlmUnits", "lblHighFlowAlm", "HighFlowAlarm",
      "HighFlowAlarm_UpDn", "lblHighFlowAlmUnits",
      // Only family ZR1 fills and stores the filter list: elsewhere it would
      // be an empty list.
      "LowPassFilter", "lblLowPassFilter", "LowPassFilterUnits"}},
    {FlowRow::Zr1HiddenRows,
     {"lblMeterExpCoeff", "MeterExpCoeff", "MeterExpCoeff_UpDn", "MeterExpCoeffUnits", "lblMeterFactor", "MeterFactor",
      "MeterFactor_UpDn", "ComputeDPFactor", "DPFactorLabel"}},
    {FlowRow::KFactor, {"KFactor", "KFactor_UpDn", "lblKFactor", "KFactorUnits"}},
    {FlowRow::KFactorB, {"KFactorB", "KFactorB_UpDn", "lblKFactorB", "KFactorBUnits"}},
    {FlowRow::SwitchRows,
     {"SwitchUp", "SwitchUp_UpDn", "lblSwitchUp", "SwitchUpUnits", "SwitchDown", "SwitchDown_UpDn", "lblSwitchDown",
      "SwitchDownUnits"}},
    {FlowRow::HighRangeRows,
     {"HighLow", "HighLow_UpDn", "lblHighLow", "HighLowUnits", "HighFull", "HighFull_UpDn", "lblHighFull",
      "HighFullUnits"}},
    {FlowRow::CalibDensity, {"CalibDensity", "CalibDensity_UpDn", "lblCalibDensity", "CalibDensityUnits"}},
    {FlowRow::DPFactorEntry, {"ComputeDPFactor", "DPFactorLabel"}},
    {FlowRow::CalibTemp, {"lblCalibTemp", "CalibTemp", "CalibTemp_UpDn", "CalibTempUnits"}},
    {FlowRow::Beta, {"BetaFactor", "BetaFactor_UpDn", "lblBetaFactor"}},
    {FlowRow::MeterExpCoeff, {"MeterExpCoeff", "MeterExpCoeff_UpDn", "lblMeterExpCoeff", "MeterExpCoeffUnits"}},
    {FlowRow::MeterFactor, {"MeterFactor", "MeterFactor_UpDn", "lblMeterFactor"}},
    {FlowRow::LowPassFilter, {"LowPassFilter", "lblLowPassFilter", "LowPassFilterUnits"}},
    {FlowRow::Linearization, {"cmdLinearization"}},
    {FlowRow::LinearizationB, {"cmdLinearizationB"}},
    {FlowRow::SelfDiagnostic, {"cmdSelfDiagnostic"}},
    {FlowRow::SquareLawList, {"SquareLawType"}},
    {FlowRow::PulseControls,
     {"cmbPulseInputType", "cmbInputTermination", "MaxSampleWin", "MaxSampleWin_UpDn", "lblMaxSampleWinUnit"}},
    {FlowRow::DiagRows,
     {"lblDiagSetPt", "DiagSetPt", "DiagSetPt_UpDn", "lblunitDiagSetPt", "lblDiagErrDelay", "DiagErrDelay",
      "DiagErrDelay_UpDn", "lblunitDiagErrDelay"}},
    {FlowRow::AnalogPanel, {"pnlAnalogItems"}},
    {FlowRow::DigitalPanel, {"pnlDigitalItems"}},
};

// The flag group routines work on the program's flags; the rules run them on
// the state's own copy.
template <class F>
void onStateFlags(FlowInputState& s, F&& update) {
    // The program's flags are saved and restored around the update, so only s.flags carries the
    // routine's result.
    const auto saved = gFeatureFlags;
    gFeatureFlags = s.flags;
    update();
    s.flags = gFeatureFlags;
    gFeatureFlags = saved;
}

// Sets rows first..last inclusive and passes over indexes outside the array. For example,
// offer(flowmeterShown, 20, 20, false) touches the last of the 21 rows.
template <std::size_t N>
void offer(std::array<bool, N>& rows, int first, int last, bool on) {
    for (int r = first; r <= last; ++r)
        if (r >= 0 && r < static_cast<int>(N)) rows[r] = on;
}

bool isModel(const FlowInputState& s, std::initializer_list<int> models) {
    for (int m : models)
        if (s.model == m) return true;
    return false;
}

// The input signal's click handler as the layout step runs it: the signal is
// applied (which lays the rows out again) and counts as an edit.
void runSignalClick(FlowInputState& s, const SetupRecord& setup) {
    // ApplyInputSignal lays the rows out again, but its layout is dropped here. Only its effects
    // on the state (flags, offered rows, squareLawEnabled) carry over.
    ++s.signalClickRuns;
    s.valuesChanged = true;
    ApplyInputSignal(s, setup);
}

} // namespace

// The whole list is scanned and the last match is kept, matching the rule that a later change
// wins.
const RowChange* FlowLayout::find(FlowRow row) const {
    const RowChange* found = nullptr;
    for (const auto& r : rows)
        if (r.row == row) found = &r;
    return found;
}

const std::string* FlowLayout::caption(const std::string& control) const {
    const std::string* found = nullptr;
    for (const auto& c : captions)
        if (c.first == control) found = &c.second;
    return found;
}

const std::vector<std::string>& rowControls(FlowRow row) { return kRowControls.at(row); }

FlowInputState initialFlowInputState(int model, bool templateZR1LE, const std::array<int16_t, kFlagCount>& flags) {
    FlowInputState s;
    s.model = model;
    s.templateZR1LE = templateZR1LE;
    s.flags = flags;
    // Everything starts offered, then the stacked signal rows and the typeless flowmeter rows
    // 10..19 are hidden.
    s.flowmeterShown.fill(true);
    s.signalShown.fill(true);
    offer(s.signalShown, 9, 10, false);
    offer(s.flowmeterShown, 10, 19, false);
    return s;
}

FlowLayout ArrangeFlowForModel(int model) {
    FlowLayout layout;
    // Models 2 and 4 put the expansion coefficient where family ZR1 has the
    // excitation row; the window's row order does that.
    if (model == 1 || model == 3 || model == 5) {
        // Only models 1, 3 and 5 get these changes; other models get an empty layout.
        layout.rows.push_back({FlowRow::Zr1Rows, Sets::Shown, true});
        layout.rows.push_back({FlowRow::Zr1HiddenRows, Sets::Shown, false});
    }
    return layout;
}

void LimitFlowmeterList(FlowInputState& s) {
    // These calls only hide rows, so they rely on the offers made by initialFlowInputState.
    // Example: model 3 with family ZR1 but not RQV hides 0..2, 4, 5, 7 and 8, leaving 3, 6, 9 and
    // 20 offered (9 only without templateZR1LE).
    if (!s.flag(FLAG_FAMILY_RQV)) offer(s.flowmeterShown, 0, 2, false);
    if (s.flag(FLAG_FAMILY_ZR1)) {
        offer(s.flowmeterShown, 7, 8, false);
        offer(s.flowmeterShown, 5, 5, false);
        if (s.model != 1) offer(s.flowmeterShown, 4, 4, false);
        if (s.model == 1 || s.model == 5) offer(s.flowmeterShown, 20, 20, false);
    }
    if (s.templateZR1LE) offer(s.flowmeterShown, 9, 9, false);
}

void LimitSignalList(FlowInputState& s) {
    if (!s.flag(FLAG_FAMILY_RQV)) offer(s.signalShown, 0, 0, false);
    // Models 2 and 4 have an analog input as model 1 has; only 3 and 5 lack it.
    if (s.model == 3 || s.model == 5) offer(s.signalShown, 4, 10, false);
}

FlowLayout ApplyFlowmeterType(FlowInputState& s, const SetupRecord& setup) {
    const long type = s.flowmeterRow;
    // The meter flags are refreshed first so that every test below reads the new type's flags.
    onStateFlags(s, [type] { UpdateMeterFlags(type); });
    // Not square-law: signals 1..3 are offered and the stacked rows hidden. Rows 4..8 follow UVC
    // or the model; on models 3 and 5 without UVC they keep their previous offering.
    if (!s.flag(FLAG_SQRLAW_METER)) {
        if (s.flag(FLAG_FAMILY_RQV)) offer(s.signalShown, 0, 0, true);
        if (s.flag(FLAG_UVC_METER)) offer(s.signalShown, 4, 8, false);
        else if (isModel(s, {1, 2, 4})) offer(s.signalShown, 4, 8, true);
        offer(s.signalShown, 9, 10, false);
        offer(s.signalShown, 1, 3, true);
    } else {
        // Square-law: signals 0..3 are hidden. The stacked rows are offered only with stacking,
        // and rows 4..8 are re-offered except on model 3; otherwise both keep their previous
        // offering.
        offer(s.signalShown, 0, 3, false);
        if (s.flag(FLAG_STACKING)) offer(s.signalShown, 9, 10, true);
        if (isModel(s, {1, 2, 4, 5})) offer(s.signalShown, 4, 8, true);
    }
    // If the current signal row was just withdrawn, the selection falls to the first offered row.
    s.signalRow = selectOfferedRow(s.signalShown, s.signalRow);
    ApplyInputSignal(s, setup);
    // The first layout, run inside ApplyInputSignal, sets squareLawEnabled at its end. The
    // returned second layout therefore reads the value that matches the new meter.
    return ArrangeFlowInputRows(s, setup);
}

FlowLayout ApplyInputSignal(FlowInputState& s, const SetupRecord& setup) {
    const long signal = s.signalRow;
    onStateFlags(s, [signal] { UpdateSignalFlags(signal); });
    return ArrangeFlowInputRows(s, setup);
}

// The square-law type changes no flags, so only the layout is rebuilt.
FlowLayout ApplySquareLawType(FlowInputState& s, const SetupRecord& setup) { return ArrangeFlowInputRows(s, setup); }

FlowLayout ArrangeFlowInputRows(FlowInputState& s, const SetupRecord& setup) {
    FlowLayout out;
    auto row = [&out](FlowRow r, Sets sets, bool on) { out.rows.push_back({r, sets, on}); };
    auto caption = [&out](const char* control, const std::string& text) { out.captions.emplace_back(control, text); };

    // squareLawEnabled here is the value the previous layout left; step 20 sets it again at the
    // end.
    const bool target = s.squareLawEnabled && s.squareLawRow == kSquareLawTarget;
    const bool stacked = s.signalRow == 9 || s.signalRow == 10;

    // 1. Stacked signals.
    static thread_local int depth = 0;
    // depth lets the signal click run only at the outermost layout, so the nested layout it starts
    // cannot start another. This keeps signalClickRuns at most 1.
    if (target) {
        if (stacked && depth == 0) {
            s.signalRow = 4;
            ++depth;
            runSignalClick(s, setup);
            --depth;
        }
        offer(s.signalShown, 9, 10, false);
    } else if (!(s.flag(FLAG_STACKING) && s.flag(FLAG_SQRLAW_METER))) {
        if (stacked) s.signalRow = 4;
        offer(s.signalShown, 9, 10, false);
    }

    const auto& units = setup;
    const std::string rateUnit =
        units.Indicators.gUnitLabelVol + " " + choiceText(gTimeBaseUnits, units.Indicators.gIndicatorTimebase);

    // 2. The scale unit.
    std::string scaleUnit;
    // Family ZR1 is tested first. If no case matches, the scale unit stays empty and the captions
    // below get empty text.
    if (s.flag(FLAG_FAMILY_ZR1)) scaleUnit = units.Indicators.gIndicatorUnitLabel[2];
    else if (target || s.flag(FLAG_LINEAR_METER))
        scaleUnit = choiceText(gVolumeUnits, units.gUnitsVolumeFlow) + choiceText(gTimeBaseUnits, units.gUnitsTimeBase);
    else if (s.flag(FLAG_SQRLAW_METER)) scaleUnit = choiceText(gDPUnits, units.gUnitsPressure);

    // 3. Panels.
    const bool analog = s.flag(FLAG_ANALOG_INPUT);
    // Exactly one of the two panels is shown.
    row(FlowRow::AnalogPanel, Sets::Shown, analog);
    row(FlowRow::DigitalPanel, Sets::Shown, !analog);

    // 4. Unit captions.
    for (const char* c : {"LowScaleUnits", "FullScaleUnits", "LowFlowCutoffUnits"})
        caption(c, analog ? rateUnit : scaleUnit);
    caption("lblLowFlowAlmUnits", rateUnit);
    caption("lblHighFlowAlmUnits", rateUnit);
    for (const char* c : {"SwitchUpUnits", "SwitchDownUnits", "HighFullUnits", "HighLowUnits"}) caption(c, scaleUnit);
    caption("CalibTempUnits", units.Indicators.gIndicatorUnitLabel[3]);

    const bool linTable = s.flag(FLAG_LIN_TABLE);
    const bool uvc = s.flag(FLAG_UVC_METER);
    const bool strouhal = s.flowmeterRow == kFlowmeterStrouhal;
    const int pulseType = s.pulseListIndex;

    // 5, 6. K factors.
    row(FlowRow::KFactor, Sets::VisibleOnly, s.flag(FLAG_PULSE_INPUT) && !linTable && !uvc && !strouhal);
    row(FlowRow::KFactorB, Sets::VisibleOnly,
        s.flag(FLAG_LINEAR_METER) && !linTable && !uvc && (s.flag(FLAG_QUAD_PULSE) || pulseType == 4));

    // 7. K-factor units.
    std::string kUnits;
    bool kUnitsSet = true;
    if (s.flag(FLAG_FAMILY_ZR1)) kUnits = "P/" + units.Indicators.gUnitLabelVol;
    else if (s.flag(FLAG_FAMILY_RQV)) kUnits = "P/dm3";
    else if (s.flag(FLAG_FAMILY_ZR2)) kUnits = "P/" + choiceText(gVolumeUnits, units.gUnitsVolTotal);
    else kUnitsSet = false;
    // Without a known family, the K-factor unit captions keep whatever text they already had.
    if (kUnitsSet) {
        caption("KFactorUnits", kUnits);
        caption("KFactorBUnits", kUnits);
    }

    // 8, 9. Stacked transmitter rows.
    const bool stackRows = s.flag(FLAG_FAMILY_ZR2) && s.flag(FLAG_STACKED_INPUT) && !target;
    row(FlowRow::SwitchRows, Sets::Shown, stackRows);
    row(FlowRow::HighRangeRows, Sets::Shown, stackRows);

    // 10. The calibration density belongs to no setup field: never offered.
    row(FlowRow::CalibDensity, Sets::Shown, false);

    // 11. DP factor entry.
    row(FlowRow::DPFactorEntry, Sets::Shown,
        s.squareLawEnabled && !linTable && !s.flag(FLAG_FAMILY_ZR1) && s.flag(FLAG_SQRLAW_METER) && analog &&
            s.squareLawRow != kSquareLawTarget);

    // 12, 13, 14, 15.
    row(FlowRow::CalibTemp, Sets::Shown, strouhal);
    row(FlowRow::Beta, Sets::Shown, (s.flag(FLAG_STEAM) || s.flag(FLAG_GAS)) && s.flag(FLAG_SQRLAW_METER));
    // The expansion caption is written even when the row is hidden, so it is already right when
    // the row appears.
    caption("MeterExpCoeffUnits", "e-6/" + units.Indicators.gIndicatorUnitLabel[3]);
    row(FlowRow::MeterExpCoeff, Sets::Shown, strouhal);
    row(FlowRow::MeterFactor, Sets::Shown, false);

    // 16. Low pass filter.
    row(FlowRow::LowPassFilter, Sets::EnabledOnly, s.flag(FLAG_PULSE_INPUT));

    // 17, 18, 19. Table buttons.
    row(FlowRow::Linearization, Sets::EnabledOnly, strouhal || uvc || linTable);
    bool tableB;
    // Example: model 2 with a linearization table and pulse type 4 enables table B. Model 1 needs
    // pulse input and pulse type 2 or 3 instead.
    if (s.model == 1 || s.model == 5)
        tableB = (linTable || uvc) && s.flag(FLAG_PULSE_INPUT) && (pulseType == 2 || pulseType == 3);
    else
        tableB = (strouhal || linTable || uvc) && (s.flag(FLAG_QUAD_PULSE) || pulseType == 4 || pulseType == 5);
    row(FlowRow::LinearizationB, Sets::EnabledOnly, tableB);
    // The self-diagnostic button also needs table B, while its rows below need only pulse type 4
    // and a Strouhal meter.
    row(FlowRow::SelfDiagnostic, Sets::EnabledOnly, tableB && pulseType == 4 && strouhal);

    // 20. Square-law type list.
    s.squareLawEnabled = s.flag(FLAG_SQRLAW_METER) || s.flag(FLAG_SQRT_EXTRACTED);
    row(FlowRow::SquareLawList, Sets::EnabledOnly, s.squareLawEnabled);

    // 21. Family ZR1 pulse controls.
    if (s.flag(FLAG_FAMILY_ZR1)) row(FlowRow::PulseControls, Sets::EnabledOnly, s.flag(FLAG_PULSE_INPUT));

    // 22. Self-diagnostic rows.
    row(FlowRow::DiagRows, Sets::VisibleOnly, pulseType == 4 && strouhal);
    return out;
}
