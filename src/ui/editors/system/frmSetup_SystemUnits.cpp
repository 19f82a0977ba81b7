/*
 * Edits the unit of each measured quantity and the unit system they form, working on the
 * program-wide selections, so OK writes them through fields() and Cancel leaves them for the next
 * Load. A pick in the Unit grid fills UnitOptions with that quantity's offered units. A pick there
 * stores the choice, drops the system to Custom when the unit really changed, and refreshes which
 * quantities are offered. Choosing English or Metric applies a preset to every selection, after a
 * question when Custom is being left. UnitsLoading stays 1 for the whole of Load, so the reactions
 * Load runs itself leave the grid highlights alone.
 */
#include "editors/system/frmSetup_SystemUnits.h"

#include <algorithm>

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "editors/system/unit_choices.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/check_setup.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/state.h"

namespace {
const char* const kSystemCaptions[3] = {"Custom", "English", "Metric"};
// Left edges, in twips, of the Custom, English and Metric options inside their frame, in the same
// order as kSystemCaptions.
const int kOptionLeft[3] = {360, 1680, 3000};

// True unless the model's info names the ZR1 family; an unknown model keeps the unit-system
// options.
bool modelHasUnitSystems() {
    const ModelInfo* m = modelInfo(gModelNumber);
    return !m || m->familyFlag != FLAG_FAMILY_ZR1;
}
} // namespace

frmSetup_SystemUnits::frmSetup_SystemUnits(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_SystemUnits");
    setWindowTitle("System Units");
    setFixedSize(twipsRect(0, 0, 4944, 6492).size());

    fraUnitSystems = new QGroupBox("Units of Measurement", this);
    fraUnitSystems->setObjectName("fraUnitSystems");
    fraUnitSystems->setGeometry(twipsRect(240, 120, 4455, 855));
    // Exclusive group whose ids 0..2 match the optUnitSystem index, so one system is checked at a
    // time.
    auto* systems = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optUnitSystem[i] = new QRadioButton(kSystemCaptions[i], fraUnitSystems);
        optUnitSystem[i]->setObjectName(arrayName("optUnitSystem", i));
        optUnitSystem[i]->setGeometry(twipsRect(kOptionLeft[i], 360, 1095, 255));
        systems->addButton(optUnitSystem[i], i);
        // A system chosen by hand is an edit; a refused question, or the
        // option put back after it, is none.
        ignoreChanges(optUnitSystem[i]);
        // Clicking the system that is already on runs its reaction again but leaves
        // gUnitsSystemSel unchanged, so no edit is marked for it.
        connect(optUnitSystem[i], &QRadioButton::clicked, this, [this, i] {
            const int16_t was = gUnitsSystemSel;
            optUnitSystem_Click(i);
            if (gUnitsSystemSel != was) markChanged();
        });
    }

    fraDetails = makeFrame(this, "fraDetails", twipsRect(240, 960, 4455, 3975));
    Label11 = makeLabel(fraDetails, "Label11", "Units", twipsRect(240, 240, 735, 255));
    Unit = new GridList(fraDetails);
    Unit->setObjectName("Unit");
    Unit->setGeometry(twipsRect(240, 480, 3975, 1215));
    // Both grids watch LoadingForm, and the picked handlers below skip any pick whose source is
    // Load.
    Unit->setLoadingFlag(&LoadingForm);
    lblUnitOptions = makeLabel(fraDetails, "lblUnitOptions", "Units Options", twipsRect(240, 1800, 1455, 255));
    UnitOptions = new GridList(fraDetails);
    UnitOptions->setObjectName("UnitOptions");
    UnitOptions->setGeometry(twipsRect(240, 2040, 3975, 1695));
    UnitOptions->setLoadingFlag(&LoadingForm);

    cmdOK = makeButton(this, "cmdOK", "&OK", twipsRect(480, 5100, 1740, 444));
    cmdCancel = makeButton(this, "cmdCancel", "&Cancel", twipsRect(2640, 5100, 1740, 444));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", twipsRect(240, 5760, 4455, 495));

    setButtons(cmdOK, cmdCancel);
    setHelpLine(pnlMiniHelp);
    setHelp(pnlMiniHelp, "");
    setHelp(Unit, "Select the unit type to define");
    setHelp(UnitOptions, "Select the units of measurement");
    frame.checkSetupOnOk = true;
    frame.loadErrorText = "Error loading Units";

    // Choosing the quantity only chooses what the options grid shows.
    ignoreChanges(Unit);
    connect(Unit, &GridList::picked, this, [this](int row, PickSource source) {
        if (source == PickSource::Load) return;
        ShowUnitOptionsForRow(row);
        SetCellHighlight(Unit, true);
    });
    // The options grid is refilled after storing, so its rows and selection match the stored
    // choice and any switch to Custom it caused.
    connect(UnitOptions, &GridList::picked, this, [this](int row, PickSource source) {
        if (source == PickSource::Load) return;
        StoreUnitChoice(row);
        ShowUnitOptionsForRow(Unit->row());
    });
}

