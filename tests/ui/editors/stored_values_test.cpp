// Stored values a dialog's controls cannot show: a code that is none of a
// list's choices, a number outside its field's range, not finite or no number.
// The dialog shows its first offered choice or the nearest bound instead, says
// so once naming the field and the value, and OK stores what it showed and
// marks the setup changed. Also the rows a model offers but never keeps.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <utility>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/listfill.h"
#include "editors/inputs/frmSetup_10InputFluids.h"
#include "editors/inputs/frmSetup_InputComp.h"
#include "editors/inputs/frmSetup_InputFlow.h"
#include "editors/system/frmModemSetup.h"
#include "editors/system/frmSetup_Admin.h"
#include "editors/system/frmSetup_Comm.h"
#include "editors/system/frmSetup_Indicators.h"
#include "editors/system/frmSetup_OutputCurrent.h"
#include "editors/system/frmSetup_OutputPulse.h"
#include "editors/system/frmSetup_Print.h"
#include "editors/system/frmSetup_Relay.h"
#include "editors/system/frmSetup_SystemDisplay.h"
#include "editors/system/frmSetup_SystemParams.h"
#include "editors/system/frmSetup_SystemUnits.h"
#include "editors/system/frmTimeClock.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

enum class Dlg { Flow, Relay, Current, Pulse, Units, Print, Params, Display, Fluids, Clock, Modem, Admin, Indicators, Comm, Comp };
constexpr Dlg kEveryDialog[] = {Dlg::Flow,    Dlg::Relay,  Dlg::Current, Dlg::Pulse, Dlg::Units,
                                Dlg::Print,   Dlg::Params, Dlg::Display, Dlg::Fluids, Dlg::Clock,
                                Dlg::Modem,   Dlg::Admin,  Dlg::Indicators};

class StoredValues : public EditorWindowTest {
protected:
    std::unique_ptr<SetupDialog> open(Dlg which) {
        switch (which) {
        case Dlg::Flow: return openDialog<frmSetup_InputFlow>();
        case Dlg::Relay: return openDialog<frmSetup_Relay>();
        case Dlg::Current: return openDialog<frmSetup_OutputCurrent>();
        case Dlg::Pulse: return openDialog<frmSetup_OutputPulse>();
        case Dlg::Units: return openDialog<frmSetup_SystemUnits>();
        case Dlg::Print: return openDialog<frmSetup_Print>();
        case Dlg::Params: return openDialog<frmSetup_SystemParams>();
        case Dlg::Display: return openDialog<frmSetup_SystemDisplay>();
        case Dlg::Fluids: return openDialog<frmSetup_10InputFluids>();
        case Dlg::Clock: return openDialog<frmTimeClock>();
        case Dlg::Modem: return openDialog<frmModemSetup>();
        case Dlg::Admin: return openDialog<frmSetup_Admin>();
        case Dlg::Indicators: return openDialog<frmSetup_Indicators>();
        case Dlg::Comm: return openDialog<frmSetup_Comm>();
        case Dlg::Comp: return openDialog<frmSetup_InputComp>();
        }
        return nullptr;
    }

    // The model's default setup with one stored value spoiled, then the dialog
    // (the setup field is reached through its own place in gSetup).
    std::unique_ptr<SetupDialog> openWith(Dlg which, int model, Text* field, const std::string& bad) {
        startModel(model);
        gChannelIndex = 0;
        *field = bad;
        ui.boxes.clear();
        return open(which);
    }

    // The one message of the Load names the field and the stored value.
    void expectOneMessage(const std::string& title, const std::string& field, const std::string& value) {
        ASSERT_EQ(ui.boxes.size(), 1u) << field;
        const std::string& text = ui.boxes[0].text;
        EXPECT_NE(text.find(title), std::string::npos) << text;
        EXPECT_NE(text.find(field), std::string::npos) << text;
        EXPECT_NE(text.find("\"" + value + "\""), std::string::npos) << text;
    }
};

// ------------------------------------------------------------ codes

