/*
 * Builds and runs the fluid setup dialog in one of two layouts, chosen by fluidSingleLayout(). One
 * is a two-tab table of ten fluids, each with a name and eight numeric columns; the other is a
 * one-fluid panel that edits element 0 of five of those arrays. The constructor builds both, and
 * arrangeLayout hides and moves parts for the single layout. fields() lists the bindings in a
 * fixed order, with the common ones first and the layout's own limited by onlyWhen. loadValues
 * loads the common ones, gives each box its format and spin range, and then loads the rest.
 * Loading or choosing a density extraction method reapplies fluidColumnRules to enable controls by
 * name and set unit captions.
 */
#include "editors/inputs/frmSetup_10InputFluids.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "kit/LeaveCheck.h"
#include "kit/NumericBox.h"
#include "kit/TextBox.h"
#include "kit/UpDown.h"
#include "kit/dialog_controls.h"
#include "kit/listfill.h"
#include "kit/stored_forms.h"
#include "editors/inputs/fluid_columns.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/setup_record.h"
#include "setup/state.h"

namespace {

using FluidArray = std::array<Text, 11>;
using Dialog = frmSetup_10InputFluids;

// Help texts shared by a table column and its panel field.
constexpr const char* kRefDensityHelp =
    "Enter the reference density for the generic fluid. The phase is implied by the previously selected flow "
    "equation.";
constexpr const char* kCFactorHelp = "Enter the Them. Exp. Coef. for the fluid.";
constexpr const char* kRefTempHelp = "Enter the reference Temperature for the generic fluid.";
constexpr const char* kViscAHelp = "Enter the viscosity coefficient A";
constexpr const char* kViscBHelp = "Enter the viscosity coefficient B";
constexpr const char* kZFactorMessage = "The Z-Factor must be greater than zero";

// One numeric column of the table: its array and caption, format, whole-number
// spin range, help sentence and setup field.
struct ColumnDef {
    // Base of the array's object names: arrayName(name, i) for the boxes and spinName for their
    // spins; column rules address columns by these names.
    const char* name;
    const char* caption;
    // The NumericBox format, given through setTag; loadValues sets it again before each load.
    const char* tag;
    // The spin range in whole numbers, which can be narrower than the format's own range.
    int spinMin, spinMax;
    const char* help;
    // Member pointer into SetupRecord; its array is indexed by fluid number.
    FluidArray SetupRecord::*field;
};
// The order must match the dialog's column indices (kRefDensity, kCFactor, kFlowZFactor, ...),
// since cell[c], columnCaption[c] and kColumnDefs[c] share c.
const ColumnDef kColumnDefs[Dialog::kColumns] = {
    {"RefDensity", "Ref. Density", "5.5+[.001][10000]", 0, 10000, kRefDensityHelp, &SetupRecord::gRefDensity},
    {"CFactor", "Ther. Exp. Coef.", "5.5+-[-99999.999][99999.999]", -99999, 99999, kCFactorHelp,
     &SetupRecord::gCFactor},
    {"FlowZFactor", "Flow Z Factor", "2.6+[0][10]", 0, 10, "Enter the Z Factor for the generic gas",
     &SetupRecord::gFlowZFactor},
    {"RefZFactor", "Ref. Z Factor", "2.5+[.00001][10]", 0, 10,
     "Enter the reference Z factor for the generic gas at STD conditions.", &SetupRecord::gRefZFactor},
    {"RefTemp", "Ref. Temperature", "4.5+-[-9999][9999]", -9999, 9999, kRefTempHelp, &SetupRecord::gRefTemperature},
    {"RefPressure", "Ref. Pressure", "4.5+[0][9999]", 0, 9999, "Enter the reference Pressure.",
     &SetupRecord::gRefPressure},
    {"ViscCoeffA", "Visc Coeff. A", "7.6+[0][1000000]", 0, 1000000, kViscAHelp, &SetupRecord::gViscCoeffA},
    {"ViscCoeffB", "Visc Coeff. B", "7.6+[0][1000000]", 0, 1000000, kViscBHelp, &SetupRecord::gViscCoeffB},
};
// Under a gas equation the flowing Z factor boxes take this format in place of the column's.
constexpr const char* kGasZFactorTag = "2.6+[.000001][10]";

// The single-fluid panel's fields: element 0 of their arrays, captioned by the
// table's column caption.
struct PanelDef {
    const char* name;
    // The table column whose caption labels this field in the panel.
    int column;
    const char* tag;
    int spinMin, spinMax;
    const char* help;
    FluidArray SetupRecord::*field;
};
// The order gives the kPanel* indices that arrangeSingleFluid and fields() use; the viscosity A
// entry has a format of its own, not the table column's.
const PanelDef kPanelDefs[Dialog::kPanelFields] = {
    {"RefDensityZR1", Dialog::kRefDensity, "5.5+[.001][10000]", 0, 10000, kRefDensityHelp, &SetupRecord::gRefDensity},
    {"CFactorZR1", Dialog::kCFactor, "5.5+-[-99999.999][99999.999]", -99999, 99999, kCFactorHelp,
     &SetupRecord::gCFactor},
    {"RefTempZR1", Dialog::kRefTemp, "4.5+-[-9999][9999]", -9999, 9999, kRefTempHelp, &SetupRecord::gRefTemperature},
    {"ViscCoeffAZR1", Dialog::kViscCoeffA, "7.6+[0.000001][1000000]", 0, 1000000, kViscAHelp,
     &SetupRecord::gViscCoeffA},
    {"ViscCoeffBZR1", Dialog::kViscCoeffB, "7.6+[0][1000000]", 0, 1000000, kViscBHelp, &SetupRecord::gViscCoeffB},
};

// Table geometry (pixels, inside Frame3D1 and the tab pages).
constexpr int kTabTop = 62, kRowTop = 10, kRowStep = 30, kBoxHeight = 22;
// e.g. column 2's boxes sit at x = 176 + 180 = 356 on their page, and its caption at 366 in
// Frame3D1.
constexpr int kNameLeft = 58, kNameWidth = 112, kFirstColumn = 176, kColumnStep = 90, kCellWidth = 72;
constexpr int kPageToFrame = 10;  // page x inside Frame3D1 (tab left + its border)

// e.g. spinName("CFactor", 3) is arrayName("CFactor_UpDown", 3), the name family that
// "CFactor_UpDown" stands for in the column rules.
QString spinName(const char* field, int index) {
    return arrayName((std::string(field) + "_UpDown").c_str(), index);
}

UpDown* makeSpin(QWidget* parent, NumericBox* buddy, const QString& name, int lo, int hi, UpDown::Form form) {
    auto* s = new UpDown(parent, buddy, lo, hi, form);
    s->setObjectName(name);
    // The spin is placed after its buddy, so that it follows the buddy's geometry.
    s->placeBesideBuddy();
    return s;
}

} // namespace

