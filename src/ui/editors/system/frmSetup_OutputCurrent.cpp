/*
 * Edits one current output record, gSetup.gCurrentOut at gChannelIndex: its assignment, current
 * range, low and full scale and time constant. loadValues checks the channel, fills the assignment
 * grid with only the rows this output may keep, and reads the assignment first. It then sets the
 * scale boxes' tag for that assignment before reading the scales. A user pick in the grid goes
 * through SetScaleFieldsForAssignment, which updates OutputAssignment, the unit captions and the
 * scale tags. The range options reach the store only through OutputRangeCode.
 */
#include "editors/system/frmSetup_OutputCurrent.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "kit/LeaveCheck.h"
#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "editors/system/current_output_rules.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/choice_lists.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {

// Per model: whether the caption names the output, and whether "Not Used" is
// offered. A model without a row keeps the design layout.
struct ModelArrangement {
    int model;
    bool outputNumberInCaption;
    bool notUsedOffered;
};
// No model offers "Not Used": the setup, the transfer and the instrument know
// only 0 - 20 mA (1) and 4 - 20 mA (anything else), so the choice would come
// back as 4 - 20 mA.
const ModelArrangement kArrangements[] = {
    {1, false, false}, {2, true, false}, {3, false, false}, {4, true, false}, {5, false, false},
};

// Assignment codes run from 0 to 15, one grid row each.
constexpr int kAssignmentCount = 16;
// Both scale boxes start with this tag until setScaleTags sets one for the assignment.
constexpr const char* kScaleTag = "9.3+-[-999999999.999][999999999.999]";

QRadioButton* makeOption(QWidget* parent, const char* name, const char* caption, const QRect& r) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(r);
    return b;
}

} // namespace