TEST_F(StoredValues, CodeNoneOfTheChoicesShowsTheFirstOfferedAndOkStoresIt) {
    struct Case {
        Dlg dialog;
        int model;
        Text* field;
        std::string bad;
        const char* title;
        const char* name;
        const char* grid;  // the pick list that shows it ("" for a unit not on show)
        int count;         // choices of the list
    };
    const Case cases[] = {
        {Dlg::Flow, 2, &gSetup.gFlowInputSignal, "99", "Error loading flow input form.", "Input Signal", "InputSignal", 11},
        {Dlg::Flow, 2, &gSetup.gSquareLawType, "9", "Error loading flow input form.", "Square Law Type", "SquareLawType", 8},
        {Dlg::Flow, 1, &gSetup.gFlowmeterType, "25", "Error loading flow input form.", "Flowmeter Type", "FlowmeterType", 21},
        {Dlg::Relay, 2, &gSetup.gRelay[0].Function, " 40", "Error loading relays screen.", "Function", "RelayFunction", 28},
        {Dlg::Relay, 4, &gSetup.gRelay[0].Mode, " 7", "Error loading relays screen.", "Mode", "RelayMode", 5},
        {Dlg::Current, 2, &gSetup.gCurrentOut[0].AssignCurrentOut, "30", "Error loading Current", "Assign Current Out", "ACO1", 16},
        {Dlg::Pulse, 1, &gSetup.gAssignPulseOut, "-3", "Error loading Pulse", "Assign Pulse Out", "AssignPulseOut", 5},
        {Dlg::Units, 2, &gSetup.gUnitsTimeBase, "12", "Error loading Units", "Time Base", "UnitOptions", 5},
        {Dlg::Units, 4, &gSetup.gUnitsVolumeFlow, "99", "Error loading Units", "Volume Flow", "", 10},
        {Dlg::Units, 2, &gSetup.gUnitsSystem, "7", "Error loading Units", "Units of Measurement", "", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = openWith(c.dialog, c.model, c.field, c.bad);
        ASSERT_NE(d, nullptr);
        const Text& field = *c.field;
        expectOneMessage(c.title, c.name, c.bad);
        int shown = -1;
        if (*c.grid) {
            auto* grid = control<GridList>(d.get(), c.grid);
            shown = grid->row();
            EXPECT_EQ(shown, NextVisibleGridRow(grid, -1)) << "the first visible row is current";
        }
        d->acceptClick();
        EXPECT_EQ(ui.boxes.size(), 1u) << "shown once";
        const double stored = fnVal(field);
        EXPECT_TRUE(stored >= 0 && stored < c.count) << "OK stored " << field;
        if (shown >= 0) {
            EXPECT_EQ(stored, shown);
        }
        EXPECT_TRUE(fnSetupChanged());
    }
}

// A code the setup check keeps but the dialog's list does not offer (a hidden
// row) follows the same rule: the list shows another row, the opening says
// so, naming the field, the stored code and the row shown, and OK stores it.
TEST_F(StoredValues, CodeKeptButNotOfferedIsNamedAtTheOpening) {
    struct Case {
        Dlg dialog;
        Text* field;
        std::string stored;
        const char* title;
        const char* name;
        const char* grid;
    };
    const Case cases[] = {
        {Dlg::Relay, &gSetup.gRelay[0].Function, "1", "Error loading relays screen.", "Function", "RelayFunction"},
        {Dlg::Flow, &gSetup.gFlowmeterType, "20", "Error loading flow input form.", "Flowmeter Type",
         "FlowmeterType"},
    };
    for (int model : {1, 5}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " model " + std::to_string(model));
            startModel(model);
            gChannelIndex = 0;
            *c.field = c.stored;
            CheckSetup();
            ASSERT_EQ(*c.field, c.stored) << "the check keeps it";
            ClearSetupChanged();
            ui.boxes.clear();

            auto d = open(c.dialog);
            ASSERT_NE(d, nullptr);
            auto* grid = control<GridList>(d.get(), c.grid);
            ASSERT_FALSE(grid->isRowVisible(std::stoi(c.stored))) << "the list does not offer it";
            const int shown = grid->row();
            ASSERT_TRUE(grid->isRowVisible(shown));
            expectOneMessage(c.title, c.name, c.stored);
            for (const auto& box : ui.boxes)
                EXPECT_NE(box.text.find("\"" + fromQ(grid->rowText(shown)) + "\""), std::string::npos) << box.text;
            d->acceptClick();
            EXPECT_EQ(fnVal(*c.field), shown);
            EXPECT_TRUE(fnSetupChanged());
        }
    }
}

