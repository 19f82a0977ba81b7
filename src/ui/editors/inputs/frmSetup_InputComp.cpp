/*
 * Edits one compensation input: the signal it takes and the value rows that go with that signal.
 * The constructor builds every value row (caption, field, spin button, unit) and the signal list
 * once. arrangeLayout chooses the input from gChannelIndex and designs a fresh layout_. loadValues
 * reads the signal first, fills and locks the list, lets the layout follow the signal, then reads
 * the remaining values. A pick in the list updates the input's flags and moves rows through
 * showLayout, and OK, storeValues and loadValues all work from the same binding list that fields()
 * builds.
 */
#include "editors/inputs/frmSetup_InputComp.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "kit/LeaveCheck.h"
#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/check_setup.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/setup_record.h"
#include "setup/state.h"

namespace {

constexpr const char* kCaption = "Setup / Input / Compensation";
constexpr const char* kRtdNote =
    "Note: Comp 1  RTD Temperature is selected, Comp 2 can only be set to 'Not Assigned\".";
constexpr const char* kRtdQuestionTitle = "Comp 1: Input Signal";
constexpr const char* kRtdQuestion =
    "Note: If RTD Temperature is selected, Comp 2 can only be set to 'Not Assigned'";

// Pixels of a row slot: the first field at 240 twips, 360 twips apart.
constexpr int kSlotTop = 16, kSlotStep = 24;
// The field starts at 144, just past the label's right edge at 8 + 134 = 142, and the unit label
// starts at 250.
constexpr int kLabelLeft = 8, kLabelWidth = 134, kFieldLeft = 144, kFieldWidth = 84, kRowHeight = 22;
constexpr int kUnitLeft = 250, kUnitWidth = 64;

// The unit labels and captions whose area clears the help line.
const char* const kHelpClearing[] = {"BarometricC2Unit", "DefaultUnit", "FullScaleUnit", "LowScaleUnit", "STPRefUnit",
                                     "lblBarometricCI2"};

// IsFlagSet gives a number, and this converts it to bool by comparing it with zero.
bool zr1Family() { return IsFlagSet(FLAG_FAMILY_ZR1) != 0; }
bool lh4092() { return gTemplateLH4092 != 0; }

std::string boxText(const NumericBox* box) { return fromQ(box->text()); }

} // namespace

