/*
 * Edits the pulse output in gSetup: the total it follows, the pulse type, the pulse value and the
 * pulse width. The constructor builds the controls of both model families at fixed places.
 * arrangeLayout shows one family's set and narrows the window for models 1, 3 and 5. loadValues
 * fills the grid and lists, then reads the bindings of fields() in three slices, each only after
 * the controls it needs are filled, and writes the assignment slice straight back; storeValues
 * writes the whole list on OK. SetPulseValueUnit ties the unit caption and the enabled state of
 * the value and width controls to the chosen assignment.
 */
#include "editors/system/frmSetup_OutputPulse.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "editors/system/pulse_output.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {

// Controls only one family has: models 1, 3, 5 pick the width from a list,
// models 2 and 4 type it and choose a pulse type.
struct FamilyControl {
    // Object name looked up with findChild, so it must match a name set in the constructor.
    const char* name;
    // Whether the control is shown and enabled on models whose family flag is FLAG_FAMILY_ZR1.
    bool zr1Family;
    // The same for every other model, including one that modelInfo does not know.
    bool otherFamily;
};
// The typed width box and its up-down share their place with cmbPulseWidth, so each model shows
// exactly one width editor.
const FamilyControl kFamilyControls[] = {
    {"fraPulseType", false, true},
    {"cmbPulseWidth", true, false},
    {"PulseWidth", false, true},
    {"PulseWidth_UpDn", false, true},
};

// The value and width controls a pulse output that is off greys out.
const char* const kValueControls[] = {"lblPulseValue", "PulseValue",      "PulseValue_UpDn", "lblPulseValueUnit",
                                      "lblPulseWidth", "lblPulseWidthUnits"};

// Left inset of the frames; the narrowed width is derived from it: 3 * 8 + 248 gives 272.
constexpr int kMargin = 8;

} // namespace

frmSetup_OutputPulse::frmSetup_OutputPulse(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_OutputPulse");
    setWindowTitle("Setup / Output / Pulse");
    setFixedSize(448, 312);

    fraPulseOut = new QGroupBox("Assign Pulse Out", this);
    fraPulseOut->setObjectName("fraPulseOut");
    fraPulseOut->setGeometry(kMargin, 8, 248, 124);
    AssignPulseOut = new GridList(fraPulseOut);
    AssignPulseOut->setObjectName("AssignPulseOut");
    AssignPulseOut->setGeometry(10, 22, 228, 92);
    AssignPulseOut->setLoadingFlag(&LoadingForm);

    fraPulseType = new QGroupBox("Pulse Type", this);
    fraPulseType->setObjectName("fraPulseType");
    fraPulseType->setGeometry(264, 8, 176, 124);
    PulseType = new QListWidget(fraPulseType);
    PulseType->setObjectName("PulseType");
    PulseType->setGeometry(10, 22, 156, 92);

    fraNumericValues = new QGroupBox(this);
    fraNumericValues->setObjectName("fraNumericValues");
    fraNumericValues->setGeometry(kMargin, 136, 248, 40);
    lblPulseValue = makeLabel(fraNumericValues, "lblPulseValue", "Pulse Value", QRect(8, 10, 76, 20));
    PulseValue = makeNumericBox(fraNumericValues, "PulseValue", "5.5+[1][10000]", QRect(86, 8, 76, 24));
    // Keeps the value between 1 and 10000.
    PulseValue_UpDn = new UpDown(fraNumericValues, PulseValue, 1, 10000, UpDown::Form::ClampBuddy);
    PulseValue_UpDn->placeBesideBuddy();
    lblPulseValueUnit = makeLabel(fraNumericValues, "lblPulseValueUnit", "[units]", QRect(182, 10, 62, 20));

    Panel3D1 = new QGroupBox(this);
    Panel3D1->setObjectName("Panel3D1");
    Panel3D1->setGeometry(kMargin, 180, 248, 40);
    lblPulseWidth = makeLabel(Panel3D1, "lblPulseWidth", "Pulse Width", QRect(8, 10, 76, 20));
    PulseWidth = makeNumericBox(Panel3D1, "PulseWidth", "1.2+[.01][9.99]", QRect(86, 8, 76, 24));
    PulseWidth_UpDn = new UpDown(Panel3D1, PulseWidth, 0, 10, UpDown::Form::ClampBuddy);
    PulseWidth_UpDn->placeBesideBuddy();
    // Sits on top of PulseWidth at the same place and starts hidden; ArrangePulseForModel swaps
    // the two by family.
    cmbPulseWidth = new QComboBox(Panel3D1);
    cmbPulseWidth->setObjectName("cmbPulseWidth");
    cmbPulseWidth->setGeometry(86, 8, 92, 24);
    cmbPulseWidth->hide();
    lblPulseWidthUnits = makeLabel(Panel3D1, "lblPulseWidthUnits", "[Sec]", QRect(182, 10, 62, 20));

    cmdOK = makeButton(this, "cmdOK", "OK", QRect(128, 232, 90, 28));
    cmdCancel = makeButton(this, "cmdCancel", "Cancel", QRect(230, 232, 90, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(kMargin, 270, 432, 34));
    pnlMiniHelp->setWordWrap(true);

    setButtons(cmdOK, cmdCancel);
    setHelpLine(pnlMiniHelp);
    setHelp(pnlMiniHelp, "");
    setHelp(AssignPulseOut, "Select which totalizer will be scaled and output on the pulse output channel");
    setHelp(PulseType, "Select the type of pulse to output");
    setHelp({lblPulseValue, PulseValue}, "Select the total pulse value");
    setHelp({Panel3D1, PulseWidth}, "Select the pulse duration");
    frame.checkSetupOnOk = true;
    frame.loadErrorText = "Error loading Pulse";

    // Picks made while Load positions the grid are ignored, as loadValues sets the unit caption
    // itself at fixed points.
    connect(AssignPulseOut, &GridList::picked, this, [this](int row, PickSource source) {
        if (source != PickSource::Load) SetPulseValueUnit(row);
    });
    // A row of -1, as when the list has no current row, leaves the kept type unchanged.
    connect(PulseType, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) PulseTypeIndex = static_cast<int16_t>(row);
    });
}