frmSetup_10InputFluids::frmSetup_10InputFluids(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmSetup_10InputFluids");
    setWindowTitle("Setup / Input / Fluid");
    // This size fits the table layout; arrangeSingleFluid sets its own.
    setFixedSize(944, 446);

    Frame3D1 = new QGroupBox(this);
    Frame3D1->setObjectName("Frame3D1");
    Frame3D1->setGeometry(8, 4, 928, 354);
    buildTable();
    buildPanel();

    // Rows below the table (table layout) or the panel (single fluid).
    auto row = [this](QLabel*& lbl, const char* lblName, const char* caption, NumericBox*& box, const char* boxName,
                      const char* tag, UpDown*& spin, int lo, int hi, UpDown::Form form, QLabel** unit,
                      const char* unitName, int left, int top) {
        // Label at left, box 128 px right of it, spin beside the box, and an optional unit label
        // 232 px right.
        lbl = makeLabel(Frame3D1, lblName, caption, QRect(left, top + 2, 124, 20));
        box = makeNumericBox(Frame3D1, boxName, tag, QRect(left + 128, top, 84, kBoxHeight));
        spin = makeSpin(Frame3D1, box, QString(boxName) + "_UpDown", lo, hi, form);
        if (unit) *unit = makeLabel(Frame3D1, unitName, "", QRect(left + 232, top + 2, 70, 20));
    };
    // Below the 184 px high tab widget.
    const int below = kTabTop + 190;
    row(lblBarPressure, "lblBarPressure", "Baro. Pressure", BarPressure, "BarPressure", "4.5+[0][9999]",
        BarPressure_UpDown, 0, 9999, UpDown::Form::ClampBuddy, &BarPressureUnits, "BarPressureUnits", 16, below);
    row(lblH2ODensity, "lblH2ODensity", "H2O Density at 4\xB0" "C", H2ODensity, "H2ODensity",
        "7.5+[.00001][1000000]", H2ODensity_UpDown, 0, 1000000, UpDown::Form::ClampBuddy, &H2ODensityUnits,
        "H2ODensityUnits", 16, below + kRowStep);
    lblH2ODensity->setText(toQ("H2O Density at 4\xB0" "C"));
    Picture1 = new QWidget(Frame3D1);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(16, below + 2 * kRowStep, 320, 26);
    lblDensityExt = makeLabel(Picture1, "lblDensityExt", "Density Ext. Method", QRect(0, 4, 124, 20));
    cboDensityExtraction = new QComboBox(Picture1);
    cboDensityExtraction->setObjectName("cboDensityExtraction");
    cboDensityExtraction->setGeometry(128, 0, 110, 24);

    const int right = 480;
    FluidNumberTxt = makeLabel(Frame3D1, "FluidNumberTxt", "Fluid Select", QRect(right, below + 2, 124, 20));
    FluidNumber = makeNumericBox(Frame3D1, "FluidNumber", "1+[0][9]", QRect(right + 128, below, 40, kBoxHeight));
    FluidNumber_UpDown = makeSpin(Frame3D1, FluidNumber, "FluidNumber_UpDown", 0, 9, UpDown::Form::ClampBuddy);
    row(lblCalibDensity, "lblCalibDensity", "Calib. Density", CalibDensity, "CalibDensity", "4.5+[0][9999]",
        CalibDensity_UpDown, 0, 9999, UpDown::Form::None, &CalibDensityUnit, "CalibDensityUnit", right,
        below + kRowStep);
    row(lblBaseTemperature, "lblBaseTemperature", "Base Temperature", BaseTemperature, "BaseTemperature",
        "7.5+[0][1000000]", BaseTemperature_UpDown, 0, 1000000, UpDown::Form::ClampBuddy, &BaseTemperatureUnits,
        "BaseTemperatureUnits", right, below + 2 * kRowStep);
    // The calibration density row stays hidden in the table layout; loadValues shows it only for a
    // single fluid.
    setRow({lblCalibDensity, CalibDensity, CalibDensity_UpDown, CalibDensityUnit}, false);

    SystemInputOK = makeButton(this, "SystemInputOK", "OK", QRect(370, 362, 90, 28));
    SystemInputCancel = makeButton(this, "SystemInputCancel", "Cancel", QRect(484, 362, 90, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 400, 928, 38));
    pnlMiniHelp->setWordWrap(true);

    setButtons(SystemInputOK, SystemInputCancel);
    setHelpLine(pnlMiniHelp);
    // Empty help for the frame and the tabs.
    setHelp({Frame3D1, Tab1}, "");
    setHelp({lblDensityExt, Picture1}, "Enter the density extraction method.");
    setHelp(BarPressure, "Enter the Barometric Pressure.");
    setHelp(H2ODensity, "Enter the H2O Density at 4 Degrees C");
    setHelp(CalibDensity, "Enter the calibration density");
    setHelp(FluidNumber, "Enter the number of the fluid to run.");
    setHelp(BaseTemperature, "Enter the Base Temperature");
    frame.checkSetupOnOk = true;
    frame.flagGroups = kFluidFlags;
    frame.loadErrorText = "Error loading Fluid";

    // activated fires only for a choice made by the user; a selection made while loading runs the
    // rules through showDensityExtraction.
    connect(cboDensityExtraction, &QComboBox::activated, this, [this] { cboDensityExtraction_Click(); });
}