frmSetup_InputComp::frmSetup_InputComp(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_InputComp");
    setWindowTitle(kCaption);
    setFixedSize(560, 392);

    Frame3D5 = new QGroupBox(this);
    Frame3D5->setObjectName("Frame3D5");
    // The height has room for every row slot: 16 at the top to match kSlotTop, then kSlotStep per
    // row, then 6 below.
    Frame3D5->setGeometry(8, 8, 322, 16 + kSlotStep * kCompRowCount + 6);
    for (int r = 0; r < kCompRowCount; ++r) {
        const CompRowNames& n = compRowNames(static_cast<CompRow>(r));
        rowLabel[r] = makeLabel(Frame3D5, n.label, n.caption, QRect(kLabelLeft, 0, kLabelWidth, kRowHeight));
        rowField[r] = makeNumericBox(Frame3D5, n.field, n.designTag, QRect(kFieldLeft, 0, kFieldWidth, kRowHeight));
        // The spin's range of -9999 to 9999 is followed at once by setRangeFromTag, which applies
        // the range the field's tag gives.
        rowSpin[r] = new UpDown(Frame3D5, rowField[r], -9999, 9999, UpDown::Form::ClampBuddy);
        rowSpin[r]->setRangeFromTag();
        rowUnit[r] = makeLabel(Frame3D5, n.unit, n.designUnit, QRect(kUnitLeft, 0, kUnitWidth, kRowHeight));
        setHelp(rowField[r], n.help);
    }

    Frame3D6 = new QGroupBox("Input Signal", this);
    Frame3D6->setObjectName("Frame3D6");
    // The signal box takes the value box's height, so both boxes end on the same line.
    Frame3D6->setGeometry(338, 8, 214, Frame3D5->height());
    InputSignalComp = new GridList(Frame3D6);
    InputSignalComp->setObjectName("InputSignalComp");
    InputSignalComp->setGeometry(8, 22, 198, 190);
    InputSignalComp->setLoadingFlag(&LoadingForm);
    lblCompRTDNote = makeLabel(Frame3D6, "lblCompRTDNote", kRtdNote, QRect(8, 216, 198, 60));
    lblCompRTDNote->setWordWrap(true);
    lblCompRTDNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    SystemInputOK = makeButton(this, "SystemInputOK", "OK", QRect(180, 312, 90, 28));
    SystemInputCancel = makeButton(this, "SystemInputCancel", "Cancel", QRect(290, 312, 90, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 348, 544, 36));
    pnlMiniHelp->setWordWrap(true);

    setButtons(SystemInputOK, SystemInputCancel);
    setHelpLine(pnlMiniHelp);
    setHelp(Frame3D5, "");
    for (const char* name : kHelpClearing) setHelp(findChild<QWidget*>(name), "");
    // With this set, OK runs the setup check before it accepts.
    frame.checkSetupOnOk = true;
    frame.loadErrorText = "Error loading Compensation";

    // The list marks the dialog itself: a key that lands on the row already
    // picked is no pick.
    ignoreChanges(InputSignalComp);
    connect(InputSignalComp, &GridList::picked, this, &frmSetup_InputComp::onPicked);

    auto attachCheck = [](NumericBox* box, LeaveCheck::Check check) { LeaveCheck::attach(box, std::move(check)); };
    // A leave check returns an error message, or an empty string when the text passes.
    attachCheck(rowField[kRowBarometric], [](const std::string& t) -> std::string {
        const double v = fnVal(t);
        return v < 0.0 || v > 9999.99 ? "Barometric Pressure must be between 0.0 and 9999.99." : "";
    });
    // The check reads the low-scale box as it stands when full scale is left, so equal values
    // pass. Low 10 with full 5 fails.
    attachCheck(rowField[kRowFullScale], [this](const std::string& t) -> std::string {
        return fnVal(boxText(rowField[kRowLowScale])) > fnVal(t) ? "Full scale cannot be less than low scale." : "";
    });
    attachCheck(rowField[kRowDefault], [](const std::string& t) -> std::string {
        const double v = fnVal(t);
        return v < -9999.99 || v > 9999.99 ? "Default Value must be between -9999.99 and 9999.99." : "";
    });
}

// ------------------------------------------------------------------ layout

void frmSetup_InputComp::showLayout() {
    // The shown rows keep the order of their slots; the slots of hidden rows
    // leave no gaps on the screen.
    std::array<int, kCompRowCount> place{};
    // Each row starts at its design slot, so hidden rows keep their own slots. Shown rows are then
    // numbered 0, 1, 2 in shownRows order. If rows 0, 2 and 5 are shown, row 5 gets place 2 and
    // top 16 + 24 * 2 = 64.
    for (int r = 0; r < kCompRowCount; ++r) place[r] = layout_.rows[r].slot;
    const std::vector<CompRow> shown = layout_.shownRows();
    for (size_t i = 0; i < shown.size(); ++i) place[shown[i]] = static_cast<int>(i);
    for (int r = 0; r < kCompRowCount; ++r) {
        const CompRowState& s = layout_.rows[r];
        const int top = kSlotTop + kSlotStep * place[r];
        // Caption and unit sit 2 pixels below the field's top.
        rowLabel[r]->move(kLabelLeft, top + 2);
        rowField[r]->move(kFieldLeft, top);
        rowSpin[r]->placeBesideBuddy();
        rowUnit[r]->move(kUnitLeft, top + 2);
        // The tag is set, and the spin range recomputed, only when the layout's tag differs from
        // the field's current tag.
        if (rowField[r]->tag() != s.tag) {
            rowField[r]->setTag(s.tag);
            rowSpin[r]->setRangeFromTag();
        }
        rowUnit[r]->setText(toQ(s.unit));
        for (QWidget* w : {static_cast<QWidget*>(rowLabel[r]), static_cast<QWidget*>(rowField[r]),
                           static_cast<QWidget*>(rowSpin[r]), static_cast<QWidget*>(rowUnit[r])}) {
            // All four widgets of a row share the row's shown and enabled state.
            w->setVisible(s.shown);
            w->setEnabled(s.enabled);
        }
    }
}

// A list row is hidden when the layout hides it or when CompInputKept rejects it for input number
// CompIndex + 1.
void frmSetup_InputComp::showListRows() {
    // Never a signal the setup check would replace on OK.
    for (int i = 0; i < static_cast<int>(layout_.listShown.size()); ++i)
        if (!layout_.listShown[i] || !CompInputKept(CompIndex + 1, i)) HideGridRow(InputSignalComp, i);
}