// Read from the flags, while ArrangePulseForModel reads the family from modelInfo; the bindings
// and the width list follow this one.
bool frmSetup_OutputPulse::zr1Family() const { return IsFlagSet(FLAG_FAMILY_ZR1) != 0; }

// ------------------------------------------------------------------ layout

void frmSetup_OutputPulse::arrangeLayout() { ArrangePulseForModel(); }

void frmSetup_OutputPulse::ArrangePulseForModel() {
    const ModelInfo* m = modelInfo(gModelNumber);
    const bool zr1 = m && m->familyFlag == FLAG_FAMILY_ZR1;
    for (const auto& c : kFamilyControls) SetEnabledVisible(zr1 ? c.zr1Family : c.otherFamily, findChild<QWidget*>(c.name));
    if (!zr1) return;
    // Narrowed to the assignment frame and the value fields beneath it, the
    // buttons a centred pair.
    const int left = fraPulseOut->x();
    // Keeps the height; the width leaves the margin on the left of the frame and twice it on the
    // right: 8 + 248 + 16.
    setFixedSize(3 * left + fraPulseOut->width(), height());
    PlaceControlBeside(this, cmdOK, cmdCancel);
    pnlMiniHelp->setGeometry(left, pnlMiniHelp->y(), fraPulseOut->width(), pnlMiniHelp->height());
    CenterOnMainForm(this);
}

// ------------------------------------------------------------------ Load

void frmSetup_OutputPulse::SetPulseAssignmentRows() {
    // Every row is hidden first, so only the rows pulseAssignmentShown accepts end up visible,
    // whatever the grid showed before.
    HideGridRows(AssignPulseOut, 0, kPulseAssignCount - 1);
    for (int row = 0; row < kPulseAssignCount; ++row)
        if (pulseAssignmentShown(row)) ShowGridRow(AssignPulseOut, row);
}

std::vector<FieldBinding> frmSetup_OutputPulse::fields() {
    auto& s = gSetup;
    const auto listWidth = [this] { return zr1Family(); };
    const auto typedWidth = [this] { return !zr1Family(); };
    // Index 0 is the assignment, 1 the type, 2 the value, 3 and 4 the width; kTypeField and
    // kWidthFields slice at these positions, so a new binding must keep this order.
    return {
        bindCode(s.gAssignPulseOut, StoredForm::BlankCode, PulseAssignment, kPulseAssignCount, -1)
            .named("Assign Pulse Out")
            .shownIn(AssignPulseOut, PulseOutputKept),
        bindOwn(s.gPulseType, [this](const std::string& stored) { ShowPulseType(stored); },
                [this] { return PulseTypeToStore(); }),
        bindField(s.gPulseValue, StoredForm::Number, PulseValue).named("Pulse Value"),
        bindOwn(
            s.gPulseWidth,
            [this](const std::string& stored) {
                // Both width bindings write gPulseWidth and onlyWhen lets through the family's
                // one; here the stored text is an index into the two list entries and the combo's
                // index is written back.
                cmbPulseWidth->setCurrentIndex(storedChoice(stored, 2, "Pulse Width"));
            },
            [this] { return fnStr(cmbPulseWidth->currentIndex()); })
            .onlyWhen(listWidth),
        bindField(s.gPulseWidth, StoredForm::Number, PulseWidth).named("Pulse Width").onlyWhen(typedWidth),
    };
}