// ------------------------------------------------------------ numbers

TEST_F(StoredValues, NumberOutsideItsFieldShowsTheNearestBoundAndOkStoresIt) {
    struct Case {
        Dlg dialog;
        int model;
        Text* field;
        std::string bad;
        const char* name;
        const char* box;
        std::string shown;
    };
    const Case cases[] = {
        {Dlg::Current, 2, &gSetup.gCurrentOut[0].FullScale, "1e400", "Full Scale", "FullScale1", "999999999.999"},
        {Dlg::Current, 4, &gSetup.gCurrentOut[0].LowScale, "-1e400", "Low Scale", "LowScale1", "-999999999.999"},
        {Dlg::Current, 2, &gSetup.gCurrentOut[0].TimeConstant, "150", "Time Constant", "TimeConstant1", "99"},
        {Dlg::Pulse, 2, &gSetup.gPulseWidth, "abc", "Pulse Width", "PulseWidth", ".01"},
        {Dlg::Pulse, 4, &gSetup.gPulseValue, "0", "Pulse Value", "PulseValue", "1"},
        {Dlg::Flow, 2, &gSetup.gFlowFullScale, "1e400", "Full Scale", "FullScale", "999999"},
        {Dlg::Flow, 3, &gSetup.gKFactor, "x", "K-Factor A", "KFactor", ".0001"},
        {Dlg::Relay, 2, &gSetup.gRelay[0].RelayNDelay, "5000", "Relay n Delay", "RelayNDelay", "999.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.bad);
        auto d = openWith(c.dialog, c.model, c.field, c.bad);
        ASSERT_NE(d, nullptr);
        const Text& field = *c.field;
        expectOneMessage("", c.name, c.bad);
        auto* box = control<NumericBox>(d.get(), c.box);
        EXPECT_EQ(fromQ(box->text()), c.shown);
        d->acceptClick();
        EXPECT_EQ(field, c.shown);
        EXPECT_TRUE(fnSetupChanged());
    }
}

// What a control shows: a box's text, a list's row, "checked" for an option.
std::string shownBy(const QWidget* w) {
    if (const auto* list = qobject_cast<const QComboBox*>(w)) return std::to_string(list->currentIndex());
    if (const auto* list = qobject_cast<const QListWidget*>(w)) return std::to_string(list->currentRow());
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return fromQ(edit->text());
    if (const auto* option = qobject_cast<const QAbstractButton*>(w)) return option->isChecked() ? "checked" : "clear";
    return "?";
}

// Number boxes shown as stored, spin-button fields, lists and option groups
// of the other dialogs follow the same rule.
TEST_F(StoredValues, EveryFieldKindShowsWhatItCanAndOkStoresIt) {
    struct Case {
        Dlg dialog;
        int model;
        Text* field;
        std::string bad;
        const char* title;
        const char* name;
        const char* control;  // what shows it ("": a list not on show until asked)
        std::string shown;
        std::string stored;   // what OK writes
    };
    const char* print = "Error loading Datalog & Printing";
    const char* params = "Error loading Setup / System / Flow Equation";
    const char* display = "Error loading Setup / System / Display";
    auto& s = gSetup;
    const Case cases[] = {
        {Dlg::Print, 1, &s.gPageLength, "99", print, "Page Length", "PageLength", "66", "66"},
        {Dlg::Print, 1, &s.gTopMargin, "-4", print, "Top Margin", "TopMargin", "0", "0"},
        {Dlg::Print, 3, &s.gDataLogCount, "1e9", print, "Records to datalog", "fpDataLogCtr", "999999", "999999"},
        {Dlg::Print, 5, &s.gOutputFormat, "9", print, "Output Format", "cboOutputFormat", "0", "0"},
        {Dlg::Params, 1, &s.gMaxBatchPreset, "abc", params, "Max Batch Preset", "MaxBatchPreset", "0", "0"},
        {Dlg::Params, 5, &s.gMaxBatchPreset, "abc", params, "Max Batch Preset", "MaxBatchPreset", "0", "0"},
        {Dlg::Params, 1, &s.gTimeOut, "1e400", params, "Signal Timeout", "TimeOut", "99", "99"},
        {Dlg::Params, 5, &s.gTimeOut, "1e400", params, "Signal Timeout", "TimeOut", "99", "99"},
        {Dlg::Params, 3, &s.gSlowStart, "-2", params, "Slow Start Qty.", "SlowStart", "0", "0"},
        {Dlg::Params, 3, &s.gBatchCountMode, "5", params, "Batch Count Mode", "optCountMode(0)", "checked", "0"},
        {Dlg::Params, 1, &s.gPresetType, "-1", params, "Preset Type", "optPresetType(0)", "checked", "0"},
        {Dlg::Params, 3, &s.gFlowEquation, "abc", params, "Flow Equation", "optFlowEqn(0)", "checked", "13"},
        {Dlg::Params, 2, &s.gFlowEquation, "40", params, "Flow Equation", "Values", "0", "0"},
        {Dlg::Params, 4, &s.gF2Key, "x", params, "F2 Key Function", "", "", "0"},
        {Dlg::Display, 2, &s.gMaxDecPt, "9", display, "Maximum Decimal Pt.", "MaxDecPt", "4", "4"},
        {Dlg::Display, 2, &s.gDisplayDamping, "500", display, "Display Damping", "DispDamping", "99", "99"},
        {Dlg::Display, 4, &s.gLanguage, "7", display, "Language", "Language(0)", "checked", " 0"},
        {Dlg::Display, 2, &s.gLanguage, " 2", display, "Language", "Language(0)", "checked", " 0"},
        {Dlg::Fluids, 2, &s.gFluidNumber, "77", "Error loading Fluid", "Fluid Select", "FluidNumber", "9", "9"},
        {Dlg::Fluids, 2, &s.gViscCoeffB[7], "-1", "Error loading Fluid", "Fluid 7 Visc Coeff. B", "ViscCoeffB(7)", "0",
         "0"},
        {Dlg::Fluids, 1, &s.gRefDensity[0], "nan", "Error loading Fluid", "Ref. Density", "RefDensityZR1(0)", ".001",
         ".001"},
        {Dlg::Clock, 2, &s.gClockType, "7", "Error loading Time Clock Setup", "Clock Type", "cboClockType", "0", "0"},
        {Dlg::Clock, 2, &s.gAMPM, "PM", "Error loading Time Clock Setup", "AM/PM", "cboAMPM", "0", "0"},
        {Dlg::Modem, 2, &s.gModemRedials, "150", "Error loading Modem Setup", "Redials", "Redials", "99", "99"},
        {Dlg::Modem, 2, &s.gModemCallOutDay, "x", "Error loading Modem Setup", "Call Out Day", "CallOutDay", "0", "0"},
        {Dlg::Admin, 2, &s.gPrivateCode, "123456", "Error loading Administrative Setup", "Operator Password",
         "fplPrivateCode", "9999", "9999"},
        {Dlg::Comm, 2, &s.gCommDeviceID, "150", "Error loading", "Device ID", "fpDeviceId", "99", "99"},
        {Dlg::Indicators, 3, &s.Indicators.gRateAvg, "150", "Error loading Setup Indicators", "Rate averaging",
         "nRateAvg", "99", "99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.bad + " model " + std::to_string(c.model));
        auto d = openWith(c.dialog, c.model, c.field, c.bad);
        ASSERT_NE(d, nullptr);
        const Text& field = *c.field;
        expectOneMessage(c.title, c.name, c.bad);
        if (*c.control) {
            EXPECT_EQ(shownBy(control<QWidget>(d.get(), c.control)), c.shown);
        }
        d->acceptClick();
        EXPECT_EQ(ui.boxes.size(), 1u) << "shown once";
        EXPECT_EQ(field, c.stored);
        EXPECT_TRUE(fnSetupChanged());
    }
}

// The indicator copy holds whole numbers: a count of decimals past its spin,
// and a choice no option shows.
TEST_F(StoredValues, IndicatorValuesOutsideTheirControls) {
    struct Case {
        int16_t* field;
        int16_t bad;
        const char* name;
        const char* control;
        std::string shown;
        int16_t stored;
    };
    auto& in = gSetup.Indicators;
    const Case cases[] = {
        {&in.gIndicatorDecimals[0], 9, "Decimal places (0-3)", "nDecPlaces(0)", "3", 3},
        {&in.gIndicatorDecimals[1], -2, "Decimal places (0-6)", "nDecPlaces(1)", "0", 0},
        {&in.gIndicatorTimebase, 7, "Time Base", "optRateTB(0)", "checked", 0},
        {&in.gIndicatorPresUnits, 4, "Pressure units", "cboPressureUnits", "0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startModel(2);
        *c.field = c.bad;
        ui.boxes.clear();
        auto d = open(Dlg::Indicators);
        ASSERT_NE(d, nullptr);
        expectOneMessage("Error loading Setup Indicators", c.name, std::to_string(c.bad));
        EXPECT_EQ(shownBy(control<QWidget>(d.get(), c.control)), c.shown);
        d->acceptClick();
        EXPECT_EQ(*c.field, c.stored);
        EXPECT_TRUE(fnSetupChanged());
    }
}

// The same for the template variants.
TEST_F(StoredValues, TemplateVariantsOpenWithoutAMessage) {
    const std::pair<int, const char*> variants[] = {
        {1, "TP-ZR1v425"}, {3, "TP-ZR1v425"}, {3, "TP-LH4092"}, {5, "TP-ZR1LE"}, {1, "TP-NJ582"}};
    for (const auto& [model, variant] : variants) {
        for (Dlg dialog : kEveryDialog) {
            SCOPED_TRACE(::testing::Message() << variant << " model " << model << " dialog " << static_cast<int>(dialog));
            startModel(model, variant);
            gChannelIndex = 0;
            ui.boxes.clear();
            auto d = open(dialog);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(ui.texts().empty()) << ui.texts().front();
        }
    }
}

// A blank number is one left unset: it shows 0 without a message, and OK
// keeps it blank until the person makes the box show something else, so the
// next opening finds it as it was, whatever the field's range. A key or a
// spin in the box is the person's own entry, even of the 0 it showed: OK
// stores what the box then shows.
TEST_F(StoredValues, BlankNumberStaysBlankUntilThePersonChangesIt) {
    struct Case {
        Dlg dialog;
        int model;
        Text* field;
        const char* box;
        std::string afterLeaving;  // what entering and leaving the box stores
        bool shown;                // a person can type into it
        void (*arrange)() = nullptr;
    };
    const Case cases[] = {
        // Rows the standard flowmeter types do not show.
        {Dlg::Flow, 1, &gSetup.gMeterFactor, "MeterFactor", "", false},
        {Dlg::Flow, 2, &gSetup.gKFactorB, "KFactorB", "", false},
        {Dlg::Flow, 5, &gSetup.gCompInput[0].Calibration, "CalibTemp", "", false},
        // A flowmeter type that shows the calibration temperature.
        {Dlg::Flow, 3, &gSetup.gCompInput[0].Calibration, "CalibTemp", "", true,
         [] {
             gSetup.gFlowmeterType = "20";
             gSetup.gCompInput[0].InputSignal = " 1";
         }},
        {Dlg::Pulse, 4, &gSetup.gPulseValue, "PulseValue", "1", true},
        {Dlg::Relay, 2, &gSetup.gRelay[0].LimitSetpoint, "LimitSetpoint", "", true},  // 0 lies in its range
        {Dlg::Comp, 2, &gSetup.gCompInput[0].LowScale, "LowScale", "", false},  // no scale on its signal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " model " + std::to_string(c.model));
        const Text& field = *c.field;
        // The model's default setup with the case's own settings, checked as a
        // load checks it, and the field blank.
        auto openBlank = [&] {
            startModel(c.model);
            gChannelIndex = 0;
            if (c.arrange) {
                c.arrange();
                CheckSetup();
                ClearSetupChanged();
            }
            *c.field = "";
            ui.boxes.clear();
            return open(c.dialog);
        };
        for (int reopen = 0; reopen < 2; ++reopen) {
            auto d = openBlank();
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
            EXPECT_EQ(fromQ(control<NumericBox>(d.get(), c.box)->text()), "0");
            d->acceptClick();
            EXPECT_EQ(field, "") << "OK " << reopen + 1;
        }

        auto d = openBlank();
        auto* box = control<NumericBox>(d.get(), c.box);
        ASSERT_EQ(box->isVisibleTo(d.get()) && box->isEnabled(), c.shown);
        enterField(box);
        leaveField(box);
        d->acceptClick();
        EXPECT_EQ(field, c.afterLeaving) << "entered and left";

        d = openBlank();
        control<NumericBox>(d.get(), c.box)->setText("7");
        d->acceptClick();
        EXPECT_EQ(field, "7") << "typed";
        if (!c.shown) continue;

        // The shown text typed over itself.
        d = openBlank();
        box = control<NumericBox>(d.get(), c.box);
        enterField(box);
        box->selectAll();
        const QString shown = box->text();
        QTest::keyClicks(box, shown);
        EXPECT_EQ(box->text(), shown);
        d->acceptClick();
        EXPECT_EQ(field, fromQ(box->text())) << "keyed in";
        EXPECT_TRUE(fnSetupChanged()) << "keyed in";

        // A spin up and back down.
        d = openBlank();
        box = control<NumericBox>(d.get(), c.box);
        auto* spin = control<UpDown>(d.get(), QString(c.box) + "_UpDn");
        spin->step(1);
        spin->step(-1);
        d->acceptClick();
        EXPECT_NE(field, "") << "spun";
        EXPECT_EQ(field, fromQ(box->text())) << "spun";
    }
}

// The flow and compensation dialogs edit the same calibration temperature
// within the same range: what one stores the other shows as it is.
TEST_F(StoredValues, CalibrationTemperatureHasOneRangeInBothDialogs) {
    for (int model : {2, 4}) {
        for (const std::string value : {"0", "-40", "70.25", "1500"}) {
            SCOPED_TRACE("model " + std::to_string(model) + " value " + value);
            std::string tags[2];
            int i = 0;
            for (auto [dialog, box] : {std::pair{Dlg::Flow, "CalibTemp"}, std::pair{Dlg::Comp, "Calibration"}}) {
                auto d = openWith(dialog, model, &gSetup.gCompInput[0].Calibration, value);
                ASSERT_NE(d, nullptr);
                EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
                tags[i++] = control<NumericBox>(d.get(), box)->tag();
                d->acceptClick();
                EXPECT_EQ(gSetup.gCompInput[0].Calibration, value);
            }
            EXPECT_EQ(tags[0], tags[1]);
        }
    }
}

// What the standard templates hold every dialog can show: no message, and an
// OK without an edit leaves the setup unchanged where the dialog says so.
TEST_F(StoredValues, StandardTemplatesOpenWithoutAMessage) {
    for (int model = 1; model <= 5; ++model) {
        for (Dlg dialog : kEveryDialog) {
            SCOPED_TRACE(::testing::Message() << "model " << model << " dialog " << static_cast<int>(dialog));
            startModel(model);
            gChannelIndex = 0;
            ui.boxes.clear();
            auto d = open(dialog);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(ui.texts().empty()) << ui.texts().front();
        }
        for (auto opener : {+[] { return std::unique_ptr<SetupDialog>(new frmSetup_Comm); },
                            +[] { return std::unique_ptr<SetupDialog>(new frmSetup_InputComp); }}) {
            startModel(model);
            gChannelIndex = 0;
            ui.boxes.clear();
            auto d = opener();
            d->load();
            EXPECT_TRUE(ui.texts().empty()) << "model " << model << ": " << ui.texts().front();
        }
    }
}

// ------------------------------------------------------------ rows never kept

TEST_F(StoredValues, PrintPageRowsOnlyWhereTheModelKeepsThem) {
    for (int model = 1; model <= 5; ++model) {
        SCOPED_TRACE(model);
        const bool kept = model == 1 || model == 3 || model == 5;
        startModel(model);
        gSetup.gPageLength = "40";
        auto d = openDialog<frmSetup_Print>();
        ASSERT_NE(d, nullptr);
        for (const char* name : {"PageLength", "lblPageLength", "TopMargin", "lblTopMargin"})
            EXPECT_EQ(control<QWidget>(d.get(), name)->isVisible(), kept) << name;
        control<NumericBox>(d.get(), "PageLength")->setText("12");
        d->acceptClick();
        EXPECT_EQ(gSetup.gPageLength, kept ? "12" : "40");
    }
}

} // namespace