void frmSetup_InputComp::setListLocked(bool locked) {
    // A locked list shows the RTD note, is disabled and greys its text. Unlocking restores black
    // text.
    lblCompRTDNote->setVisible(locked);
    InputSignalComp->setEnabled(!locked);
    InputSignalComp->setStyleSheet(locked ? "QTableWidget { color: #808080; }" : "QTableWidget { color: #000000; }");
}

void frmSetup_InputComp::arrangeLayout() {
    // The layout is rebuilt from its design every time, so nothing carries over from an earlier
    // input. Index 0 uses the Comp 1 flag groups and index 1 the Comp 2 groups. Any other index
    // gets none, and loadValues then refuses it.
    layout_ = designCompLayout();
    ArrangeRows(layout_, gChannelIndex);
    CompIndex = gChannelIndex;
    frame.flagGroups = CompIndex == 0 ? unsigned(kComp1Flags) : CompIndex == 1 ? unsigned(kComp2Flags) : 0u;
}

// ------------------------------------------------------------------ signals

void frmSetup_InputComp::ApplyComp1Signal(int row) {
    // SignalRow is set first because the flag update and the layout both use it. showLayout runs
    // last to put the new layout_ on the widgets.
    SignalRow = static_cast<int16_t>(row);
    UpdateCompFlags(CompIndex, SignalRow);
    LayoutComp1BySignal(layout_, SignalRow);
    showLayout();
}

void frmSetup_InputComp::ApplyComp2Signal(int row) {
    SignalRow = static_cast<int16_t>(row);
    UpdateCompFlags(CompIndex, SignalRow);
    LayoutComp2BySignal(layout_, SignalRow);
    showLayout();
}

void frmSetup_InputComp::onPicked(int row, PickSource source) {
    // A key that lands on the row already picked changes nothing. Picks made during load are
    // applied but do not mark the dialog changed.
    if (source == PickSource::Keys && row == SignalRow) return;
    if (source != PickSource::Load) markChanged();
    if (CompIndex == 0) ApplyComp1Signal(row);
    else if (CompIndex == 1) ApplyComp2Signal(row);
}

// ------------------------------------------------------------------ Load

bool frmSetup_InputComp::alarmsEdited() const { return zr1Family() && (!lh4092() || CompIndex == 1); }
// On the ZR1 family this is the complement of alarmsEdited for Comp 1: an LH4092 template edits
// temperature limits, otherwise alarms. Comp 2 edits alarms and never temperature limits.
bool frmSetup_InputComp::tempLimitsEdited() const { return zr1Family() && lh4092() && CompIndex == 0; }

bool frmSetup_InputComp::loadValues() {
    // Only indexes 0 and 1 exist. The message counts from one, so index 2 reads "input 3".
    if (CompIndex < 0 || CompIndex > 1) {
        ShowErrorMessage("Error loading Compensation", "There is no compensation input " + fnStr(CompIndex + 1) + ".");
        return false;
    }
    ShowRowsByFamily(layout_, CompIndex);
    // The list's single column fills the whole visible width.
    InputSignalComp->setColumnWidth(0, InputSignalComp->viewport()->width());
    setWindowTitle(toQ(std::string(kCaption) + " " + fnStr(CompIndex + 1)));
    const std::string number = blankNumberText(CompIndex + 1);
    setHelp(this, "Use this screen to modify the input compensation " + number);
    setHelp({Frame3D6, InputSignalComp},
            "Select the input usage role and signal type of the process variable on analog input " + number);

    std::vector<FieldBinding> rows;
    // Comp 2 offers a fixed number of signals. Its list is locked when Comp 1's stored signal code
    // is the RTD code.
    if (CompIndex == 1) {
        FillComp2Rows(layout_);
        FillGridFromArray(InputSignalComp, "Comp Input Signal Strings", gCompInputSignalNames, kComp2ListRows, "");
        showListRows();
        rows = fields();
        // Only the signal is read here, so SignalRow holds the stored code before the list shows
        // its pick and before the values whose rows depend on it are read.
        loadFields(std::span(rows).first(kSignalFields));
        InputSignalComp->loadPick(SignalRow);
        setListLocked(static_cast<long>(fnVal(gSetup.gCompInput[0].InputSignal)) == kSignalRtd);
    } else {
        FillComp1Rows(layout_);
        FillGridFromArray(InputSignalComp, "Comp Input Signal Strings", gCompInputSignalNames, signalChoices(), "");
        showListRows();
        rows = fields();
        loadFields(std::span(rows).first(kSignalFields));
        InputSignalComp->loadPick(SignalRow);
        // Finishing Comp 1 can change the layout, so the list rows and the value rows are shown
        // again afterwards.
        FinishComp1Load(layout_);
        showListRows();
        showLayout();
        setListLocked(false);
    }
    // The values after the signal are read last, and their onlyWhen conditions are tested against
    // the input and the flags as they now stand.
    loadFields(std::span(rows).subspan(kSignalFields));

    // The stored signal is selected, scrolled to the top and highlighted.
    SelectGridRow(InputSignalComp, SignalRow);
    InputSignalComp->setTopRow(SignalRow);
    SetCellHighlight(InputSignalComp, true);
    return true;
}