// ------------------------------------------------------------------ layout

void frmSetup_SystemUnits::arrangeLayout() { ArrangeUnitsForModel(); }

void frmSetup_SystemUnits::ArrangeUnitsForModel() {
    if (modelHasUnitSystems()) return;
    SetEnabledVisible(false, fraUnitSystems);
    // The details take the unit-system frame's place and share its height
    // between the two grids.
    const int d = fraDetails->y() - fraUnitSystems->y();
    fraDetails->setGeometry(fraDetails->x(), fraUnitSystems->y(), fraDetails->width(), fraDetails->height() + d);
    Unit->resize(Unit->width(), Unit->height() + d / 2);
    lblUnitOptions->move(lblUnitOptions->x(), lblUnitOptions->y() + d / 2);
    UnitOptions->setGeometry(UnitOptions->x(), UnitOptions->y() + d / 2, UnitOptions->width(),
                             UnitOptions->height() + d / 2);
}

// ------------------------------------------------------------------ Load / OK

std::vector<FieldBinding> frmSetup_SystemUnits::fields() {
    std::vector<FieldBinding> rows;
    for (int row = 0; row < kUnitQuantityCount; ++row) {
        const UnitQuantity& q = unitQuantities()[static_cast<std::size_t>(row)];
        // A unit none of the options holds takes the first option offered.
        const std::vector<int> hidden = hiddenUnitOptions(row);
        int first = 0;
        while (std::find(hidden.begin(), hidden.end(), first) != hidden.end()) ++first;
        // Each quantity's stored code moves to and from its working selection, which has q.entries
        // valid values, and the field is named by the quantity's display text.
        rows.push_back(bindCode(gSetup.*q.field, StoredForm::BlankCode, *q.selection, q.entries,
                                first < q.entries ? first : 0)
                           .named(choiceText(gUnitQuantityNames, row)));
    }
    // The system is read after the quantities, so its index 0..2 is in gUnitsSystemSel when Load
    // runs its click again.
    rows.push_back(
        bindCode(gSetup.gUnitsSystem, StoredForm::BlankCode, gUnitsSystemSel, 3).named("Units of Measurement"));
    // Written on OK only, from the units chosen: the other models label their
    // indicators with the flow units; models 1, 3 and 5 type those labels in
    // the indicators dialog.
    const auto flowLabels = [] { return IsFlagClear(FLAG_FAMILY_ZR1) != 0; };
    IndicatorsRecord& labels = gSetup.Indicators;
    // With no loader, Load leaves these labels alone; storing writes the text of the unit that is
    // selected at that moment.
    rows.push_back(bindOwn(labels.gUnitLabelVol, nullptr, [] { return choiceText(gVolumeUnits, gVolumeFlowSel); })
                       .onlyWhen(flowLabels));
    rows.push_back(bindOwn(labels.gUnitLabelMass, nullptr, [] { return choiceText(gMassUnits, gMassFlowSel); })
                       .onlyWhen(flowLabels));
    rows.push_back(bindOwn(labels.gUnitLabelLength, nullptr, [] { return choiceText(gLengthUnits, gLengthSel); }));
    return rows;
}

bool frmSetup_SystemUnits::loadValues() {
    // Set before anything is filled, so every reaction run below skips the highlight changes it
    // makes for a user.
    UnitsLoading = 1;
    FillGridFromArray(Unit, "Unit Strings", gUnitQuantityNames, kUnitQuantityCount, "");
    loadFields(fields());
    // A stored English or Metric system writes its set again for the fluid of
    // the current equation.
    optUnitSystem[gUnitsSystemSel]->setChecked(true);
    // The index is the stored selection, so the question about leaving Custom cannot arise here;
    // for English or Metric the preset is applied again.
    optUnitSystem_Click(gUnitsSystemSel);
    SetUnitRowsAvailability();
    ShowUnitOptionsForRow(gUnitRowSel);
    // Whatever row was shown last, the grid opens on the first quantity, scrolled to the top, with
    // that quantity's options filled.
    Unit->setRow(0);
    Unit->setTopRow(0);
    ShowUnitOptionsForRow(0);
    SetCellHighlight(Unit, true);
    SetCellHighlight(UnitOptions, true);
    UnitsLoading = 0;
    return true;
}

