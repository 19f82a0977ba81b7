/*
 * Edits the flow input section of the setup. It has three pick lists, a two-column editing area
 * whose rows rule functions show or hide, and a DP factor panel that takes the editing area's
 * place. Every pick goes through runRule: the dialog is copied into a FlowInputState, the rule
 * updates it against gSetup and returns a FlowLayout, then the state is written back and the
 * layout applied. fields() pairs setup entries with controls. loadValues reads the first
 * kPickFields bindings before the rules run and the rest after the pulse lists are filled. A
 * single-shot timer applies the flowmeter pick again shortly after loading.
 */
#include "editors/inputs/frmSetup_InputFlow.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <span>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "editors/inputs/comp_layout.h"
#include "editors/inputs/dp_factor.h"
#include "editors/inputs/frmOptLinear.h"
#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_service.h"

namespace {

constexpr int kRowHeight = 26;
constexpr int kLabelWidth = 140;
constexpr int kBoxLeft = 142;
constexpr int kBoxWidth = 84;
constexpr int kUnitsLeft = 246;
constexpr int kUnitsWidth = 92;
// 246 + 92 = 338 px, the fixed width of every row strip.
constexpr int kColumnWidth = kUnitsLeft + kUnitsWidth;
// Delay between the end of loading and the repeated flowmeter pick.
constexpr int kTimerMs = 100;

// A row of the editing area: a fixed-height strip in a column. A row whose
// controls are all hidden takes no room (collapseRows).
QWidget* addRow(QVBoxLayout* column, const char* name) {
    // Created without a parent; addWidget reparents it to the column's host.
    auto* row = new QWidget;
    row->setObjectName(QString("row_") + name);
    row->setFixedSize(kColumnWidth, kRowHeight);
    // Marks the strips that applyLayout collapses when none of their controls is shown.
    row->setProperty("flowRow", true);
    column->addWidget(row);
    return row;
}

QVBoxLayout* newColumn(QWidget* parent) {
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    // Top alignment keeps the rows packed upward when some rows collapse.
    column->setAlignment(Qt::AlignTop);
    return column;
}

QLabel* rowLabel(QWidget* row, const char* name, const char* caption) {
    return makeLabel(row, name, caption, QRect(0, 4, kLabelWidth, 20));
}

QLabel* unitsLabel(QWidget* row, const char* name, const char* caption, int left = kUnitsLeft) {
    // The units label runs to the row's right edge: 338 - 246 = 92 px at the default left.
    return makeLabel(row, name, caption, QRect(left, 4, kColumnWidth - left, 20));
}

// Label, numeric box with its spin, and (when named) a units label.
NumericBox* numericRow(QVBoxLayout* column, const char* lblName, const char* caption, const char* boxName,
                       const std::string& tag, int spinMin, int spinMax, UpDown::Form form, QLabel** lbl,
                       UpDown** spin, QLabel** units = nullptr, const char* unitsName = nullptr,
                       const char* unitsCaption = "") {
    QWidget* row = addRow(column, boxName);
    *lbl = rowLabel(row, lblName, caption);
    // The box starts at x 142, just after the 140 px label.
    auto* box = makeNumericBox(row, boxName, tag, QRect(kBoxLeft, 1, kBoxWidth, 24));
    *spin = new UpDown(row, box, spinMin, spinMax, form);
    (*spin)->placeBesideBuddy();
    (*spin)->setRangeFromTag();
    // Rows without a units label pass null and skip it.
    if (units) *units = unitsLabel(row, unitsName, unitsCaption);
    return box;
}

QComboBox* comboRow(QVBoxLayout* column, const char* lblName, const char* caption, const char* comboName,
                    QLabel** lbl, QLabel** units = nullptr, const char* unitsName = nullptr,
                    const char* unitsCaption = "") {
    QWidget* row = addRow(column, comboName);
    *lbl = rowLabel(row, lblName, caption);
    auto* combo = new QComboBox(row);
    combo->setObjectName(comboName);
    // Combos have no spin beside them and are 102 px wide.
    combo->setGeometry(kBoxLeft, 1, kBoxWidth + 18, 24);
    if (units) *units = unitsLabel(row, unitsName, unitsCaption);
    return combo;
}

GridList* pickList(QWidget* parent, const char* name, const char* caption, int left) {
    // The caption sits 20 px above the list, which starts at y 40.
    makeLabel(parent, QString("lbl") + name, caption, QRect(left, 20, 224, 18));
    auto* grid = new GridList(parent);
    grid->setObjectName(name);
    grid->setGeometry(left, 40, 224, 144);
    return grid;
}

// Converts stored text to a row index: "3" gives 3. A non-finite value, or one fnCInt reports as
// overflowing, gives -1.
int16_t storedRow(const std::string& stored) {
    bool overflow = false;
    const double v = fnVal(stored);
    const int16_t row = std::isfinite(v) ? fnCInt(v, &overflow) : int16_t(-1);
    return overflow ? int16_t(-1) : row;
}

// Templates of these two kinds have no "---" entry in the pulse type list.
int pulseTypeCount() { return (gTemplateV425 || gTemplateZR1LE) ? 5 : 6; }

// True only while the ZR1 family flag is set in the current feature flags.
bool familyZR1() { return IsFlagSet(FLAG_FAMILY_ZR1) != 0; }

// The rows of fields() the Load reads before the rules run.
constexpr std::size_t kPickFields = 4;

} // namespace