void frmSetup_OutputPulse::SelectPulseAssignment(std::span<const FieldBinding> assignment) {
    // Reads the stored assignment into PulseAssignment before the grid row is selected from it.
    loadFields(assignment);
    SelectGridRow(AssignPulseOut, PulseAssignment);
    // Written back at once: a total the model does not offer is gone even
    // when the dialog is cancelled.
    storeFields(assignment);
}

// Read on every model, though models 1, 3 and 5 show no list: a stored type
// that is none of the four is still named after Load.
void frmSetup_OutputPulse::ShowPulseType(const std::string& stored) {
    // Four choices, matching the four names loadValues puts in PulseType.
    const int type = storedChoice(stored, 4, "Pulse Type");
    PulseType->setCurrentRow(type);
    // Set directly as well as through the list's signal, as PulseTypeToStore writes this index.
    PulseTypeIndex = static_cast<int16_t>(type);
}

// Models 1, 3 and 5 have no pulse type to choose and always store type 1.
std::string frmSetup_OutputPulse::PulseTypeToStore() const {
    return zr1Family() ? fnStr(1) : blankNumberText(PulseTypeIndex);
}

void frmSetup_OutputPulse::SetPulseValueUnit(int assignment) {
    // Recorded first, so Load and a pick both leave PulseAssignment on the row whose caption is
    // shown.
    PulseAssignment = static_cast<int16_t>(assignment);
    const std::string caption = pulseValueUnitCaption(assignment);
    lblPulseValueUnit->setText(toQ(caption));
    // An empty caption marks an assignment with nothing to scale, and the value and width controls
    // grey out.
    const bool on = !caption.empty();
    // findChild is dereferenced unchecked, so every name in kValueControls must be a child's
    // object name.
    for (const char* name : kValueControls) findChild<QWidget*>(name)->setEnabled(on);
    // Only the width editor of the model's family is touched; the other stays as the layout left
    // it.
    if (zr1Family()) cmbPulseWidth->setEnabled(on);
    else {
        PulseWidth->setEnabled(on);
        PulseWidth_UpDn->setEnabled(on);
    }
}

bool frmSetup_OutputPulse::loadValues() {
    ListFilling = -1;
    FillGridFromArray(AssignPulseOut, "Assign pulse out", gPulseOutAssignNames, kPulseAssignCount, "");
    SetPulseAssignmentRows();
    const std::vector<FieldBinding> rows = fields();
    // The first slice holds only the assignment, selected in the grid and stored at once.
    SelectPulseAssignment(std::span(rows).first(kTypeField));

    // Filled before the type binding loads, so setCurrentRow finds its row.
    FillListFromArray(PulseType, "Pulse type", gPulseTypeNames, 4);
    // Slice from 1 of length 2: the type and the value.
    loadFields(std::span(rows).subspan(kTypeField, kWidthFields - kTypeField));
    // Caption and enabled state follow the loaded assignment before the width is read.
    SetPulseValueUnit(PulseAssignment);

    if (zr1Family()) {
        // The two width names go in before the list-width binding picks one by index.
        FillListFromArray(cmbPulseWidth, "Pulse width", gPulseWidthNames, 2);
        lblPulseWidthUnits->setText("ms");
    }
    // Both width bindings; onlyWhen keeps the family's one.
    loadFields(std::span(rows).subspan(kWidthFields));
    // Applied again after the width, from the grid's row, which becomes PulseAssignment; the grid
    // is then set back to that row.
    SetPulseValueUnit(AssignPulseOut->row());
    AssignPulseOut->setRow(PulseAssignment);
    SetCellHighlight(AssignPulseOut, true);
    ListFilling = 0;
    return true;
}

// ------------------------------------------------------------------ OK

void frmSetup_OutputPulse::storeValues() { storeFields(fields()); }