void frmSetup_SystemUnits::storeValues() { storeFields(fields()); }

// ------------------------------------------------------------------ grids

void frmSetup_SystemUnits::FillUnitOptions(int row) {
    const UnitQuantity& q = unitQuantities()[static_cast<std::size_t>(row)];
    // Flow quantities show their units with the current time base appended, so this list follows
    // that setting.
    FillGridFromArray(UnitOptions, q.listName, q.table, q.entries, q.flowSuffix ? GetTimeBaseName() : "");
    // Rows are hidden after filling, so row numbers still match table indices and a selected row
    // is the stored selection.
    for (int hidden : hiddenUnitOptions(row)) HideGridRow(UnitOptions, hidden);
    // A stored unit the options no longer offer gives way to the first one
    // offered (not an edit, and the system stays as it is).
    SelectGridRow(UnitOptions, *q.selection);
}

void frmSetup_SystemUnits::ShowUnitOptionsForRow(int row) {
    // The row is recorded even when it is out of range, and StoreUnitChoice then does nothing
    // until a valid quantity is shown.
    gUnitRowSel = static_cast<int16_t>(row);
    if (row < 0 || row >= kUnitQuantityCount) return;
    FillUnitOptions(row);
    if (!UnitsLoading) SetCellHighlight(UnitOptions, true);
    // Scrolls only when an option is selected; a row of -1 means none is.
    if (UnitOptions->row() >= 0) UnitOptions->scrollTo(UnitOptions->model()->index(UnitOptions->row(), 0));
}

void frmSetup_SystemUnits::StoreUnitChoice(int index) {
    if (gUnitRowSel < 0 || gUnitRowSel >= kUnitQuantityCount) return;
    int16_t& selection = *unitQuantities()[static_cast<std::size_t>(gUnitRowSel)].selection;
    const int16_t old = selection;
    selection = static_cast<int16_t>(index);
    // Picking the unit that is already chosen changes nothing: the system and the quantities
    // offered stay as they are.
    if (old == index) return;
    // A different unit breaks the English or Metric set, so the system drops to Custom; Custom's
    // click runs only if Custom was off.
    selectUnitSystem(0);
    // Rows are checked again because the new unit can hide or reshow other quantities.
    SetUnitRowsAvailability();
}

void frmSetup_SystemUnits::SetUnitRowsAvailability() {
    for (int row = 0; row < kUnitQuantityCount; ++row) {
        // A row that is neither hidden nor reshown keeps its current visibility.
        if (unitQuantityHidden(row)) HideGridRow(Unit, row);
        else if (unitQuantityReshown(row)) ShowGridRow(Unit, row);
    }
}

// ------------------------------------------------------------------ unit system

void frmSetup_SystemUnits::selectUnitSystem(int index) {
    // setChecked emits no clicked signal, so the reaction runs by hand, and only when the option
    // was off, so a preset already in force is not applied again.
    const bool wasOn = optUnitSystem[index]->isChecked();
    optUnitSystem[index]->setChecked(true);
    if (!wasOn) optUnitSystem_Click(index);
}

void frmSetup_SystemUnits::optUnitSystem_Click(int Index) {
    // Indices outside 0..2 and options that are not checked are ignored.
    if (Index < 0 || Index > 2 || !optUnitSystem[Index]->isChecked()) return;
    // Only leaving Custom asks; a switch between English and Metric does not. Any answer but Yes
    // checks Custom again and runs its click, which records 0 again and refreshes the grid.
    if (Index != 0 && gUnitsSystemSel == 0) {
        if (MsgBox(unitSystemQuestion(), vbYesNoCancel | vbQuestion) != vbYes) {
            selectUnitSystem(gUnitsSystemSel);
            return;
        }
    }
    if (Index != 0) {
        applyUnitPreset(Index);
        // The set may have taken the last volume off "bbl".
        SetUnitRowsAvailability();
    }
    gUnitsSystemSel = static_cast<int16_t>(Index);
    // The options grid is refilled without its highlight and then highlighted again, except while
    // loading.
    if (!UnitsLoading) SetCellHighlight(UnitOptions, false);
    ShowUnitOptionsForRow(gUnitRowSel);
    if (!UnitsLoading) SetCellHighlight(UnitOptions, true);
}