frmSetup_InputFlow::frmSetup_InputFlow(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_InputFlow");
    setWindowTitle("Setup / Input / Flow");
    buildControls();
    setButtons(SystemInputOK, SystemInputCancel);
    setHelpLine(pnlMiniHelp);
    setHelpTexts();
    // Sets the dialog-wide options: the setup check on OK, the flag groups, and the text shown
    // when loading fails.
    frame.checkSetupOnOk = true;
    frame.flagGroups = kSignalFlags | kMeterFlags | kFlag41;
    frame.loadErrorText = "Error loading flow input form.";

    // The lists read LoadingForm, so their own handling can tell a load from an edit.
    for (GridList* g : {FlowmeterType, InputSignal, SquareLawType}) g->setLoadingFlag(&LoadingForm);
    FlowmeterType->setPageKeysDiscarded(true);
    // The flowmeter list decides itself what counts as an edit: a click does,
    // a key move does not.
    ignoreChanges(FlowmeterType);
    // The two mode buttons only switch panels; choosing one is not an edit.
    ignoreChanges(DPFactorCheck[0]);
    ignoreChanges(DPFactorCheck[1]);

    connect(FlowmeterType, &GridList::picked, this, &frmSetup_InputFlow::FlowmeterType_Picked);
    connect(InputSignal, &GridList::picked, this, &frmSetup_InputFlow::InputSignal_Picked);
    connect(SquareLawType, &GridList::picked, this, &frmSetup_InputFlow::SquareLawType_Picked);
    connect(cmbPulseInputType, &QComboBox::activated, this, &frmSetup_InputFlow::cmbPulseInputType_Click);
    connect(cmdLinearization, &QPushButton::clicked, this, [this] { cmdLinearization_Click(); });
    connect(cmdLinearizationB, &QPushButton::clicked, this, [this] { cmdLinearizationB_Click(); });
    connect(cmdSelfDiagnostic, &QPushButton::clicked, this, [this] { cmdSelfDiagnostic_Click(); });
    connect(ComputeDPFactor, &QPushButton::clicked, this, [this] { ComputeDPFactor_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(DPFactorCheck[i], &QRadioButton::clicked, this, [this, i] { DPFactorCheck_Click(i); });
    connect(ComputeDP, &QPushButton::clicked, this, [this] { ComputeDP_Click(); });
    connect(CloseEnterDPFactor, &QPushButton::clicked, this, [this] { CloseEnterDPFactor_Click(); });
    connect(CancelEnterDPFactor, &QPushButton::clicked, this, [this] { CancelEnterDPFactor_Click(); });
    connect(CancelComputeDP, &QPushButton::clicked, this, [this] { CancelComputeDP_Click(); });

    Timer_FlowMeterType = new QTimer(this);
    Timer_FlowMeterType->setObjectName("Timer_FlowMeterType");
    // Fires once per start(); loadValues starts it, and done() stops it.
    Timer_FlowMeterType->setSingleShot(true);
    Timer_FlowMeterType->setInterval(kTimerMs);
    connect(Timer_FlowMeterType, &QTimer::timeout, this, &frmSetup_InputFlow::Timer_FlowMeterType_Timer);

    // Page Up and Page Down reach no control of this dialog.
    installEventFilter(this);
    // Filters every child present now. buildControls has already made all the controls, so it must
    // run before this line.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The template service's callback captures this. If done() has not already cleared it, the
// destructor does so here.
frmSetup_InputFlow::~frmSetup_InputFlow() {
    // Its lists go before the context does: nobody may ask in between.
    if (!closed_) templateService().setFlowInputListSel(nullptr, nullptr);
}

void frmSetup_InputFlow::buildControls() {
    // Fixed size; the edit area and the DP panel share one rectangle inside it.
    setFixedSize(720, 598);

    // --- the three pick lists
    frmFlowParams = new QGroupBox(this);
    frmFlowParams->setObjectName("frmFlowParams");
    frmFlowParams->setGeometry(8, 4, 704, 192);
    // Three lists side by side, 230 px apart.
    FlowmeterType = pickList(frmFlowParams, "FlowmeterType", "Flowmeter Type", 10);
    InputSignal = pickList(frmFlowParams, "InputSignal", "Input Signal", 240);
    SquareLawType = pickList(frmFlowParams, "SquareLawType", "Square Law Type", 470);

    // --- the editing area: two columns
    const QRect editArea(8, 202, 704, 304);
    FlowEditFrame = makeFrame(this, "FlowEditFrame", editArea);
    auto* columns = new QHBoxLayout(FlowEditFrame);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* leftHost = new QWidget(FlowEditFrame);
    auto* rightHost = new QWidget(FlowEditFrame);
    columns->addWidget(leftHost);
    columns->addWidget(rightHost);
    QVBoxLayout* left = newColumn(leftHost);
    QVBoxLayout* right = newColumn(rightHost);
    // Most spins clamp their box; the diagnostic rows below use Form::None instead.
    const auto clamp = UpDown::Form::ClampBuddy;

    LowScale = numericRow(left, "lblLowScale", "Low Scale", "LowScale", "6.3+[0][999999]", 0, 999999, clamp,
                          &lblLowScale, &LowScale_UpDn, &LowScaleUnits, "LowScaleUnits");
    FullScale = numericRow(left, "lblFullScale", "Full Scale", "FullScale", "6.3+[0][999999]", 0, 999999, clamp,
                           &lblFullScale, &FullScale_UpDn, &FullScaleUnits, "FullScaleUnits");
    LowFlowCutoff = numericRow(left, "lblLowFlowCutoff", "Low Flow Cutoff", "LowFlowCutoff", "6.3+[0][999999]", 0,
                               999999, clamp, &lblLowFlowCutoff, &LowFlowCutoff_UpDn, &LowFlowCutoffUnits,
                               "LowFlowCutoffUnits");

    // The K factors of a pulse input and the stacked-transmitter items share
    // the place below.
    // A named panel in the left column with its rows stacked inside.
    auto panel = [left](QFrame*& frame, const char* name) {
        // The panel has no parent until addWidget places it in the left column; its own layout
        // stacks the rows it holds.
        frame = new QFrame;
        frame->setObjectName(name);
        left->addWidget(frame);
        auto* rows = new QVBoxLayout(frame);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        return rows;
    };
    // The pulse K factors and the stacked-transmitter rows each sit in a panel; the DigitalPanel
    // and AnalogPanel rules decide which panel shows.
    auto* digital = panel(pnlDigitalItems, "pnlDigitalItems");
    KFactor = numericRow(digital, "lblKFactor", "K-Factor A", "KFactor", "6.4+[.0001][999999]", 0, 999999, clamp,
                         &lblKFactor, &KFactor_UpDn, &KFactorUnits, "KFactorUnits", "p/dm3");
    KFactorB = numericRow(digital, "lblKFactorB", "K-Factor B", "KFactorB", "6.4+[.0001][999999]", 0, 999999,
                          clamp, &lblKFactorB, &KFactorB_UpDn, &KFactorBUnits, "KFactorBUnits", "p/dm3");

    auto* analog = panel(pnlAnalogItems, "pnlAnalogItems");
    SwitchUp = numericRow(analog, "lblSwitchUp", "Switch Up", "SwitchUp", "6.3+[0][999999]", 0, 999999, clamp,
                          &lblSwitchUp, &SwitchUp_UpDn, &SwitchUpUnits, "SwitchUpUnits");
    SwitchDown = numericRow(analog, "lblSwitchDown", "Switch Down", "SwitchDown", "6.3+[0][999999]", 0, 999999,
                            clamp, &lblSwitchDown, &SwitchDown_UpDn, &SwitchDownUnits, "SwitchDownUnits");
    HighFull = numericRow(analog, "lblHighFull", "High Range Full Scale", "HighFull", "6.3+[0][999999]", 0, 999999,
                          clamp, &lblHighFull, &HighFull_UpDn, &HighFullUnits, "HighFullUnits");
    HighLow = numericRow(analog, "lblHighLow", "High Range Low Scale", "HighLow", "6.3+[0][999999]", 0, 999999,
                         clamp, &lblHighLow, &HighLow_UpDn, &HighLowUnits, "HighLowUnits");

    LowFlowAlarm = numericRow(left, "lblLowFlowAlm", "Low Flow Alarm", "LowFlowAlarm", "7.3+[0][9999999]", 0, 9999999,
                              clamp, &lblLowFlowAlm, &LowFlowAlarm_UpDn, &lblLowFlowAlmUnits, "lblLowFlowAlmUnits");
    HighFlowAlarm = numericRow(left, "lblHighFlowAlm", "High Flow Alarm", "HighFlowAlarm", "7.3+[0][9999999]", 0,
                               9999999, clamp, &lblHighFlowAlm, &HighFlowAlarm_UpDn, &lblHighFlowAlmUnits,
                               "lblHighFlowAlmUnits");

    // Right column. The expansion coefficient follows the excitation row, so
    // on models 2 and 4 (no excitation row) it takes that place.
    cmbExcitation = comboRow(right, "lblExcitation", "DC Output", "cmbExcitation", &lblExcitation,
                             &lblExcitationUnit, "lblExcitationUnit", "Volts");
    // On models without the excitation row, this row moves up into its place because hidden rows
    // collapse.
    MeterExpCoeff = numericRow(right, "lblMeterExpCoeff", "Meter Exp. Coeff", "MeterExpCoeff", "3.3+[0][999.999]", 0,
                               999, clamp, &lblMeterExpCoeff, &MeterExpCoeff_UpDn, &MeterExpCoeffUnits,
                               "MeterExpCoeffUnits");
    // Meter factor has no units label.
    MeterFactor = numericRow(right, "lblMeterFactor", "Meter Factor", "MeterFactor", "3.5+[0.00001][999.999]", 0, 999,
                             clamp, &lblMeterFactor, &MeterFactor_UpDn);
    LowPassFilter = comboRow(right, "lblLowPassFilter", "Low Pass Filter", "LowPassFilter", &lblLowPassFilter,
                             &LowPassFilterUnits, "LowPassFilterUnits", "Hz");
    cmbPulseInputType = comboRow(right, "lblPulseInputType", "Pulse Inp. Type", "cmbPulseInputType",
                                 &lblPulseInputType);
    cmbInputTermination = comboRow(right, "lblInputTermination", "Input Termination", "cmbInputTermination",
                                   &lblInputTermination);
    MaxSampleWin = numericRow(right, "lblMaxSampleWin", "Max sample win.", "MaxSampleWin", "2.0+[1][99]", 1, 99,
                              clamp, &lblMaxSampleWin, &MaxSampleWin_UpDn, &lblMaxSampleWinUnit,
                              "lblMaxSampleWinUnit", "sec");

    BetaFactor = numericRow(right, "lblBetaFactor", "Beta", "BetaFactor", "1.4+[0][1]", 0, 1, clamp, &lblBetaFactor,
                            &BetaFactor_UpDn);
    // The compensation dialog edits the same calibration temperature: one range for both.
    CalibTemp = numericRow(right, "lblCalibTemp", "Calibration Temp.", "CalibTemp",
                           compRowNames(kRowCalibration).designTag, -9999, 9999, clamp, &lblCalibTemp,
                           &CalibTemp_UpDn, &CalibTempUnits, "CalibTempUnits");
    CalibDensity = numericRow(right, "lblCalibDensity", "Calib. Density", "CalibDensity", "5.3+[0.001][10000]", 0,
                              10000, clamp, &lblCalibDensity, &CalibDensity_UpDn, &CalibDensityUnits,
                              "CalibDensityUnits");
    // The range of these three is checked by their spin only.
    for (NumericBox* b : {MeterExpCoeff, LowFlowAlarm, HighFlowAlarm}) b->setRangeCheck(NumericBox::RangeCheck::Never);
    // The self-diagnostic rows pass Form::None, so their spin does not clamp the box.
    DiagSetPt = numericRow(right, "lblDiagSetPt", "Self Diag Set Pt.", "DiagSetPt", "2+[0][99]", 0, 99,
                           UpDown::Form::None, &lblDiagSetPt, &DiagSetPt_UpDn, &lblunitDiagSetPt, "lblunitDiagSetPt",
                           "0-99%");
    DiagErrDelay = numericRow(right, "lblDiagErrDelay", "Diag Error Delay", "DiagErrDelay", "3+[0][999]", 0, 999,
                              UpDown::Form::None, &lblDiagErrDelay, &DiagErrDelay_UpDn, &lblunitDiagErrDelay,
                              "lblunitDiagErrDelay", "0-999 Seconds");
    {
        // Button rows are 30 px high rather than 26 to fit 28 px buttons.
        QWidget* row = addRow(right, "DPFactor");
        row->setFixedHeight(30);
        ComputeDPFactor = makeButton(row, "ComputeDPFactor", "DP Factor...", QRect(0, 1, 110, 28));
        // The padded "N.A." is replaced by the stored factor when loadValues runs.
        DPFactorLabel = makeLabel(row, "DPFactorLabel", "     N.A.     ", QRect(kBoxLeft, 3, 150, 24));
        DPFactorLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    {
        QWidget* row = addRow(right, "Linearization");
        row->setFixedHeight(30);
        cmdLinearization = makeButton(row, "cmdLinearization", "Table A...", QRect(0, 1, 104, 28));
        cmdLinearizationB = makeButton(row, "cmdLinearizationB", "Table B...", QRect(110, 1, 104, 28));
        cmdSelfDiagnostic = makeButton(row, "cmdSelfDiagnostic", "Self Diag...", QRect(220, 1, 104, 28));
    }
    // Rows that only family ZR1 shows start hidden.
    for (const std::string& name : rowControls(FlowRow::Zr1Rows))
        if (auto* w = findChild<QWidget*>(QString::fromStdString(name))) w->hide();

    // --- the DP factor panel, in place of the editing area
    DPFactorFrame = makeFrame(this, "DPFactorFrame", editArea);
    // Hidden until ComputeDPFactor_Click opens it.
    DPFactorFrame->hide();
    DPFactorCheck[0] = new QRadioButton("Specify DP Factor ...", DPFactorFrame);
    DPFactorCheck[1] = new QRadioButton("Compute DP Factor ...", DPFactorFrame);
    for (int i = 0; i < 2; ++i) {
        DPFactorCheck[i]->setObjectName(arrayName("DPFactorCheck", i));
        // The two modes are kept exclusive by hand in DPFactorCheck_Click and
        // CancelComputeDP_Click, not by Qt.
        DPFactorCheck[i]->setAutoExclusive(false);
        DPFactorCheck[i]->setGeometry(16 + 220 * i, 10, 200, 24);
    }
    // The user frame and the compute frame overlap at (12, 44); only one of them is shown at a
    // time.
    DPFactorUserFrame = makeFrame(DPFactorFrame, "DPFactorUserFrame", QRect(12, 44, 680, 110));
    Label13 = makeLabel(DPFactorUserFrame, "Label13", "Enter DP Factor:", QRect(12, 16, 120, 20));
    DPFactorUserValue = makeNumericBox(DPFactorUserFrame, "DPFactorUserValue", "8.4+[0][10000000]",
                                       QRect(136, 14, 120, 24));
    // The box does no range check of its own; the spin below uses 0..10000000 without clamping.
    DPFactorUserValue->setRangeCheck(NumericBox::RangeCheck::Never);
    DPFactorUserValue_UpDn = new UpDown(DPFactorUserFrame, DPFactorUserValue, 0, 10000000, UpDown::Form::None);
    DPFactorUserValue_UpDn->placeBesideBuddy();
    CloseEnterDPFactor = makeButton(DPFactorUserFrame, "CloseEnterDPFactor", "Enter", QRect(136, 60, 90, 28));
    CancelEnterDPFactor = makeButton(DPFactorUserFrame, "CancelEnterDPFactor", "Cancel", QRect(236, 60, 90, 28));

    DPFactorComputeFrame = makeFrame(DPFactorFrame, "DPFactorComputeFrame", QRect(12, 44, 680, 250));
    auto* compute = newColumn(DPFactorComputeFrame);
    DeltaP = numericRow(compute, "lblDeltaP", "Delta Pressure", "DeltaP", "6.4+[0][999999]", 0, 999999, clamp,
                        &lblDeltaP, &DeltaP_UpDn, &DPDeltaPressureUnit, "DPDeltaPressureUnit");
    FlowRate = numericRow(compute, "lblFlowRate", "Flow Rate", "FlowRate", "6.4+[0.0001][999999]", 0, 999999, clamp,
                          &lblFlowRate, &FlowRate_UpDn, &DPFlowrateUnit, "DPFlowrateUnit");
    Density = numericRow(compute, "lblDensity", "Density", "Density", "6.4+[0.0001][999999]", 0, 999999, clamp,
                         &lblDensity, &Density_UpDn, &DPDensityUnit, "DPDensityUnit");
    DPTemperature = numericRow(compute, "lblDPTemperature", "Temperature", "DPTemperature", "4.4+-[-9999.9][9999.9]",
                               -10000, 10000, clamp, &lblDPTemperature, &DPTemperature_UpDn, &DPTemperatureUnit,
                               "DPTemperatureUnit");
    InletPressure = numericRow(compute, "lblInletPressure", "Inlet Pressure", "InletPressure", "5.4+[0][99999]", 0,
                               99999, clamp, &lblInletPressure, &InletPressure_UpDn, &DPInletPressureUnit,
                               "DPInletPressureUnit");
    IsenExp = numericRow(compute, "lblIsenExp", "Isentropic Exp.", "IsenExp", "1.0+[0.5][3]", 0, 3, clamp,
                         &lblIsenExp, &IsenExp_UpDn);
    {
        QWidget* row = addRow(compute, "ComputeDP");
        row->setFixedHeight(34);
        // Compute sits at x 42, to the left of Cancel at the box column.
        ComputeDP = makeButton(row, "ComputeDP", "Compute", QRect(kBoxLeft - 100, 4, 90, 28));
        CancelComputeDP = makeButton(row, "CancelComputeDP", "Cancel", QRect(kBoxLeft, 4, 90, 28));
    }

    SystemInputOK = makeButton(this, "SystemInputOK", "&OK", QRect(256, 516, 96, 30));
    SystemInputCancel = makeButton(this, "SystemInputCancel", "&Cancel", QRect(368, 516, 96, 30));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 554, 704, 36));
    // Wraps so that long help texts fit the 36 px line.
    pnlMiniHelp->setWordWrap(true);
}

void frmSetup_InputFlow::setHelpTexts() {
    setHelp({LowScale, lblLowScale}, "Enter the low range of flow supplied by the flow meter");
    setHelp({FullScale, lblFullScale}, "Enter the full range of flow which is supplied by the flow meter");
    setHelp({LowFlowCutoff, lblLowFlowCutoff},
            "Enter the value of flow below which flow rate and totalization will cease");
    setHelp({KFactor, lblKFactor, KFactorB}, "Enter the pulses per unit volume for pulse producing flowmeters");
    setHelp({MeterFactor, lblMeterFactor}, "Enter the meter factor corresponding to the flowmeter.");
    setHelp({MeterExpCoeff, lblMeterExpCoeff},
            "Enter the expansion factor corresponding to the flowmeter body material.");
    setHelp({LowFlowAlarm, lblLowFlowAlm}, "Enter the low flow rate alarm threshhold");
    setHelp({HighFlowAlarm, lblHighFlowAlm}, "Enter the high flow rate alarm threshhold");
    setHelp({MaxSampleWin, lblMaxSampleWin}, "Enter the maximum sample window");
    setHelp(SwitchUp, "Enter Switch Up");
    setHelp(SwitchDown, "Enter Switch Down");
    setHelp(HighFull, "Enter the High Range Full Scale");
    setHelp(HighLow, "Enter the High Range Low Scale");
    setHelp(BetaFactor, "Enter this information from the sizing sheet");
    setHelp(CalibTemp, "Enter the calibration temperature.");
    setHelp(DiagSetPt, "Enter the Self Diag Set Pt.");
    setHelp(DiagErrDelay, "Enter the Diag Error Delay.");
    setHelp(lblExcitation, "Enter the DC output (excitation voltage)");
    setHelp(lblPulseInputType, "Enter the pulse input type");
    setHelp(lblInputTermination, "Enter the input termination");
    setHelp(lblLowPassFilter, "Enter the maximum value of frequency expected on the pulse flow input, 0 to 40000 Hz");
    setHelp(FlowmeterType, "Select the type of flowmeter to be used");
    setHelp(InputSignal, "Select the type of signal supplied by the flow meter");
    setHelp(SquareLawType, "Select the type of Square Law to be used");
    // An empty help text for the digital panel.
    setHelp(pnlDigitalItems, "");
    setHelp({cmdLinearization, cmdLinearizationB}, "Specify the linearization table for pulse and analog metering");
    // The DP factor panel.
    setHelp(ComputeDPFactor, "Enter the DP factor");
    setHelp(DPFactorCheck[0], "Click here to manually enter the DP factor");
    setHelp(DPFactorCheck[1], "Click here to compute the DP factor");
    setHelp(DPFactorUserFrame, "Enter the DP factor");
    setHelp(DPFactorComputeFrame, "Enter this information from the sizing sheet");
    setHelp(CloseEnterDPFactor, "Accept the DP factor");
    setHelp({CancelEnterDPFactor, CancelComputeDP}, "Ignore changes and exit");
    setHelp(ComputeDP, "Click here to compute the DP factor based on the user-supplied parameters");
    setHelp(DeltaP, "Enter Delta Pressure");
    setHelp({FlowRate, lblFlowRate, DPFlowrateUnit}, "Enter Flow Rate");
    setHelp({Density, lblDensity, DPDensityUnit}, "Enter Density");
    setHelp({DPTemperature, lblDPTemperature, DPTemperatureUnit}, "Enter Temperature");
    setHelp({InletPressure, lblInletPressure, DPInletPressureUnit}, "Enter Inlet Pressure");
    setHelp({IsenExp, lblIsenExp}, "Enter Isentropic Exp");
}

// ------------------------------------------------------------------ rules

FlowInputState frmSetup_InputFlow::ruleState() const {
    // Starts from the last state, then overlays the values the dialog holds itself. valuesChanged
    // and signalClickRuns are reset so they report only what this rule does.
    FlowInputState s = state_;
    s.flags = gFeatureFlags;
    s.flowmeterRow = FlowmeterRow;
    s.signalRow = SignalRow;
    s.squareLawRow = SquareLawRow;
    s.pulseListIndex = cmbPulseInputType->currentIndex();
    // Whether square law is enabled is read from the list widget, not kept in state_.
    s.squareLawEnabled = SquareLawType->isEnabled();
    s.valuesChanged = false;
    s.signalClickRuns = 0;
    return s;
}

void frmSetup_InputFlow::takeState(const FlowInputState& s) {
    state_ = s;
    // The rule's flag changes become the global feature flags.
    gFeatureFlags = s.flags;
    FlowmeterRow = s.flowmeterRow;
    SquareLawRow = s.squareLawRow;
    // Grid row visibility is synced before the signal row moves, so the new row is already shown
    // when it is selected.
    syncGridRows();
    // The signal may have moved: the highlight goes with it.
    SetCellHighlight(InputSignal, false);
    SignalRow = s.signalRow;
    InputSignal->setRow(SignalRow);
    SetCellHighlight(InputSignal, true);
    // Only a rule that reports changed values marks the dialog as changed.
    if (s.valuesChanged) markChanged();
}

// Only rows whose visibility differs from the state are shown or hidden; matching rows are left
// alone.
void frmSetup_InputFlow::syncGridRows() {
    for (int r = 0; r < kSignalRowCount; ++r)
        if (state_.signalShown[r] != InputSignal->isRowVisible(r)) {
            if (state_.signalShown[r]) ShowGridRow(InputSignal, r);
            else HideGridRow(InputSignal, r);
        }
    for (int r = 0; r < kFlowmeterRowCount; ++r)
        if (state_.flowmeterShown[r] != FlowmeterType->isRowVisible(r)) {
            if (state_.flowmeterShown[r]) ShowGridRow(FlowmeterType, r);
            else HideGridRow(FlowmeterType, r);
        }
}

void frmSetup_InputFlow::runRule(Rule rule) {
    FlowInputState s = ruleState();
    // The rule edits the snapshot and reads gSetup; it returns which rows and captions to change.
    const FlowLayout layout = rule(s, gSetup);
    // The state is written back before the layout is applied, so grid rows and flags match what
    // the layout assumes.
    takeState(s);
    applyLayout(layout);
}

void frmSetup_InputFlow::applyLayout(const FlowLayout& layout) {
    for (const RowChange& change : layout.rows) {
        for (const std::string& name : rowControls(change.row)) {
            auto* w = findChild<QWidget*>(QString::fromStdString(name));
            // A name with no matching control is skipped.
            if (!w) continue;
            // EnabledOnly leaves visibility alone and VisibleOnly leaves enabled alone; any other
            // setting makes both follow change.on.
            if (change.sets != Sets::EnabledOnly) w->setVisible(change.on);
            if (change.sets != Sets::VisibleOnly) w->setEnabled(change.on);
        }
        // A panel that is switched on is raised above its sibling panel.
        if (change.row == FlowRow::AnalogPanel && change.on) pnlAnalogItems->raise();
        if (change.row == FlowRow::DigitalPanel && change.on) pnlDigitalItems->raise();
    }
    for (const auto& [name, text] : layout.captions)
        if (auto* l = findChild<QLabel*>(QString::fromStdString(name))) l->setText(toQ(text));
    // A disabled square-law list reads light grey.
    QPalette pal = SquareLawType->palette();
    // Applied on every layout, whatever the list's state at the time.
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0xC0, 0xC0, 0xC0));
    SquareLawType->setPalette(pal);
    // A row none of whose controls is shown takes no room.
    for (QWidget* row : FlowEditFrame->findChildren<QWidget*>()) {
        if (!row->property("flowRow").toBool()) continue;
        bool any = false;
        for (QWidget* c : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) any = any || !c->isHidden();
        row->setVisible(any);
    }
}