frmSetup_OutputCurrent::frmSetup_OutputCurrent(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_OutputCurrent");
    setWindowTitle(kCaption);
    setFixedSize(500, 356);

    Frame3D3 = makeFrame(this, "Frame3D3", QRect(8, 8, 220, 262));
    Label8 = makeLabel(Frame3D3, "Label8", "Assign Current Out", QRect(8, 6, 200, 18));
    ACO1 = new GridList(Frame3D3);
    ACO1->setObjectName("ACO1");
    ACO1->setGeometry(8, 26, 204, 228);
    // The grid gets LoadingForm by address, so it reads the flag's current value each time it uses
    // it.
    ACO1->setLoadingFlag(&LoadingForm);

    Frame3D4 = makeFrame(this, "Frame3D4", QRect(236, 8, 256, 262));
    fraCurrentRange = makeFrame(Frame3D4, "fraCurrentRange", QRect(8, 6, 240, 68));
    Label9 = makeLabel(fraCurrentRange, "Label9", "Current Range", QRect(8, 4, 200, 18));
    Range420_1 = makeOption(fraCurrentRange, "Range420_1", "4 - 20 mA", QRect(8, 24, 110, 20));
    Range020_1 = makeOption(fraCurrentRange, "Range020_1", "0 - 20 mA", QRect(124, 24, 110, 20));
    Range1_None = makeOption(fraCurrentRange, "Range1_None", "Not Used", QRect(8, 44, 110, 20));

    Label5 = makeLabel(Frame3D4, "Label5", "Low Scale", QRect(8, 82, 200, 18));
    LowScale1 = makeNumericBox(Frame3D4, "LowScale1", kScaleTag, QRect(8, 100, 130, 24));
    // Both scales are spun within plus or minus 999999999.
    LowScale1_UpDn = new UpDown(Frame3D4, LowScale1, -999999999, 999999999, UpDown::Form::ClampBuddy);
    LowScale1_UpDn->placeBesideBuddy();
    LowScaleC1Unit = makeLabel(Frame3D4, "LowScaleC1Unit", "[units]", QRect(164, 102, 86, 20));

    Label6 = makeLabel(Frame3D4, "Label6", "Full Scale", QRect(8, 134, 200, 18));
    FullScale1 = makeNumericBox(Frame3D4, "FullScale1", kScaleTag, QRect(8, 152, 130, 24));
    FullScale1_UpDn = new UpDown(Frame3D4, FullScale1, -999999999, 999999999, UpDown::Form::ClampBuddy);
    FullScale1_UpDn->placeBesideBuddy();
    FullScaleC1Unit = makeLabel(Frame3D4, "FullScaleC1Unit", "[units]", QRect(164, 154, 86, 20));

    Label7 = makeLabel(Frame3D4, "Label7", "Time Constant", QRect(8, 186, 200, 18));
    TimeConstant1 = makeNumericBox(Frame3D4, "TimeConstant1", "2+[0][99]", QRect(8, 204, 50, 24));
    TimeConstant1_UpDn = new UpDown(Frame3D4, TimeConstant1, 0, 99, UpDown::Form::ClampBuddy);
    TimeConstant1_UpDn->placeBesideBuddy();

    Frame1 = makeFrame(this, "Frame1", QRect(8, 276, 484, 42));
    SystemOutputOK = makeButton(Frame1, "SystemOutputOK", "OK", QRect(286, 7, 90, 28));
    SystemOutputCancel = makeButton(Frame1, "SystemOutputCancel", "Cancel", QRect(386, 7, 90, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 324, 484, 24));

    setButtons(SystemOutputOK, SystemOutputCancel);
    setHelpLine(pnlMiniHelp);
    setHelp(ACO1, "Select which process variable will be scaled and output on the analog channel");
    setHelp(fraCurrentRange, "Select the range for the output current here");
    setHelp(Label5, "Specify the low range of the current output");
    setHelp(LowScale1, "Enter the low scale value for output current here");
    setHelp(Label6, "Specify the high range of the current output");
    setHelp(FullScale1, "Enter the full scale value for output current here");
    setHelp(Label7,
            "Specify a time constant to use in averaging or filtering the analog output to reduce output ripple.");
    setHelp(TimeConstant1, "Enter the time constant here");
    setHelp({Frame3D3, Frame3D4, pnlMiniHelp}, "");

    // The time constant is refused, not clamped, when it leaves 0..99.
    TimeConstant1->setRangeCheck(NumericBox::RangeCheck::EntryOnly);
    // An empty string accepts the text; 120 or -1 gets the range message.
    LeaveCheck::attach(TimeConstant1, [](const std::string& text) {
        const double v = fnVal(text);
        return v < 0 || v > 99 ? std::string("Time Constant range is between 0 and 99") : std::string();
    });

    // OutputRangeCode is what fields() stores as CurrentRange: 0 for 4 - 20 mA and 1 for 0 - 20
    // mA.
    connect(Range420_1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) OutputRangeCode = 0;
    });
    connect(Range020_1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) OutputRangeCode = 1;
    });
    // The setup knows only 0 - 20 mA and other: "Not Used" is stored as 4 - 20 mA.
    connect(Range1_None, &QRadioButton::toggled, this, [this](bool on) {
        if (on) OutputRangeCode = 0;
    });
    // Load picks are skipped because loadValues calls SetScaleFieldsForAssignment itself once the
    // scales are read.
    connect(ACO1, &GridList::picked, this, [this](int row, PickSource source) {
        if (source != PickSource::Load) SetScaleFieldsForAssignment(row);
    });

    frame.checkSetupOnOk = true;
    frame.loadErrorText = "Error loading Current";
}

void frmSetup_OutputCurrent::arrangeLayout() { ArrangeOutputForModel(); }

void frmSetup_OutputCurrent::ArrangeOutputForModel() {
    // notUsedOffered is false in every row, so every listed model hides Range1_None. Models 2 and
    // 4 append the output's 1-based number to the title, so channel index 0 appends 1.
    for (const auto& a : kArrangements) {
        if (a.model != gModelNumber) continue;
        if (a.outputNumberInCaption) setWindowTitle(QString(kCaption) + " " + QString::number(gChannelIndex + 1));
        SetEnabledVisible(a.notUsedOffered, Range1_None);
    }
}

bool frmSetup_OutputCurrent::GetOutputChannel() {
    OutputChannel = gChannelIndex;
    // With two records, index 2 fails with "There is no current output 3.", and Load stops.
    if (OutputChannel >= 0 && static_cast<std::size_t>(OutputChannel) < gSetup.gCurrentOut.size()) return true;
    ShowErrorMessage("Error loading Current", "There is no current output " + fnStr(OutputChannel + 1) + ".");
    return false;
}