// ------------------------------------------------------------------ OK

bool frmSetup_InputComp::acceptChanges() {
    // The RTD question is asked only for Comp 1 on models other than 1 and 5. Cancel returns false
    // and leaves the dialog open.
    if (CompIndex == 0 && gModelNumber != 1 && gModelNumber != 5 && SignalRow == kSignalRtd) {
        if (MsgBox(kRtdQuestion, vbOKCancel, kRtdQuestionTitle) != vbOK) return false;
        std::string& comp2 = gSetup.gCompInput[1].InputSignal;
        // Comp 2's stored signal becomes the unassigned code as text. The setup counts as changed
        // only when that text differs from what Comp 2 held.
        const std::string unassigned = blankNumberText(kSignalNotAssigned);
        // The setup changes here even without an edit in this dialog.
        if (comp2 != unassigned) SetSetupChanged();
        comp2 = unassigned;
    }
    return SetupDialog::acceptChanges();
}

// Comp 2 has a fixed count. Comp 1 has as many choices as the layout's list has entries.
int frmSetup_InputComp::signalChoices() const {
    return CompIndex == 1 ? kComp2ListRows : static_cast<int>(layout_.listShown.size());
}

// The bindings are built again on each call, bound to the record of the current input. Their order
// is the order in which loadValues reads them.
std::vector<FieldBinding> frmSetup_InputComp::fields() {
    CompInputRecord& rec = gSetup.gCompInput[static_cast<std::size_t>(CompIndex)];
    // Each value row binds a stored number string to its field and takes its name from the row's
    // caption.
    auto value = [this](std::string& stored, CompRow row) {
        return bindField(stored, StoredForm::Number, rowField[row]).namedBy(rowLabel[row]);
    };
    const auto alarms = [this] { return alarmsEdited(); };
    const auto tempLimits = [this] { return tempLimitsEdited(); };
    // The barometric row belongs to Comp 2: Comp 1 neither shows nor keeps it.
    const auto barometric = [this] { return CompIndex == 1; };
    return {
        bindCode(rec.InputSignal, StoredForm::BlankCode, SignalRow, signalChoices(), -1)
            .named("Input Signal")
            .shownIn(InputSignalComp, [this](int signal) { return CompInputKept(CompIndex + 1, signal); }),
        value(rec.LowScale, kRowLowScale),
        value(rec.FullScale, kRowFullScale),
        value(rec.DefaultValue, kRowDefault),
        value(rec.STPReferenceTemp, kRowSTPRef),
        value(rec.BarometricPressure, kRowBarometric).onlyWhen(barometric),
        value(rec.Calibration, kRowCalibration),
        value(rec.LowAlarm, kRowLowAlarm).onlyWhen(alarms),
        value(rec.HighAlarm, kRowHighAlarm).onlyWhen(alarms),
        value(rec.OffsetTemp, kRowOffset),
        value(rec.LowTempTotalLimit, kRowLowTempTotal).onlyWhen(tempLimits),
        value(rec.HighTempTotalLimit, kRowHighTempTotal).onlyWhen(tempLimits),
    };
}

// Storing builds fresh bindings, so rows hidden by onlyWhen at OK time are not written.
void frmSetup_InputComp::storeValues() { storeFields(fields()); }