// Model-specific rows are applied through the same path as rule layouts.
void frmSetup_InputFlow::arrangeLayout() { applyLayout(ArrangeFlowForModel(gModelNumber)); }

// ------------------------------------------------------------------ Load

bool frmSetup_InputFlow::loadValues() {
    // The lists are refilled on each load, before the state that limits their rows is built.
    FillGridFromArray(FlowmeterType, "Flowmeter type", gFlowmeterTypeNames, kFlowmeterRowCount, "");
    FillGridFromArray(InputSignal, "Input signal", gFlowInputSignalNames, kSignalRowCount, "");
    FillGridFromArray(SquareLawType, "Square law type", gDPMeterTypeNames, kSquareLawRowCount, "");
    // A fresh state for the model, the ZR1LE template and the current flags. The two Limit calls
    // then mark which rows the lists may show.
    state_ = initialFlowInputState(gModelNumber, gTemplateZR1LE != 0, gFeatureFlags);
    LimitFlowmeterList(state_);
    LimitSignalList(state_);
    syncGridRows();

    const std::vector<FieldBinding> rows = fields();
    // Loads only the three list codes and the pulse type; the rules below need these rows first.
    loadFields(std::span(rows).first(kPickFields));
    // True when loading replaced a stored value and the signal row came out negative, meaning the
    // stored signal is one the list cannot show.
    const bool signalReplaced = replacedAtLoad() && SignalRow < 0;

    FlowmeterType->loadPick(FlowmeterRow);
    SetGridListWindow(FlowmeterType);
    InputSignal->loadPick(SignalRow);
    SquareLawType->loadPick(SquareLawRow);
    // Opening and accepting changes no stored value: the signal is written
    // back only once the person picks in one of the lists, or when the stored
    // one is none of the list's.
    keepStoredSignal_ = !signalReplaced;

    // Flags are derived from the loaded rows before ArrangeFlowInputRows reads them.
    UpdateMeterFlags(FlowmeterRow);
    UpdateSignalFlags(SignalRow);
    UpdateFlag41(PulseTypeIndex);
    runRule(&ArrangeFlowInputRows);

    // The pulse options' lists are filled once the rules have run: until
    // then the pulse type list holds no entry.
    if (familyZR1()) {
        FillListFromArray(cmbExcitation, "DC output strings", gExcitVoltNames, 3);
        FillListFromArray(cmbPulseInputType, "Pulse input strings", gPulseInputTypeNames, pulseTypeCount());
        DisableBlankComboRows(cmbPulseInputType);  // "---" only separates, it is no type
        FillListFromArray(cmbInputTermination, "Input termination strings", gInpTerminationNames, 3);
        FillListFromArray(LowPassFilter, "Low pass filter strings", gLowPassFilterNames, 3);
        // The stored index is selected only once the list holds entries.
        cmbPulseInputType->setCurrentIndex(PulseTypeIndex);
    }
    // The remaining bindings load after the ZR1 lists are filled, so their setCurrentIndex calls
    // find entries.
    loadFields(std::span(rows).subspan(kPickFields));
    // Neither box has a binding in fields(), so both start at 0 on every load.
    CalibDensity->setText("0");
    IsenExp->setText("0");
    // Scrolls each list so its current row is the top one.
    FlowmeterType->setTopRow(FlowmeterRow);
    InputSignal->setTopRow(SignalRow);
    SquareLawType->setTopRow(SquareLawRow);

    // The service can ask for the current square-law and flowmeter rows until done() or the
    // destructor clears the callback.
    templateService().setFlowInputListSel(this, [this] {
        return FlowInputListSel{static_cast<int16_t>(SquareLawType->row()), static_cast<int16_t>(FlowmeterType->row())};
    });
    Timer_FlowMeterType->start();
    return true;
}

