/*
 * A setup dialog for the flow equation, the F1 to F3 key functions, and the batch settings, built
 * in two overlaid layouts: a parameter list with a value list, and a panel of option groups, check
 * boxes and number fields. ArrangeForModel shows one layout and hides, moves or shrinks parts by
 * the model's offer. fields() lists every stored setting with its reader and writer. Load reads
 * that list in slices around the instrument and auto-restart entries, refreshing the flags between
 * them, and OK stores it whole. The click handlers keep FlowEqnSel, F1Sel to F3Sel, InstrumentSel
 * and BatchOverrunSel current, and the writers read these back.
 */
#include "editors/system/frmSetup_SystemParams.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <functional>
#include <cmath>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "editors/system/system_rules.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/state.h"

namespace {

// The four parameter-list rows, whose positions match the gParamListSel cases 0 to 3; the same
// names label the key entries and the equation in replacement notes.
const char* const kParamNames[4] = {"Flow Equation", "F1 Key Function", "F2 Key Function", "F3 Key Function"};
// Code counts passed to the value-list fills and to the stored-code checks: the equation table has
// 15 entries and each key table has 14.
constexpr int kEquationCodes = 15;
constexpr int kKeyCodes = 14;

// Selects an option in code without a click; -1 (or a missing option) clears
// the whole group.
template <std::size_t N>
void selectOption(const std::array<QRadioButton*, N>& options, int index) {
    // An in-range index checks just that option. Auto-exclusive radio buttons ignore
    // setChecked(false) on the checked one, so exclusivity is switched off around each uncheck to
    // let the whole group end empty.
    if (index >= 0 && index < static_cast<int>(N)) {
        options[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    for (QRadioButton* o : options) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

template <std::size_t N>
int selectedOption(const std::array<QRadioButton*, N>& options) {
    for (std::size_t i = 0; i < N; ++i)
        if (options[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

// The value list reports the picks of the user's mouse and keys only: a fill,
// or Qt's choosing a first row when the list gets the focus, is no pick.
class ValueList : public QListWidget {
public:
    // onPick runs only after a row change caused by the mouse or keys; in this dialog it is
    // StoreValueSelection.
    ValueList(QWidget* parent, std::function<void()> onPick) : QListWidget(parent), onPick_(std::move(onPick)) {}

protected:
    void mousePressEvent(QMouseEvent* e) override { picking([&] { QListWidget::mousePressEvent(e); }); }
    void keyPressEvent(QKeyEvent* e) override { picking([&] { QListWidget::keyPressEvent(e); }); }
    // When the list had no current row, Qt may pick the first row as focus arrives. That choice is
    // undone with signals blocked, so no currentRowChanged reaches anyone.
    void focusInEvent(QFocusEvent* e) override {
        const int before = currentRow();
        QListWidget::focusInEvent(e);
        if (before < 0 && currentRow() >= 0) {
            const QSignalBlocker quiet(this);
            setCurrentRow(-1);  // a kept code without an entry stays unchosen
        }
    }

private:
    // Compares the current row before and after the event. A click on the row already current, or
    // one that leaves no row (-1), reports nothing.
    template <class F>
    void picking(F&& handle) {
        const int before = currentRow();
        handle();
        if (currentRow() != before && currentRow() >= 0 && onPick_) onPick_();
    }
    std::function<void()> onPick_;
};

// The three template globals as booleans, non-zero meaning set. The result is rebuilt on each
// call, so it follows the globals as they are at that moment.
Variant currentVariant() { return {gTemplateV425 != 0, gTemplateLH4092 != 0, gTemplateZR1LE != 0}; }

} // namespace

// Builds both layouts in the same 624x388 rectangle at (8,8); arrangeLayout later shows one and
// hides the other.
frmSetup_SystemParams::frmSetup_SystemParams(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_SystemParams");
    setWindowTitle("Setup / System / Flow Equation");
    setFixedSize(640, 488);

    // ---- list layout
    pnlRQVItems = makeFrame(this, "pnlRQVItems", QRect(8, 8, 624, 388));
    lblParamList = makeLabel(pnlRQVItems, "lblParamList", "Parameters:", QRect(10, 8, 230, 18));
    ParamList = new QListWidget(pnlRQVItems);
    ParamList->setObjectName("ParamList");
    ParamList->setGeometry(10, 28, 230, 350);
    lblValues = makeLabel(pnlRQVItems, "lblValues", "Possible Values:", QRect(252, 8, 360, 18));
    // Only user picks in this list call StoreValueSelection, so filling it during Load or on a
    // parameter change never overwrites a stored code.
    Values = new ValueList(pnlRQVItems, [this] { StoreValueSelection(); });
    Values->setObjectName("Values");
    Values->setGeometry(252, 28, 362, 350);

    // ---- option layout
    pnlZR1Items = makeFrame(this, "pnlZR1Items", QRect(8, 8, 624, 388));
    QWidget* z = pnlZR1Items;

    pnlInstrument = makeGroupBox(z, "pnlInstrument", "Flow Control", QRect(8, 6, 300, 54));
    const char* instrumentCaptions[2] = {"Rate / Totalizer", "Batcher"};
    for (int i = 0; i < 2; ++i)
        optInstrument[i] = makeOption(pnlInstrument, arrayName("optInstrument", i), instrumentCaptions[i],
                                      QRect(10 + 140 * i, 24, 130, 20));

    pnlPresetType = makeGroupBox(z, "pnlPresetType", "Preset Type", QRect(8, 66, 145, 54));
    pnlBatchCountMode = makeGroupBox(z, "pnlBatchCountMode", "Batch Count Mode", QRect(163, 66, 145, 54));
    const char* presetCaptions[2] = {"Standard", "EZ"};
    const char* countCaptions[2] = {"Up", "Down"};
    for (int i = 0; i < 2; ++i) {
        // The second preset option is 30 px narrower: i=0 sits at x 10 with width 84, and i=1 at x
        // 96 with width 54.
        optPresetType[i] = makeOption(pnlPresetType, arrayName("optPresetType", i), presetCaptions[i],
                                      QRect(10 + 86 * i, 24, 84 - 30 * i, 20));
        optCountMode[i] = makeOption(pnlBatchCountMode, arrayName("optCountMode", i), countCaptions[i],
                                     QRect(10 + 62 * i, 24, 60, 20));
    }

    chkOverrun = makeCheckBox(z, "chkOverrun", "Enable batch overrun compensation", QRect(10, 126, 296, 20));
    chkAutoBatchRestart = makeCheckBox(z, "chkAutoBatchRestart", "Auto Batch Restart", QRect(10, 146, 296, 20));
    chkNoTotalForBatchDelay =
        makeCheckBox(z, "chkNoTotalForBatchDelay", "No Totalizing during Batch Delay", QRect(10, 166, 296, 20));
    chkInhibit_StartStopKey =
        makeCheckBox(z, "chkInhibit_StartStopKey", "Inhibit Start/Stop Key", QRect(10, 186, 296, 20));

    Frame1 = makeFrame(z, "Frame1", QRect(8, 212, 300, 168));
    // Field tops go 8, 40, 72, 104, 136, 32 px apart. ArrangeForModel uses the same step when it
    // closes the gaps left by hidden fields.
    MaxBatchPreset = makeBatchField(Frame1, "MaxBatchPreset", "Max Batch Preset", "6.3+[0][999999]",
                                    "MaxBatchPresetUnits", 8);
    TimeDelay = makeBatchField(Frame1, "TimeDelay", "Time Delay", "2.3+[0][99]", "TimeDelayUnits", 40);
    TimeOut = makeBatchField(Frame1, "TimeOut", "Signal Timeout", "2.3+[0][99]", "TimeOutUnits", 72);
    MaxDrainTime = makeBatchField(Frame1, "MaxDrainTime", "Max Drain Time", "2.3+[0][99]", "MaxDrainTimeUnits", 104);
    SlowStart = makeBatchField(Frame1, "SlowStart", "Slow Start Qty.", "2.3+[0][99]", "SlowStartUnits", 136);
    // The three time fields always read "sec". The other units labels are set by
    // SetBatchUnitLabels from the flow equation.
    for (QLabel* seconds : {TimeDelay.units, TimeOut.units, MaxDrainTime.units}) seconds->setText("sec");

    Panel3D3 = makeGroupBox(z, "Panel3D3", "Flow Equation", QRect(316, 6, 300, 98));
    const char* equationCaptions[6] = {"Liquid Volume", "Liquid Mass", "Liquid Cor Vol",
                                       "Gas Mass",      "Gas Cor Vol", "Gas Volume"};
    // Indexes 0 to 2 fill the left column and 3 to 5 the right, 24 px apart; i=4 lands at x 156, y
    // 46. ArrangeForModel hides 3 to 5 when gas equations are not offered.
    for (int i = 0; i < 6; ++i)
        optFlowEqn[i] = makeOption(Panel3D3, arrayName("optFlowEqn", i), equationCaptions[i],
                                   QRect(10 + 146 * (i / 3), 22 + 24 * (i % 3), 136, 20));

    pnlBatchOverRunComp =
        makeGroupBox(z, "pnlBatchOverRunComp", "Batch Over Run Compensation", QRect(316, 110, 300, 86));
    const char* overrunCaptions[3] = {"Off", "Auto", "Manual"};
    for (int i = 0; i < 3; ++i)
        optBatchRunCompensation[i] = makeOption(pnlBatchOverRunComp, arrayName("optBatchRunCompensation", i),
                                                overrunCaptions[i], QRect(10 + 90 * i, 22, 84, 20));
    AverageOverrunValue = makeBatchField(pnlBatchOverRunComp, "AverageOverrunValue", "Average Overrun Value",
                                         "7.6+[0][9999999]", "AverageOverRunValueUnits", 50);

    pnlValveTypeSelection =
        makeGroupBox(z, "pnlValveTypeSelection", "Valve Type Selection", QRect(316, 202, 300, 54));
    const char* valveCaptions[2] = {"Standard", "Digital"};
    for (int i = 0; i < 2; ++i)
        optValveTypeSelection[i] = makeOption(pnlValveTypeSelection, arrayName("optValveTypeSelection", i),
                                              valveCaptions[i], QRect(10 + 100 * i, 24, 94, 20));
    pnlValveTypeDigitalSettings = makeFrame(z, "pnlValveTypeDigitalSettings", QRect(316, 262, 300, 74));
    SlowFillRate = makeBatchField(pnlValveTypeDigitalSettings, "SlowFillRate", "Slow Fill Rate", "7.6+[0][9999999]",
                                  "SlowFillRateUnits", 6);
    FullFillRate = makeBatchField(pnlValveTypeDigitalSettings, "FullFillRate", "Full Fill Rate", "7.6+[0][9999999]",
                                  "FullFillRateUnits", 38);

    cmdOK = makeButton(this, "cmdOK", "&OK", QRect(412, 404, 104, 30));
    cmdCancel = makeButton(this, "cmdCancel", "&Cancel", QRect(528, 404, 104, 30));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 442, 624, 38));
    pnlMiniHelp->setWordWrap(true);

    // ---- frame
    setButtons(cmdOK, cmdCancel);
    setHelpLine(pnlMiniHelp);
    // These frame settings run the setup check on OK, mark the setup changed on every OK, and
    // cover the instrument and flow-equation flag groups.
    frame.checkSetupOnOk = true;
    frame.markChangedOnEveryOk = true;
    frame.flagGroups = kInstrumentFlags | kFlowEqnFlags;

    setHelp({pnlZR1Items, pnlMiniHelp}, "");
    setHelp(ParamList, "Select the system parameter to define");
    keepHelp(Values);
    keepHelp(chkInhibit_StartStopKey);
    setHelp(Panel3D3, "Select equation for your application");
    setHelp(pnlInstrument, "The unit can be set to control batches or as a ratemeter/totalizer");
    setHelp(pnlPresetType, "Select standard or EZ preset.");
    setHelp(pnlBatchCountMode,
            "The batch can start at the preset and count DOWN to zero or start at zero and count UP to preset");
    setHelp(pnlBatchOverRunComp, "Corrects batch total for slow valve closure at end of batch. Select Off, Auto or "
                                 "Manual" + gCrLf + "If Manual selected then enter the average overrun value.");
    setHelp(chkOverrun, "Corrects batch total for slow valve closure at end of batch");
    setHelp(chkAutoBatchRestart, "Enable/Disable Auto Batch Restart");
    setHelp(chkNoTotalForBatchDelay, "Enable/Disable totalizing durning batch delay time");
    setHelp(pnlValveTypeSelection, "Select valve type for your application");
    setHelp({MaxBatchPreset.field, MaxBatchPreset.label, MaxBatchPreset.units}, "Enter Value for Max Batch Preset");
    setHelp({TimeDelay.field, TimeDelay.label, TimeDelay.units}, "Enter Value for Time Delay");
    setHelp(TimeOut.field, "Enter maximum loss of signal before batch is stopped");
    setHelp(MaxDrainTime.field, "Enter maximum time for draining line after end of batch");
    setHelp(SlowStart.field, "Enter amount for initial slow fill");
    setHelp(SlowFillRate.field, "Enter Value for Slow Fill Rate");
    setHelp(FullFillRate.field, "Enter Value for Full Fill Rate");
    setHelp(AverageOverrunValue.field, "Enter Value for Average Overrun");

    // ---- reactions to the user
    connect(ParamList, &QListWidget::currentRowChanged, this, [this] { ParamList_Click(); });
    for (int i = 0; i < 6; ++i)
        connect(optFlowEqn[i], &QAbstractButton::clicked, this, [this, i] { optFlowEqn_Click(i); });
    for (int i = 0; i < 2; ++i) {
        connect(optInstrument[i], &QAbstractButton::clicked, this, [this, i] { optInstrument_Click(i); });
        connect(optValveTypeSelection[i], &QAbstractButton::clicked, this,
                [this, i] { optValveTypeSelection_Click(i); });
    }
    for (int i = 0; i < 3; ++i)
        connect(optBatchRunCompensation[i], &QAbstractButton::clicked, this,
                [this, i] { optBatchRunCompensation_Click(i); });
    connect(chkAutoBatchRestart, &QAbstractButton::clicked, this, [this] { chkAutoBatchRestart_Click(); });
}

// The label sits 3 px below the 24 px box so their text lines up. The units label runs from x 256
// to 4 px short of the parent's right edge. The spinner takes its range from the box's tag and is
// placed beside the box.
frmSetup_SystemParams::BatchField frmSetup_SystemParams::makeBatchField(QWidget* parent, const char* name,
                                                                        const char* caption, const char* tag,
                                                                        const char* unitsName, int top) {
    BatchField f;
    f.label = makeLabel(parent, QString("lbl") + name, caption, QRect(8, top + 3, 140, 18));
    f.field = makeNumericBox(parent, name, tag, QRect(150, top, 84, 24));
    f.spin = new UpDown(parent, f.field, 0, 0, UpDown::Form::None);
    f.spin->setRangeFromTag();
    f.spin->placeBesideBuddy();
    f.units = makeLabel(parent, unitsName, "", QRect(256, top + 3, parent->width() - 260, 18));
    return f;
}

// A field's label, box, spinner and units are always enabled together.
void frmSetup_SystemParams::enableField(const BatchField& f, bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(f.label), static_cast<QWidget*>(f.field),
                       static_cast<QWidget*>(f.spin), static_cast<QWidget*>(f.units)})
        w->setEnabled(enabled);
}

// Shown or hidden as one, so the isHidden test on the box in ArrangeForModel stands for all four
// widgets.
void frmSetup_SystemParams::showField(const BatchField& f, bool visible) {
    for (QWidget* w : {static_cast<QWidget*>(f.label), static_cast<QWidget*>(f.field),
                       static_cast<QWidget*>(f.spin), static_cast<QWidget*>(f.units)})
        w->setVisible(visible);
}

// Auto batch restart is stored for every model except 1 and 5. The same test guards the restart
// click during Load.
bool frmSetup_SystemParams::restartStored() const { return gModelNumber != 1 && gModelNumber != 5; }

// Order matters: Load reads this list in slices cut at kInstrumentField and kRestartField, so any
// entry moved or inserted must keep those positions pointing at the instrument and auto-restart
// entries.
std::vector<FieldBinding> frmSetup_SystemParams::fields() {
    // The offer is fixed when the list is built. The onlyWhen tests built from it are run later,
    // when Load or OK reaches each entry.
    const ParamsOffer offer = paramsOffer(gModelNumber, currentVariant());
    const auto options = [this] { return optionLayout(); };
    // The entry applies only when both the model's offer and the current option layout hold.
    // optionLayout reads the family flag at that moment, after Load has refreshed the flags.
    const auto offered = [this](bool offer) { return [this, offer] { return offer && optionLayout(); }; };
    // The fixed equation of a ZR1LE template is read, so that the flags and the
    // unit captions are those of the equation the instrument runs, but never
    // written: the template fixes it.
    const auto equationStored = [] { return !currentVariant().zr1le; };
    // A key the parameter list offers shows a code of its list, or else the
    // first choice; a key not on show is kept as it is.
    const auto selection = [this, keysShown = offer.paramList](std::string& stored, int16_t& code, const char* name) {
        return bindOwn(
            stored,
            [this, &code, name, keysShown](const std::string& text) {
                code = static_cast<int16_t>(keysShown ? storedChoice(text, kKeyCodes, name) : selectionCode(text));
            },
            [&code] { return fnStr(code); });
    };
    // An option pair stored as "0" for the first option, "1" for the second.
    const auto optionPair = [this](std::string& stored, const std::array<QRadioButton*, 2>& options,
                                   const char* name) {
        // The reader selects the option for the stored choice. The writer stores "0" only when the
        // first option is checked, and "1" otherwise.
        return bindOwn(
            stored, [this, options, name](const std::string& text) { selectOption(options, storedChoice(text, 2, name)); },
            [options] { return std::string(options[0]->isChecked() ? "0" : "1"); });
    };
    // A number field, shown as stored and named by its label.
    const auto batchNumber = [](std::string& stored, const BatchField& f) {
        // Text goes to and from the number box unchanged; the label's caption names the field in
        // reports.
        return bindField(stored, StoredForm::Text, f.field).namedBy(f.label);
    };
    auto& s = gSetup;
    return {
        bindOwn(
            s.gFlowEquation, [this](const std::string& stored) { ShowFlowEquation(stored); },
            [this] { return fnStr(FlowEqnSel); })
            .storedOnlyWhen(equationStored),
        selection(s.gF1Key, F1Sel, kParamNames[1]),
        selection(s.gF2Key, F2Sel, kParamNames[2]),
        selection(s.gF3Key, F3Sel, kParamNames[3]),
        bindCode(s.gInstrument, StoredForm::Code, InstrumentSel, 2).named("Flow Control"),
        optionPair(s.gBatchCountMode, optCountMode, "Batch Count Mode").onlyWhen(options),
        bindOwn(
            s.gBatchOverrun, [this](const std::string& stored) { ShowBatchOverrun(stored); },
            [this] { return BatchOverrunText(); })
            .onlyWhen(options),
        bindField(s.gAutoBatchRestart, StoredForm::Ticked, chkAutoBatchRestart)
            .onlyWhen(offered(restartStored())),
        bindField(s.gNoTotalForBatchDelay, StoredForm::Ticked, chkNoTotalForBatchDelay)
            .onlyWhen(offered(offer.noTotalForDelay)),
        bindField(s.gInhibitStartStopKey, StoredForm::Ticked, chkInhibit_StartStopKey)
            .onlyWhen(offered(offer.inhibitStartStop)),
        batchNumber(s.gMaxBatchPreset, MaxBatchPreset).onlyWhen(options),
        batchNumber(s.gTimeDelay, TimeDelay).onlyWhen(offered(offer.timeDelay)),
        batchNumber(s.gTimeOut, TimeOut).onlyWhen(options),
        batchNumber(s.gMaxDrainTime, MaxDrainTime).onlyWhen(options),
        batchNumber(s.gSlowStart, SlowStart).onlyWhen(options),
        batchNumber(s.gSlowFillRate, SlowFillRate).onlyWhen(offered(offer.v425Panels)),
        batchNumber(s.gFullFillRate, FullFillRate).onlyWhen(offered(offer.v425Panels)),
        batchNumber(s.gAverageOverrunValue, AverageOverrunValue).onlyWhen(offered(offer.v425Panels)),
        optionPair(s.gPresetType, optPresetType, "Preset Type").onlyWhen(offered(offer.presetType)),
        bindOwn(
            s.gValveTypeSelection,
            [this](const std::string& stored) {
                // After the option is set, the valve click handler runs so the digital fill-rate
                // fields are enabled to match the loaded choice.
                const int valve = storedChoice(stored, 2, "Valve Type Selection");
                selectOption(optValveTypeSelection, valve);
                optValveTypeSelection_Click(valve);
            },
            [this] { return std::string(optValveTypeSelection[0]->isChecked() ? "0" : "1"); })
            .onlyWhen(offered(offer.v425Panels)),
    };
}

// Sets FlowEqnSel from the stored text. The code is checked and possibly replaced only when an
// equation is on show to choose.
void frmSetup_SystemParams::ShowFlowEquation(const std::string& stored) {
    // A ZR1LE template fixes the equation, and model 5 offers none to choose:
    // it is read for the flags and kept as it is.
    const ParamsOffer offer = paramsOffer(gModelNumber, currentVariant());
    // The equation is on show when there is no ZR1LE template and the model has either the list
    // layout or the equation frame; model 5 with the option layout has neither.
    const bool shown = !currentVariant().zr1le && (offer.listLayout || offer.flowEquationFrame);
    if (!shown) {
        FlowEqnSel = static_cast<int16_t>(selectionCode(stored));
        return;
    }
    // Every code of the list is kept, even one the options do not show; a
    // text that is no code at all takes the first equation offered.
    constexpr int kNone = -1;
    // The fallback is code 0 in the list layout, or the code of the first equation option in the
    // option layout.
    const int first = offer.listLayout ? 0 : kFlowEqnOptionCodes[0];
    // Text that is neither empty nor a number skips storedIndex and becomes kNone. Empty text goes
    // to storedIndex like a number, which either gives a code below 15 or kNone.
    const bool number = fnTrim(stored).empty() || holdsNumber(stored);
    int code = number ? storedIndex(stored, kEquationCodes, kNone) : kNone;
    // A stored "abc" ends here: a note records the replacement, naming the first equation offered,
    // and that equation's code is used.
    if (code == kNone) {
        noteReplaced(kParamNames[0], stored, "the first choice offered, " + choiceText(gEquationNames, first));
        code = first;
    }
    FlowEqnSel = static_cast<int16_t>(code);
}

void frmSetup_SystemParams::ShowBatchOverrun(const std::string& stored) {
    // The sign is dropped and the value truncated. Values that are not finite, or are 32768 or
    // more, become 32767, so the int16 casts below cannot overflow.
    const double overrun = std::fabs(fnVal(stored));
    const long n = std::isfinite(overrun) && overrun < 32768 ? static_cast<long>(overrun) : 32767;
    // Without the V425 template the setting is a single tick: "0.5" truncates to 0 and leaves it
    // unticked, while "-3" becomes 3 and ticks it.
    if (!gTemplateV425) {
        chkOverrun->setChecked(n != 0);
        return;
    }
    BatchOverrunSel = static_cast<int16_t>(n);
    // Only 0 (Off), 1 (Auto) and 2 (Manual) are choices. "5", or any non-numeric non-empty text,
    // is noted and replaced by Off.
    if (n > 2 || (!holdsNumber(stored) && !fnTrim(stored).empty())) {
        noteReplaced("Batch Over Run Compensation", stored, "the first choice offered");
        BatchOverrunSel = 0;
    }
    // The click handler runs after the option is set, so the average overrun field is enabled only
    // for the choice that needs it.
    selectOption(optBatchRunCompensation, BatchOverrunSel);
    optBatchRunCompensation_Click(BatchOverrunSel);
}

std::string frmSetup_SystemParams::BatchOverrunText() const {
    // Mirrors ShowBatchOverrun: the V425 template stores the choice code, and other templates
    // store the tick as text.
    return gTemplateV425 ? fnStr(BatchOverrunSel) : tickedText(chkOverrun->isChecked());
}

// Read live from the flags, so the answer can change once Load's flag updates have run.
bool frmSetup_SystemParams::optionLayout() const { return IsFlagSet(FLAG_FAMILY_ZR1) != 0; }
bool frmSetup_SystemParams::batcherChosen() const { return optInstrument[1]->isChecked(); }

// ------------------------------------------------------------------ layout

void frmSetup_SystemParams::arrangeLayout() { ArrangeForModel(); }

void frmSetup_SystemParams::ArrangeForModel() {
    const ParamsOffer offer = paramsOffer(gModelNumber, currentVariant());
    // The two layouts share one rectangle; exactly one is visible.
    pnlRQVItems->setVisible(offer.listLayout);
    pnlZR1Items->setVisible(!offer.listLayout);
    if (offer.listLayout) {
        // With no parameter list, Values keeps its right edge and stretches left to the list's x.
        // From x 252, width 362 (right 613), it becomes x 10, width 604, with its label moved to
        // the list label's position.
        if (!offer.paramList) {
            // Only the flow equation: its list takes the whole frame.
            ParamList->hide();
            lblParamList->hide();
            lblValues->move(lblValues->x(), lblParamList->y());
            const int right = Values->geometry().right();
            Values->setGeometry(ParamList->x(), Values->y(), right - ParamList->x() + 1, Values->height());
            lblValues->move(ParamList->x(), lblValues->y());
        }
        return;
    }
    pnlZR1Items->raise();

    Panel3D3->setVisible(offer.flowEquationFrame);
    // Options 3 to 5 are the gas equations of the right column.
    for (int i = 3; i < 6; ++i) optFlowEqn[i]->setVisible(offer.gasEquations);
    pnlPresetType->setVisible(offer.presetType);
    // The count-mode group takes the preset group's place, so no gap is left.
    if (!offer.presetType) pnlBatchCountMode->move(pnlPresetType->pos());
    showField(TimeDelay, offer.timeDelay);
    chkAutoBatchRestart->setVisible(offer.autoRestart);
    chkNoTotalForBatchDelay->setVisible(offer.noTotalForDelay);
    chkInhibit_StartStopKey->setVisible(offer.inhibitStartStop);
    chkOverrun->setVisible(offer.overrunCheck);
    for (QWidget* w : {static_cast<QWidget*>(pnlBatchOverRunComp), static_cast<QWidget*>(pnlValveTypeSelection),
                       static_cast<QWidget*>(pnlValveTypeDigitalSettings)})
        w->setVisible(offer.v425Panels);

    // What is left of the check boxes and number fields closes up.
    int top = chkOverrun->y();
    for (QCheckBox* c : {chkOverrun, chkAutoBatchRestart, chkNoTotalForBatchDelay, chkInhibit_StartStopKey}) {
        if (c->isHidden()) continue;
        c->move(c->x(), top);
        top += 20;
    }
    // Frame1 starts 6 px below the last check box and keeps its bottom edge: the new bottom is
    // (top + 6) + (oldBottom - top - 5) - 1 = oldBottom.
    Frame1->setGeometry(Frame1->x(), top + 6, Frame1->width(), Frame1->geometry().bottom() - top - 5);
    top = 8;
    // The visible number fields restack from y 8 in 32 px steps. Each spinner is re-placed because
    // it does not follow its box when the box moves.
    for (const BatchField* f : {&MaxBatchPreset, &TimeDelay, &TimeOut, &MaxDrainTime, &SlowStart}) {
        if (f->field->isHidden()) continue;
        f->label->move(f->label->x(), top + 3);
        f->field->move(f->field->x(), top);
        f->spin->placeBesideBuddy();
        f->units->move(f->units->x(), top + 3);
        top += 32;
    }

    // Instrument options stack in a 58 px group as wide as the preset group, with the preset group
    // below at y 68. The count-mode group moves up level with the instrument group.
    if (offer.stackedInstrument) {
        pnlInstrument->setTitle("Instrument");
        pnlInstrument->setGeometry(pnlInstrument->x(), pnlInstrument->y(), pnlPresetType->width(), 58);
        optInstrument[0]->setGeometry(8, 16, 130, 20);
        optInstrument[1]->setGeometry(8, 34, 130, 20);
        pnlPresetType->move(pnlPresetType->x(), 68);
        pnlBatchCountMode->move(pnlBatchCountMode->x(), pnlInstrument->y());
    }
    if (!offer.flowEquationFrame) {
        // Model 5: no equation to choose; the right column moves up, and the
        // window takes half its width when nothing is left there.
        const int up = pnlBatchOverRunComp->y() - Panel3D3->y();
        for (QWidget* w : {static_cast<QWidget*>(pnlBatchOverRunComp), static_cast<QWidget*>(pnlValveTypeSelection),
                           static_cast<QWidget*>(pnlValveTypeDigitalSettings)})
            w->move(w->x(), w->y() - up);
        if (!offer.v425Panels) {
            // Frame1 spans x 8 to 307 inside the panel, so half is 316 and the window becomes 316
            // + 2 * 8 = 332 wide. OK moves to x 16 and Cancel to 16 + 104 + 11 = 131.
            const int half = Frame1->geometry().right() + 9;
            pnlZR1Items->resize(half, pnlZR1Items->height());
            pnlMiniHelp->resize(half, pnlMiniHelp->height());
            cmdOK->move(pnlZR1Items->x() + Frame1->x(), cmdOK->y());
            cmdCancel->move(cmdOK->x() + cmdOK->width() + 11, cmdOK->y());
            setFixedSize(half + 2 * pnlZR1Items->x(), height());
        }
    }
}

// ------------------------------------------------------------------ Load

bool frmSetup_SystemParams::loadValues() {
    const std::vector<FieldBinding> rows = fields();
    // Reads only the equation, the keys and the instrument first. The flag updates that follow
    // depend on those codes and decide which layout's fields are read next.
    loadFields(std::span(rows).first(kInstrumentField + 1));
    UpdateFlowEqnFlags(FlowEqnSel);
    UpdateInstrumentFlags(InstrumentSel);

    // RQV and ZR2 families edit through the parameter list. Choosing row 0 fires ParamList_Click,
    // which fills Values with the equations and the stored selection.
    if (IsFlagSet(FLAG_FAMILY_RQV) || IsFlagSet(FLAG_FAMILY_ZR2)) {
        ParamList->clear();
        for (const char* name : kParamNames) ParamList->addItem(name);
        ParamList->setCurrentRow(0);  // fills the values with the flow equations
        return true;
    }
    // Other families without the ZR1 flag show no further fields, so their remaining settings are
    // not read here.
    if (!optionLayout()) return true;

    SetBatchUnitLabels();
    // The instrument option follows the batcher flag just set from InstrumentSel. Its click sets
    // the enables before the remaining fields are read into them.
    optInstrument[IsFlagSet(FLAG_BATCHER) ? 1 : 0]->setChecked(true);
    optInstrument_Click(IsFlagSet(FLAG_BATCHER) ? 1 : 0);
    // Reads the entries after the instrument up to and including auto restart. The restart click
    // then enables Time Delay for the loaded tick before the later entries are read.
    loadFields(std::span(rows).subspan(kInstrumentField + 1, kRestartField - kInstrumentField));
    if (restartStored()) chkAutoBatchRestart_Click();
    loadFields(std::span(rows).subspan(kRestartField + 1));

    // flowEqnOption gives a negative index for a code with no option. selectOption then leaves
    // every option clear, and FlowEqnSel keeps the stored code because no click runs.
    const int eqn = flowEqnOption(FlowEqnSel);
    selectOption(optFlowEqn, eqn);
    if (eqn >= 0) optFlowEqn_Click(eqn);
    return true;
}

// ------------------------------------------------------------------ reactions

void frmSetup_SystemParams::ParamList_Click() {
    // The row goes to gParamListSel, which StoreValueSelection reads to decide which code a pick
    // sets. Rows other than 0 to 3, such as -1 from an empty list, fill nothing.
    gParamListSel = static_cast<int16_t>(ParamList->currentRow());
    switch (gParamListSel) {
    case 0: FillFlowEquationValues(); break;
    case 1: FillF1KeyValues(); break;
    case 2: FillF2KeyValues(); break;
    case 3: FillF3KeyValues(); break;
    default: break;
    }
    markChanged();
}

void frmSetup_SystemParams::fillValues(const char* listName, const std::string* table, int count,
                                       int16_t selected, bool (*kept)(int)) {
    // StoreValueSelection takes a row number as the code, so rows stay in code order and unwanted
    // codes are only hidden, never removed.
    FillListFromArray(Values, listName, ChoiceList(table, static_cast<std::size_t>(count)), count);
    // Only what the setup check keeps is offered.
    HideListRows(Values, kept);
    // A stored code the list has no entry for selects none (and is kept).
    SetListIndex(Values, selected >= 0 && selected < Values->count() ? selected : -1);
}

void frmSetup_SystemParams::FillFlowEquationValues() {
    fillValues("Flow Equation", gEquationNames.data(), kEquationCodes, FlowEqnSel, FlowEquationKept);
}
void frmSetup_SystemParams::FillF1KeyValues() {
    fillValues("Key F1 strings", gF1KeyNames.data(), kKeyCodes, F1Sel, FunctionKeyKept);
}
void frmSetup_SystemParams::FillF2KeyValues() {
    fillValues("Key F2 strings", gF2KeyNames.data(), kKeyCodes, F2Sel, FunctionKeyKept);
}
void frmSetup_SystemParams::FillF3KeyValues() {
    fillValues("Key F3 strings", gF3KeyNames.data(), kKeyCodes, F3Sel, FunctionKeyKept);
}

// Reached only through user picks in Values; a pick with no row changes nothing.
void frmSetup_SystemParams::StoreValueSelection() {
    const int row = Values->currentRow();
    if (row < 0) return;
    const auto pick = static_cast<int16_t>(row);
    switch (gParamListSel) {
    case 0:
        // Only an equation pick updates flags at once; key picks just record the code.
        FlowEqnSel = pick;
        UpdateFlowEqnFlags(FlowEqnSel);
        break;
    case 1: F1Sel = pick; break;
    case 2: F2Sel = pick; break;
    case 3: F3Sel = pick; break;
    default: break;
    }
}

void frmSetup_SystemParams::optFlowEqn_Click(int index) {
    // Option index to stored code through kFlowEqnOptionCodes. The units labels are then redone
    // because the batch quantity follows the equation.
    FlowEqnSel = static_cast<int16_t>(kFlowEqnOptionCodes[static_cast<std::size_t>(index)]);
    UpdateFlowEqnFlags(FlowEqnSel);
    SetBatchUnitLabels();
    markChanged();
}

void frmSetup_SystemParams::optInstrument_Click(int index) {
    // Outside the option layout this does nothing, not even setting InstrumentSel.
    if (!optionLayout()) return;
    const bool batcher = index == 1;
    BatchSelections s;
    s.batcher = batcher;
    s.autoRestart = chkAutoBatchRestart->isChecked();
    s.v425 = gTemplateV425 != 0;
    const BatchEnables e = batchEnables(s);
    // Only models 1 and 5 have the preset type enabled or disabled by the instrument choice.
    if (gModelNumber == 1 || gModelNumber == 5) {
        pnlPresetType->setEnabled(e.presetType);
        for (QRadioButton* o : optPresetType) o->setEnabled(e.presetType);
    }
    pnlBatchCountMode->setEnabled(e.batchControls);
    for (QRadioButton* o : optCountMode) o->setEnabled(e.batchControls);
    for (QCheckBox* c : {chkOverrun, chkAutoBatchRestart, chkNoTotalForBatchDelay}) c->setEnabled(e.batchControls);
    for (const BatchField* f : {&MaxBatchPreset, &TimeOut, &MaxDrainTime, &SlowStart})
        enableField(*f, e.batchControls);
    enableField(TimeDelay, e.timeDelay);
    if (s.v425) {
        pnlBatchOverRunComp->setEnabled(e.overrunPanel);
        pnlValveTypeSelection->setEnabled(e.valvePanel);
        // When batchEnables asks for it, Standard is forced. The valve click that follows then
        // sets the fill-rate fields from whichever valve option is checked.
        if (e.forceStandardValve) optValveTypeSelection[0]->setChecked(true);
        optValveTypeSelection_Click(index);
    }
    // Also runs during Load, where it repeats the instrument code just loaded.
    InstrumentSel = static_cast<int16_t>(index);
    UpdateInstrumentFlags(index);
    markChanged();
}

// Only Time Delay depends on the restart tick together with the instrument choice.
void frmSetup_SystemParams::chkAutoBatchRestart_Click() {
    BatchSelections s;
    s.batcher = batcherChosen();
    s.autoRestart = chkAutoBatchRestart->isChecked();
    enableField(TimeDelay, batchEnables(s).timeDelay);
}

void frmSetup_SystemParams::optBatchRunCompensation_Click(int index) {
    // Records the choice that BatchOverrunText stores, and enables the average value field as
    // batchEnables decides for it.
    BatchOverrunSel = static_cast<int16_t>(index);
    BatchSelections s;
    s.overrun = index;
    enableField(AverageOverrunValue, batchEnables(s).averageOverrun);
}

void frmSetup_SystemParams::optValveTypeSelection_Click(int /*index*/) {
    // The digital settings frame and both fill-rate fields follow the Digital option as one.
    BatchSelections s;
    s.digital = optValveTypeSelection[1]->isChecked();
    const bool on = batchEnables(s).fillRates;
    pnlValveTypeDigitalSettings->setEnabled(on);
    enableField(SlowFillRate, on);
    enableField(FullFillRate, on);
}

void frmSetup_SystemParams::SetBatchUnitLabels() {
    std::string unit;
    // Volume and mass equations take the indicator's volume or mass unit label.
    // BatchQuantity::None leaves the units empty.
    switch (batchQuantity(FlowEqnSel)) {
    case BatchQuantity::Volume: unit = gSetup.Indicators.gUnitLabelVol; break;
    case BatchQuantity::Mass: unit = gSetup.Indicators.gUnitLabelMass; break;
    case BatchQuantity::None: break;
    }
    MaxBatchPreset.units->setText(toQ(unit));
    SlowStart.units->setText(toQ(unit));
    AverageOverrunValue.units->setText(toQ(unit));
    // Rate units are the quantity unit, a space, then the time base's choice text: unit U and time
    // base T give "U T".
    const std::string rate = unit + " " + choiceText(gTimeBaseUnits, gSetup.Indicators.gIndicatorTimebase);
    SlowFillRate.units->setText(toQ(rate));
    FullFillRate.units->setText(toQ(rate));
}

// ------------------------------------------------------------------ OK

void frmSetup_SystemParams::storeValues() { storeFields(fields()); }