void frmSetup_10InputFluids::buildTable() {
    Tab1 = new QTabWidget(Frame3D1);
    Tab1->setObjectName("Tab1");
    Tab1->setGeometry(8, kTabTop, 912, 184);
    // The pages start without a parent; addTab reparents them to the tab widget.
    QWidget* pages[2] = {new QWidget, new QWidget};
    Tab1->addTab(pages[0], "Product 0 - 4");
    Tab1->addTab(pages[1], "Product 5 - 9");

    for (int c = 0; c < kColumns; ++c) {
        const ColumnDef& d = kColumnDefs[c];
        const int left = kPageToFrame + kFirstColumn + c * kColumnStep;
        // Captions sit in Frame3D1, not on a page, so both tabs share them; bottom-aligned in 34
        // px, a two-line caption ends just above the unit labels at y 42.
        columnCaption[c] = makeLabel(Frame3D1, QString("lbl") + d.name, d.caption, QRect(left, 8, 86, 34));
        columnCaption[c]->setWordWrap(true);
        columnCaption[c]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    // The column captions keep the names the captions have always had.
    columnCaption[kRefTemp]->setObjectName("lblRefTemp");
    auto unitUnder = [this](int column, const char* name) {
        return makeLabel(Frame3D1, name, "", QRect(kPageToFrame + kFirstColumn + column * kColumnStep, 42, 88, 18));
    };
    RefDensityUnit = unitUnder(kRefDensity, "RefDensityUnit");
    ThermExpCoeffUnit = unitUnder(kCFactor, "ThermExpCoeffUnit");
    RefTempUnits = unitUnder(kRefTemp, "RefTempUnits");
    RefPressureUnits = unitUnder(kRefPressure, "RefPressureUnits");

    for (int i = 0; i < kFluids; ++i) {
        // Fluids 0 to 4 go on page 0 and 5 to 9 on page 1; e.g. fluid 7 is on page 1 at top 10 + 2
        // * 30 = 70.
        QWidget* page = pages[i / 5];
        const int top = kRowTop + (i % 5) * kRowStep;
        Label1[i] = makeLabel(page, arrayName("Label1", i), QString("Fluid %1").arg(i), QRect(6, top + 2, 50, 20));
        FluidName[i] = makeTextBox(page, arrayName("FluidName", i), 0, QRect(kNameLeft, top, kNameWidth, kBoxHeight));
        FluidName[i]->setFont(fixedPitchFont());
        setHelp(FluidName[i], "Enter the name of fluid " + fnStr(i) + ".");
        for (int c = 0; c < kColumns; ++c) {
            const ColumnDef& d = kColumnDefs[c];
            auto* box = makeNumericBox(page, arrayName(d.name, i), d.tag,
                                       QRect(kFirstColumn + c * kColumnStep, top, kCellWidth, kBoxHeight));
            cell[c][i] = box;
            cellSpin[c][i] = makeSpin(page, box, spinName(d.name, i), d.spinMin, d.spinMax, UpDown::Form::ClampBuddy);
            setHelp(box, d.help);
        }
        // A flowing Z factor of 0 or less means nothing under a gas equation.
        LeaveCheck* z = LeaveCheck::attach(cell[kFlowZFactor][i], [](const std::string& t) -> std::string {
            // An empty text means accepted; the message comes only when the gas flag is set and
            // the value is at most 0.
            return IsFlagSet(FLAG_GAS) && fnVal(t) <= 0 ? kZFactorMessage : "";
        });
        // A put-back entry that reads 0 becomes "1"; any other entry comes back unchanged.
        z->setPutBack([](const QString& entry) { return fnVal(fromQ(entry)) == 0 ? QString("1") : entry; });
    }
}

void frmSetup_10InputFluids::buildPanel() {
    PicBox_ZR1 = new QFrame(Frame3D1);
    PicBox_ZR1->setObjectName("PicBox_ZR1");
    PicBox_ZR1->setFrameShape(QFrame::StyledPanel);
    // Tall enough for kPanelFields rows of kRowStep.
    PicBox_ZR1->setGeometry(150, 10, 112, kPanelFields * kRowStep + 8);
    for (int p = 0; p < kPanelFields; ++p) {
        const PanelDef& d = kPanelDefs[p];
        auto* box = makeNumericBox(PicBox_ZR1, arrayName(d.name, 0), d.tag, QRect(6, 6 + p * kRowStep, 84, kBoxHeight));
        panel[p] = box;
        panelSpin[p] = makeSpin(PicBox_ZR1, box, spinName(d.name, 0), d.spinMin, d.spinMax, UpDown::Form::ClampBuddy);
        setHelp(box, d.help);
    }
    // Hidden until arrangeSingleFluid shows it.
    PicBox_ZR1->hide();
}

void frmSetup_10InputFluids::setRow(std::initializer_list<QWidget*> row, bool visible) {
    for (QWidget* w : row) w->setVisible(visible);
}

// ------------------------------------------------------------------ layout

void frmSetup_10InputFluids::arrangeLayout() {
    // The table layout needs no changes: the constructor's geometry is the table's.
    if (fluidSingleLayout()) arrangeSingleFluid();
}

void frmSetup_10InputFluids::arrangeSingleFluid() {
    // Hides the barometric pressure row, the tabs, the fluid select row, and the captions and unit
    // of the three columns the panel lacks.
    setRow({lblBarPressure, BarPressure, BarPressure_UpDown, BarPressureUnits, Tab1, FluidNumberTxt, FluidNumber,
            FluidNumber_UpDown, columnCaption[kFlowZFactor], columnCaption[kRefZFactor], columnCaption[kRefPressure],
            RefPressureUnits},
           false);
    PicBox_ZR1->show();
    // The panel's fields read with the table's captions on their left and
    // their units in a column on the right.
    const QRect box = PicBox_ZR1->geometry();
    // Row p takes its column's caption to the left of its box; e.g. p = 2 moves the RefTemp
    // caption to box.top() + 66.
    for (int p = 0; p < kPanelFields; ++p) {
        const int top = box.top() + 6 + p * kRowStep;
        QLabel* caption = columnCaption[kPanelDefs[p].column];
        caption->setGeometry(16, top + 1, box.left() - 20, 20);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Only three panel rows have a unit label; the viscosity rows have none.
    const int unitLeft = box.right() + 4;
    RefDensityUnit->setGeometry(unitLeft, box.top() + 8 + kPanelRefDensity * kRowStep, 80, 20);
    ThermExpCoeffUnit->setGeometry(unitLeft, box.top() + 8 + kPanelCFactor * kRowStep, 80, 20);
    RefTempUnits->setGeometry(unitLeft, box.top() + 8 + kPanelRefTemp * kRowStep, 80, 20);

    // Below the panel: water density, density extraction and calibration density; the base
    // temperature row stays hidden.
    const int below = box.bottom() + 12;
    auto placeRow = [unitLeft](QWidget* lbl, QWidget* field, UpDown* spin, QWidget* unit, int top) {
        lbl->move(16, top + 2);
        field->move(156, top);
        spin->placeBesideBuddy();
        if (unit) unit->move(unitLeft, top + 2);
    };
    placeRow(lblH2ODensity, H2ODensity, H2ODensity_UpDown, H2ODensityUnits, below);
    Picture1->move(16, below + kRowStep);
    placeRow(lblCalibDensity, CalibDensity, CalibDensity_UpDown, CalibDensityUnit, below + 2 * kRowStep);

    // The dialog is sized around the frame, and the buttons are centred on that width.
    const int frameHeight = below + 3 * kRowStep + 8;
    Frame3D1->setGeometry(8, 4, unitLeft + 96, frameHeight);
    const int width = Frame3D1->width() + 16;
    const int buttonsTop = Frame3D1->geometry().bottom() + 10;
    SystemInputOK->move(width / 2 - 100, buttonsTop);
    SystemInputCancel->move(width / 2 + 10, buttonsTop);
    pnlMiniHelp->setGeometry(8, buttonsTop + 38, Frame3D1->width(), 52);
    setFixedSize(width, pnlMiniHelp->geometry().bottom() + 9);
    CenterOnMainForm(this);
}

// An exact name is tried first; otherwise the name is taken as an array base and elements 0 to 9
// are set. That is how "CFactor" reaches every cell and "CFactorZR1" reaches its single element 0.
void frmSetup_10InputFluids::setEnabledByName(const std::string& name, bool on) {
    const QString n = toQ(name);
    if (auto* w = findChild<QWidget*>(n)) {
        w->setEnabled(on);
        return;
    }
    for (int i = 0; i < kFluids; ++i)
        if (auto* w = findChild<QWidget*>(arrayName(n.toLatin1().constData(), i))) w->setEnabled(on);
}

void frmSetup_10InputFluids::applyColumnRules() {
    const FluidColumnRules rules = fluidColumnRules();
    // Rules can only enable, disable or recaption; a name with no control matches nothing and is
    // ignored.
    for (const auto& [name, on] : rules.enabled) setEnabledByName(name, on);
    for (const auto& [name, caption] : rules.captions)
        if (auto* l = findChild<QLabel*>(toQ(name))) l->setText(toQ(caption));
}

void frmSetup_10InputFluids::cboDensityExtraction_Click() { applyColumnRules(); }

// ------------------------------------------------------------------ Load

bool frmSetup_10InputFluids::loadValues() {
    // Rebuilt on each load; the stored choice is an index into these two items.
    cboDensityExtraction->clear();
    cboDensityExtraction->addItems({"Therm Ex", "API"});
    // The base temperature row is hidden in both layouts.
    setRow({lblBaseTemperature, BaseTemperature, BaseTemperature_UpDown, BaseTemperatureUnits}, false);

    const std::vector<FieldBinding> rows = fields();
    // The common fields load first; the density extraction loader applies the column rules here.
    loadFields(std::span(rows).first(kCommonFields));

    // Each box takes its format before its value, which must fit it.
    if (!fluidSingleLayout()) {
        PicBox_ZR1->hide();
        for (int i = 0; i < kFluids; ++i) {
            for (int c = 0; c < kColumns; ++c) {
                const ColumnDef& d = kColumnDefs[c];
                // The Z factor's format follows the gas flag at load time.
                cell[c][i]->setTag(c == kFlowZFactor && IsFlagSet(FLAG_GAS) ? kGasZFactorTag : d.tag);
                cellSpin[c][i]->setRange(d.spinMin, d.spinMax);
            }
        }
        // The table layout returns before the calibration density row is shown.
        loadFields(std::span(rows).subspan(kCommonFields));
        return true;
    }

    setRow({lblCalibDensity, CalibDensity, CalibDensity_UpDown, CalibDensityUnit}, true);
    for (int p = 0; p < kPanelFields; ++p) {
        const PanelDef& d = kPanelDefs[p];
        panelSpin[p]->setRange(d.spinMin, d.spinMax);
        panel[p]->setTag(d.tag);
    }
    loadFields(std::span(rows).subspan(kCommonFields));
    // Calibration density is enabled only when the square-law meter flag is set.
    const bool sqrLaw = IsFlagSet(FLAG_SQRLAW_METER) != 0;
    for (QWidget* w : {static_cast<QWidget*>(lblCalibDensity), static_cast<QWidget*>(CalibDensity),
                       static_cast<QWidget*>(CalibDensity_UpDown), static_cast<QWidget*>(CalibDensityUnit)})
        w->setEnabled(sqrLaw);
    return true;
}

void frmSetup_10InputFluids::showDensityExtraction(const std::string& stored) {
    // storedChoice maps the stored text to an index within the item count; the caption names the
    // field in its messages.
    cboDensityExtraction->setCurrentIndex(storedChoice(stored, cboDensityExtraction->count(), "Density Ext. Method"));
    // A selection made in code does not click: the column rules run here.
    cboDensityExtraction_Click();
}

std::vector<FieldBinding> frmSetup_10InputFluids::fields() {
    auto& s = gSetup;
    // Both lambdas read the layout when called, so onlyWhen follows the model current at load or
    // store.
    const auto table = [] { return !fluidSingleLayout(); };
    const auto single = [] { return fluidSingleLayout(); };
    auto number = [](std::string& stored, NumericBox* box, std::string name) {
        return bindField(stored, StoredForm::NumberAsStored, box).named(std::move(name));
    };
    // The shipped templates hold 0 for the water density and the panel's
    // viscosity coefficient A, both below the boxes' ranges: the instrument's
    // "not set". It shows as stored; the box's range holds for what is typed.
    const auto unsetAsZero = [this](std::string& stored, NumericBox* box, const char* name) {
        return bindOwn(
            stored,
            [this, box, name](const std::string& text) {
                // A stored number equal to 0 is shown verbatim; any other text goes through
                // showStoredText. Storing takes the box text trimmed on the left.
                if (holdsNumber(text) && fnVal(text) == 0)
                    box->setText(toQ(text));
                else
                    showStoredText(box, text, name);
            },
            [box] { return fnLTrim(fromQ(box->text())); });
    };
    // loadValues splits these bindings at kCommonFields, so the common fields must come first. The
    // extraction method is stored as its index text.
    std::vector<FieldBinding> rows = {
        unsetAsZero(s.gH2ODensity, H2ODensity, "H2O Density"),
        bindOwn(
            s.gDensityExtraction, [this](const std::string& stored) { showDensityExtraction(stored); },
            [this] { return fnStr(cboDensityExtraction->currentIndex()); }),
        number(s.gBarPressure, BarPressure, "Baro. Pressure").onlyWhen(table),
    };
    // Per fluid, the name and then the eight columns in kColumnDefs order: 90 bindings for ten
    // fluids.
    for (int i = 0; i < kFluids; ++i) {
        rows.push_back(bindField(s.gFluidName[i], StoredForm::Text, FluidName[i]).onlyWhen(table));
        for (int c = 0; c < kColumns; ++c)
            rows.push_back(number((s.*kColumnDefs[c].field)[i], cell[c][i],
                                  "Fluid " + fnStr(i) + " " + kColumnDefs[c].caption)
                               .onlyWhen(table));
    }
    rows.push_back(number(s.gFluidNumber, FluidNumber, "Fluid Select").onlyWhen(table));
    rows.push_back(number(s.gCalibDensity, CalibDensity, "Calib. Density").onlyWhen(single));
    for (int p = 0; p < kPanelFields; ++p) {
        // The panel binds element 0 of the same arrays as fluid 0's table row; onlyWhen keeps the
        // two layouts from both storing it.
        std::string& stored = (s.*kPanelDefs[p].field)[0];
        const char* name = kColumnDefs[kPanelDefs[p].column].caption;
        // Only viscosity coefficient A in the panel shows a stored 0 through unsetAsZero.
        rows.push_back((p == kPanelViscCoeffA ? unsetAsZero(stored, panel[p], name) : number(stored, panel[p], name))
                           .onlyWhen(single));
    }
    return rows;
}

// ------------------------------------------------------------------ OK

void frmSetup_10InputFluids::storeValues() { storeFields(fields()); }