void frmSetup_InputFlow::Timer_FlowMeterType_Timer() {
    Timer_FlowMeterType->stop();
    // done() may run before the timeout is handled; a closed dialog does nothing.
    if (closed_) return;
    SelectGridRow(FlowmeterType, FlowmeterRow);
    // Two passes, as a mouse pick does, followed by a change mark.
    applyFlowmeterPick(2);
    markChanged();
}

// ------------------------------------------------------------------ picks

void frmSetup_InputFlow::applyFlowmeterPick(int times) {
    // Runs ApplyFlowmeterType the given number of times, writing the state back after each pass.
    for (int i = 0; i < times; ++i) runRule(&ApplyFlowmeterType);
}

void frmSetup_InputFlow::FlowmeterType_Picked(int row, PickSource source) {
    // Picks made while loading are ignored; only user picks apply rules.
    if (source == PickSource::Load) return;
    FlowmeterRow = static_cast<int16_t>(row);
    // Any user pick in a list lets OK write the signal again.
    keepStoredSignal_ = false;
    // A mouse pick applies the rule twice and marks a change. A key move applies it once and marks
    // nothing, since the list's own changes are ignored.
    if (source == PickSource::Mouse) {
        applyFlowmeterPick(2);
        markChanged();
    } else {
        applyFlowmeterPick(1);
    }
}