void frmSetup_OutputCurrent::FillOutputAssignment() {
    FillGridFromArray(ACO1, "Assign Current Out", gCurrentOutAssignNames, kAssignmentCount, "");
    SetOutputAssignmentRows();
}

void frmSetup_OutputCurrent::SetOutputAssignmentRows() {
    // All 16 rows are hidden first. Only rows that CurrentOutputRowsShown lists and that are kept
    // for this output, numbered from 1, become visible again.
    HideGridRows(ACO1, 0, kAssignmentCount - 1);
    // Never an assignment the setup check would replace on OK.
    for (int row : CurrentOutputRowsShown())
        if (CurrentOutputKept(OutputChannel + 1, row)) ShowGridRow(ACO1, row);
}

std::vector<FieldBinding> frmSetup_OutputCurrent::fields() {
    // GetOutputChannel must have checked OutputChannel already. The rows bind straight into the
    // gSetup record, so OK writes there directly.
    CurrentOutputRecord& rec = gSetup.gCurrentOut[static_cast<std::size_t>(OutputChannel)];
    return {
        bindCode(rec.AssignCurrentOut, StoredForm::BlankCode, OutputAssignment, kAssignmentCount, -1)
            .named("Assign Current Out")
            .shownIn(ACO1, [this](int assignment) { return CurrentOutputKept(OutputChannel + 1, assignment); }),
        bindField(rec.LowScale, StoredForm::Number, LowScale1).named("Low Scale"),
        bindField(rec.FullScale, StoredForm::Number, FullScale1).named("Full Scale"),
        bindField(rec.TimeConstant, StoredForm::Number, TimeConstant1).named("Time Constant"),
        bindOwn(
            rec.CurrentRange, [this](const std::string& stored) { ShowCurrentRange(stored); },
            [this] { return blankNumberText(OutputRangeCode); }),
    };
}

void frmSetup_OutputCurrent::ShowCurrentRange(const std::string& stored) {
    // Any code but 1 is read as 4 - 20 mA, without a word: the instrument does the same.
    if (fnVal(stored) == 1) Range020_1->setChecked(true);
    else Range420_1->setChecked(true);
}

bool frmSetup_OutputCurrent::setScaleTags(int assignment) {
    const CurrentScale scale = CurrentScaleForAssignment(assignment);
    // When the assignment has no tag, both boxes keep their current tag.
    if (!scale.tag) return false;
    LowScale1->setTag(*scale.tag);
    FullScale1->setTag(*scale.tag);
    return true;
}

void frmSetup_OutputCurrent::SetScaleFieldsForAssignment(int assignment) {
    // The pick is recorded first, so fields() stores the assignment the grid shows.
    OutputAssignment = static_cast<int16_t>(assignment);
    const CurrentScale scale = CurrentScaleForAssignment(assignment);
    LowScaleC1Unit->setText(toQ(scale.caption));
    FullScaleC1Unit->setText(toQ(scale.caption));
    // The scale range is rechecked only when a tag was set.
    if (!setScaleTags(assignment)) return;
    LowScale1->checkRange(1);
    FullScale1->checkRange(1);
}

bool frmSetup_OutputCurrent::loadValues() {
    // A bad channel aborts Load before any control is filled.
    if (!GetOutputChannel()) return false;
    FillOutputAssignment();
    const std::vector<FieldBinding> rows = fields();
    // The assignment row loads first, into OutputAssignment, so the grid row and scale tags can be
    // set before the scales are parsed.
    loadFields(std::span(rows).first(1));
    SelectGridRow(ACO1, OutputAssignment);
    // The scales are read against the range of the assignment they scale.
    setScaleTags(OutputAssignment);
    loadFields(std::span(rows).subspan(1));
    // With the scales read, this sets the unit captions and rechecks both scales against the
    // assignment's range.
    SetScaleFieldsForAssignment(OutputAssignment);
    ACO1->setRow(OutputAssignment);
    SetCellHighlight(ACO1, true);
    return true;
}

void frmSetup_OutputCurrent::storeValues() { storeFields(fields()); }