void frmSetup_InputFlow::InputSignal_Picked(int row, PickSource source) {
    if (source == PickSource::Load) return;
    SignalRow = static_cast<int16_t>(row);
    keepStoredSignal_ = false;
    runRule(&ApplyInputSignal);
}

void frmSetup_InputFlow::SquareLawType_Picked(int row, PickSource source) {
    if (source == PickSource::Load) return;
    SquareLawRow = static_cast<int16_t>(row);
    keepStoredSignal_ = false;
    runRule(&ApplySquareLawType);
}

// Marks a change first, even when the entry is then refused.
void frmSetup_InputFlow::cmbPulseInputType_Click(int index) {
    markChanged();
    // A "---" entry is only a separator: the previous type is restored and no rule runs.
    if (cmbPulseInputType->itemText(index).contains("---")) {
        cmbPulseInputType->setCurrentIndex(PrevPulseTypeIndex);
        return;
    }
    PulseTypeIndex = static_cast<int16_t>(index);
    UpdateFlag41(PulseTypeIndex);
    runRule(&ArrangeFlowInputRows);
    // The accepted index becomes the one to fall back on next time.
    PrevPulseTypeIndex = PulseTypeIndex;
}

void frmSetup_InputFlow::openLinearizationTable(int table) {
    ShowLinearizationEditor(static_cast<int16_t>(table));
}

// ------------------------------------------------------------------ DP factor panel

void frmSetup_InputFlow::OpenDPFactorPanel() {
    // While the panel is open, the lists, OK and Cancel are disabled, and reject() refuses Escape.
    FlowEditFrame->hide();
    DPFactorFrame->show();
    // Neither mode frame shows until a mode button is chosen.
    DPFactorUserFrame->hide();
    DPFactorComputeFrame->hide();
    frmFlowParams->setEnabled(false);
    SystemInputOK->setEnabled(false);
    SystemInputCancel->setEnabled(false);
}

void frmSetup_InputFlow::CloseDPFactorPanel() {
    // Both modes are cleared, so the next opening starts unselected until a mode is set.
    DPFactorCheck[0]->setChecked(false);
    DPFactorCheck[1]->setChecked(false);
    DPFactorFrame->hide();
    FlowEditFrame->show();
    frmFlowParams->setEnabled(true);
    SystemInputOK->setEnabled(true);
    SystemInputCancel->setEnabled(true);
}

void frmSetup_InputFlow::ComputeDPFactor_Click() {
    OpenDPFactorPanel();
    // Opening always starts in the mode where the factor is typed in.
    DPFactorCheck[0]->setChecked(true);
    DPFactorCheck_Click(0);
}

void frmSetup_InputFlow::DPFactorCheck_Click(int index) {
    // Index 1 selects compute mode; any other index is treated as 0.
    DPFactorCheck[index == 1 ? 1 : 0]->setChecked(true);
    DPFactorCheck[index == 1 ? 0 : 1]->setChecked(false);
    if (index != 1) {
        DPFactorComputeFrame->hide();
        DPFactorUserFrame->show();
        // The typed-in box starts from the factor currently displayed.
        DPFactorUserValue->setText(DPFactorLabel->text());
        return;
    }
    DPFactorUserFrame->hide();
    DPFactorComputeFrame->show();
    // Units come from the setup, not from other dialogs' unsaved edits.
    const auto& s = gSetup;
    DPDeltaPressureUnit->setText(toQ(choiceText(gDPUnits, s.gUnitsPressure)));
    const std::string timeBase = choiceText(gTimeBaseUnits, s.gUnitsTimeBase);
    // Steam is tested first, then gas, then liquid; the first flag that is set picks the flow
    // units.
    if (IsFlagSet(FLAG_STEAM)) {
        DPFlowrateUnit->setText(toQ(choiceText(gMassUnits, s.gUnitsMassFlow) + timeBase));
    } else if (IsFlagSet(FLAG_GAS)) {
        DPFlowrateUnit->setText(toQ(choiceText(gStdVolUnits, s.gUnitsStdVolFlow) + timeBase));
    } else if (IsFlagSet(FLAG_LIQUID)) {
        DPFlowrateUnit->setText(toQ(choiceText(gVolumeUnits, s.gUnitsVolumeFlow) + timeBase));
        // A liquid does not expand: no inlet pressure, no isentropic exponent.
        for (QWidget* w : std::initializer_list<QWidget*>{InletPressure, InletPressure_UpDn, lblInletPressure,
                                                          DPInletPressureUnit, IsenExp, IsenExp_UpDn, lblIsenExp})
            w->setEnabled(false);
    }
    DPDensityUnit->setText(toQ(choiceText(gDensityUnits, s.gUnitsDensity)));
    DPTemperatureUnit->setText(toQ(choiceText(gTemperatureUnits, s.gUnitsTemperature)));
    // The inlet pressure shows gPressureUnits while delta pressure shows gDPUnits, both indexed by
    // gUnitsPressure.
    DPInletPressureUnit->setText(toQ(choiceText(gPressureUnits, s.gUnitsPressure)));
}

void frmSetup_InputFlow::ComputeDP_Click() {
    DPFactorInputs in;
    in.steam = IsFlagSet(FLAG_STEAM) != 0;
    in.gas = IsFlagSet(FLAG_GAS) != 0;
    in.liquid = IsFlagSet(FLAG_LIQUID) != 0;
    // Each box's text is parsed with fnVal and narrowed to float.
    const auto val = [](const QLineEdit* box) { return static_cast<float>(fnVal(fromQ(box->text()))); };
    in.beta = val(BetaFactor);
    in.deltaP = val(DeltaP);
    in.kappa = val(IsenExp);
    in.inletP = val(InletPressure);
    in.flowRate = val(FlowRate);
    in.alpha = val(MeterExpCoeff);
    in.temperature = val(DPTemperature);
    in.density = val(Density);
    // Read from the stored setup, not from the CalibTemp box, so an unsaved edit of that box is
    // not used here.
    in.tcal = static_cast<float>(fnVal(gSetup.gCompInput[0].Calibration));
    // The stored pressure unit as a row index; -1 when it cannot be read.
    in.pressureUnit = storedRow(gSetup.gUnitsPressure);
    in.barometric = static_cast<float>(fnVal(gSetup.gCompInput[1].BarometricPressure));
    std::string text = fromQ(DPFactorLabel->text());
    std::string why;
    // text starts as the displayed factor and receives the new one on success. On failure the
    // display keeps its old value, and the panel closes in either case.
    if (fnComputeDPFactor(in, text, why)) DPFactorLabel->setText(toQ(text));
    else ShowErrorMessage("Error calculating the DP Factor.", why);
    CloseDPFactorPanel();
}

void frmSetup_InputFlow::CloseEnterDPFactor_Click() {
    // Copies the typed text as it is; the binding in fields() writes it only if it holds a number.
    DPFactorLabel->setText(DPFactorUserValue->text());
    CloseDPFactorPanel();
}

void frmSetup_InputFlow::CancelEnterDPFactor_Click() { CloseDPFactorPanel(); }

// Returns to typed-in mode instead of closing the panel.
void frmSetup_InputFlow::CancelComputeDP_Click() {
    DPFactorCheck[0]->setChecked(true);
    DPFactorCheck[1]->setChecked(false);
    DPFactorComputeFrame->hide();
    DPFactorUserFrame->show();
    DPFactorUserValue->setText(DPFactorLabel->text());
}

// ------------------------------------------------------------------ OK / close

void frmSetup_InputFlow::LoadPulseType(const std::string& stored) {
    // Only where the list shows it is a type the list lacks replaced and named.
    PulseTypeIndex = PrevPulseTypeIndex =
        familyZR1() ? static_cast<int16_t>(storedChoice(stored, pulseTypeCount(), "Pulse Inp. Type"))
                    : storedRow(stored);
}

// Built again on each call, with lambdas that capture this and the controls.
std::vector<FieldBinding> frmSetup_InputFlow::fields() {
    auto& s = gSetup;
    // Plain numeric fields: the stored text goes to and from the box as a number.
    const auto number = [](std::string& stored, NumericBox* box, const char* name) {
        return bindField(stored, StoredForm::Number, box).named(name);
    };
    // A pulse input option of family ZR1: the entry index is the stored code.
    const auto zr1List = [this](std::string& stored, QComboBox* list, int count, const char* name) {
        return bindOwn(
                   stored, [this, list, count, name](const std::string& code) {
                       list->setCurrentIndex(storedChoice(code, count, name));
                   },
                   [list] { return fnStr(list->currentIndex()); })
            .onlyWhen(familyZR1);
    };
    // Reads the DP factor display at the moment the binding runs.
    const auto dpFactorShown = [this] { return fromQ(DPFactorLabel->text()); };
    // loadValues splits this list at kPickFields, so its first four entries must stay the three
    // list codes and the pulse type.
    return {
        // The three lists' rows are the stored codes; a code none of them
        // holds shows the list's first visible row.
        bindCode(s.gFlowmeterType, StoredForm::Code, FlowmeterRow, kFlowmeterRowCount, -1)
            .named("Flowmeter Type")
            .shownIn(FlowmeterType),
        bindCode(s.gFlowInputSignal, StoredForm::Code, SignalRow, kSignalRowCount, -1)
            .named("Input Signal")
            .shownIn(InputSignal)
            .storedOnlyWhen([this] { return !keepStoredSignal_; }),
        bindCode(s.gSquareLawType, StoredForm::Code, SquareLawRow, kSquareLawRowCount, -1)
            .named("Square Law Type")
            .shownIn(SquareLawType),
        bindOwn(s.gPulseInputType, [this](const std::string& stored) { LoadPulseType(stored); },
                [this] { return fnStr(cmbPulseInputType->currentIndex()); })
            .storedOnlyWhen(familyZR1),

        number(s.gDiagSetPt, DiagSetPt, "Self Diag Set Pt."),
        number(s.gDiagErrDelay, DiagErrDelay, "Diag Error Delay"),
        number(s.gFlowLowScale, LowScale, "Low Scale"),
        number(s.gFlowFullScale, FullScale, "Full Scale"),
        number(s.gLowFlowCutoff, LowFlowCutoff, "Low Flow Cutoff"),
        number(s.gKFactor, KFactor, "K-Factor A"),
        number(s.gKFactorB, KFactorB, "K-Factor B"),
        // The display shows the stored factor as it stands and OK writes it
        // as a plain number; a display without a number (an empty "Enter")
        // keeps the stored factor.
        bindOwn(s.gDPFactor, [this](const std::string& stored) { DPFactorLabel->setText(toQ(stored)); },
                [dpFactorShown] { return fieldNumberText(fnVal(dpFactorShown())); })
            .storedOnlyWhen([dpFactorShown] { return holdsNumber(dpFactorShown()); }),
        number(s.gMeterExpCoeff, MeterExpCoeff, "Meter Exp. Coeff"),
        number(s.gMeterFactor, MeterFactor, "Meter Factor"),
        number(s.gBetaFactor, BetaFactor, "Beta"),
        number(s.gSwitchUp, SwitchUp, "Switch Up"),
        number(s.gSwitchDown, SwitchDown, "Switch Down"),
        number(s.gHighFull, HighFull, "High Range Full Scale"),
        number(s.gHighLow, HighLow, "High Range Low Scale"),
        number(s.gCompInput[0].Calibration, CalibTemp, "Calibration Temp."),
        number(s.DPCalc.gDeltaPressure, DeltaP, "Delta Pressure"),
        number(s.DPCalc.gDPFlowRate, FlowRate, "Flow Rate"),
        number(s.DPCalc.gDPDensity, Density, "Density"),
        number(s.DPCalc.gDPTemperature, DPTemperature, "Temperature"),
        number(s.DPCalc.gInletPressure, InletPressure, "Inlet Pressure"),

        // Only family ZR1 loads the pulse options; elsewhere they stay as stored.
        zr1List(s.gExcitVolt, cmbExcitation, 3, "DC Output"),
        zr1List(s.gLowPassFilterSel, LowPassFilter, 3, "Low Pass Filter"),
        zr1List(s.gInpTermination, cmbInputTermination, 3, "Input Termination"),
        number(s.gLowFlowAlarm, LowFlowAlarm, "Low Flow Alarm").onlyWhen(familyZR1),
        number(s.gHighFlowAlarm, HighFlowAlarm, "High Flow Alarm").onlyWhen(familyZR1),
        number(s.gMaxSampleWndTime, MaxSampleWin, "Max sample win.").onlyWhen(familyZR1),
        // The same template key as the filter selection, which Load reads:
        // OK keeps the two equal.
        bindOwn(s.gLowPassFilter, nullptr, [this] { return fnStr(LowPassFilter->currentIndex()); })
            .onlyWhen(familyZR1),
    };
}

// Writes every binding, including those guarded by onlyWhen or storedOnlyWhen, which decide for
// themselves.
void frmSetup_InputFlow::storeValues() { storeFields(fields()); }

void frmSetup_InputFlow::reject() {
    // While the DP factor panel is open only its own buttons leave it.
    if (DPFactorFrame->isVisible()) return;
    SetupDialog::reject();
}

void frmSetup_InputFlow::done(int result) {
    // Set first, so that a timeout already queued does nothing.
    closed_ = true;
    Timer_FlowMeterType->stop();
    // Clearing the callback here lets the destructor skip it, since closed_ is now set.
    templateService().setFlowInputListSel(nullptr, nullptr);
    SetupDialog::done(result);
}

bool frmSetup_InputFlow::eventFilter(QObject* watched, QEvent* event) {
    // ShortcutOverride is swallowed too, so Page Up and Page Down reach neither widgets nor
    // shortcuts.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            event->accept();
            return true;
        }
    }
    // Every other event goes on to the base dialog's filter.
    return SetupDialog::eventFilter(watched, event);
}
