// Every setup dialog, on every standard template of every model: what OK
// stores, the next opening shows again without a message, and a second OK
// changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/inputs/frmOptLinear.h"
#include "editors/inputs/frmSetup_10InputFluids.h"
#include "editors/inputs/frmSetup_InputComp.h"
#include "editors/inputs/frmSetup_InputControl.h"
#include "editors/inputs/frmSetup_InputFlow.h"
#include "editors/system/frmModemSetup.h"
#include "editors/system/frmSetupNetworkCard.h"
#include "editors/system/frmSetup_Admin.h"
#include "editors/system/frmSetup_Comm.h"
#include "editors/system/frmSetup_Indicators.h"
#include "editors/system/frmSetup_OutputCurrent.h"
#include "editors/system/frmSetup_OutputPulse.h"
#include "editors/system/frmSetup_PRELabels.h"
#include "editors/system/frmSetup_Print.h"
#include "editors/system/frmSetup_PrintHeader.h"
#include "editors/system/frmSetup_Relay.h"
#include "editors/system/frmSetup_SignOnMessage.h"
#include "editors/system/frmSetup_SystemDisplay.h"
#include "editors/system/frmSetup_SystemParams.h"
#include "editors/system/frmSetup_SystemUnits.h"
#include "editors/system/frmTimeClock.h"
#include "main/frmMain.h"
#include "setup/check_setup.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "setup/template_list.h"
#include "support/editor_window.h"

namespace {

const std::string kDataFolder = std::string(FLOWSETUP_SOURCE_DIR) + "/data";

// The window fixture's way of showing a dialog, for the openers below.
struct Screen : EditorWindowTest {
    using EditorWindowTest::showActive;
};

// One way of opening a dialog: what the opener sets first (the channel the
// main window passes), then the dialog itself; the main window's button for a
// channel the model may lack.
struct Opening {
    std::string name;
    std::function<void()> before;
    std::function<std::unique_ptr<SetupDialog>()> open;
    QString button;
};

template <class D>
std::unique_ptr<SetupDialog> build() {
    auto d = std::make_unique<D>();
    if (!d->load()) return nullptr;
    Screen::showActive(d.get());
    // The flow dialog applies the flowmeter type once it is on screen.
    if constexpr (std::is_same_v<D, frmSetup_InputFlow>) d->Timer_FlowMeterType_Timer();
    return d;
}

// The flow dialog with its DP factor panel opened and closed by the panel's
// OK (the standard templates' flowmeter types hide its button: it is pressed
// from code all the same).
std::unique_ptr<SetupDialog> buildFlowThroughDpFactor() {
    auto d = build<frmSetup_InputFlow>();
    if (auto* flow = static_cast<frmSetup_InputFlow*>(d.get())) {
        flow->ComputeDPFactor_Click();
        flow->CloseEnterDPFactor_Click();
    }
    return d;
}

template <class D>
Opening plain(const char* name) {
    return {name, [] {}, &build<D>, {}};
}

template <class D>
Opening channel(const char* name, const char* button, int index) {
    return {std::string(name) + " " + std::to_string(index + 1), [index] { gChannelIndex = int16_t(index); },
            &build<D>, arrayName(button, index)};
}

std::vector<Opening> everyDialog() {
    std::vector<Opening> all = {
        plain<frmSetup_SystemParams>("SystemParams"),
        plain<frmSetup_SystemDisplay>("SystemDisplay"),
        plain<frmSetup_SystemUnits>("SystemUnits"),
        plain<frmSetup_Admin>("Admin"),
        plain<frmSetup_Comm>("Comm"),
        plain<frmSetup_Indicators>("Indicators"),
        plain<frmSetup_OutputPulse>("OutputPulse"),
        plain<frmSetup_PRELabels>("PRELabels"),
        plain<frmSetup_Print>("Print"),
        plain<frmSetup_PrintHeader>("PrintHeader"),
        plain<frmSetup_SignOnMessage>("SignOnMessage"),
        plain<frmTimeClock>("TimeClock"),
        plain<frmModemSetup>("ModemSetup"),
        plain<frmSetupNetworkCard>("NetworkCard"),
        plain<frmSetup_10InputFluids>("Fluids"),
        plain<frmSetup_InputFlow>("InputFlow"),
        plain<frmSetup_InputControl>("InputControl"),
        {"InputFlow, DP factor entered", [] {}, &buildFlowThroughDpFactor, {}},
    };
    for (int i = 0; i < 2; ++i)
        all.push_back(channel<frmSetup_OutputCurrent>("OutputCurrent", "cmdSetup_Out_Current", i));
    for (int i = 0; i < 4; ++i) all.push_back(channel<frmSetup_Relay>("Relay", "cmdSetup_Relay", i));
    for (int i = 0; i < 2; ++i) all.push_back(channel<frmSetup_InputComp>("InputComp", "cmdSetup_Inp_Comp", i));
    // The linearization editor, as the flow dialog opens it for each table.
    for (int table = 0; table < 3; ++table)
        all.push_back({"Linearization " + std::to_string(table),
                       [table] {
                           gLinTableSel = int16_t(table);
                           gLinEditFromFlowInput = -1;
                       },
                       &build<frmOptLinear>, {}});
    return all;
}

class OkRoundTrip : public EditorWindowTest {
protected:
    // The model's standard templates, as the template list names them.
    std::vector<std::string> standardTemplates(int model) {
        startModel(model);
        gDirFilePath = kDataFolder;
        LoadTemplateList();
        std::vector<std::string> files;
        for (int i = 0; i < gTemplateCount; ++i) files.push_back(gTemplateList[std::size_t(i)].filePath);
        return files;
    }
    void loadTemplate(int model, const std::string& file) {
        startModel(model, "", true);
        gDirFilePath = kDataFolder;
        fnLoadTemplateFile(file);
        ClearSetupChanged();
    }
    // Whether the main window offers the channel's button for this setup.
    static bool offered(const Opening& o) {
        if (o.button.isEmpty()) return true;
        frmMain w;
        w.RefreshPageControls(1);
        return !control<QWidget>(&w, o.button)->isHidden();
    }
};

TEST_F(OkRoundTrip, WhatOkStoresOpensAgainWithoutAMessage) {
    const std::vector<Opening> dialogs = everyDialog();
    for (int model = 1; model <= 5; ++model) {
        const std::vector<std::string> files = standardTemplates(model);
        ASSERT_FALSE(files.empty()) << "model " << model;
        for (const std::string& file : files) {
            for (const Opening& o : dialogs) {
                SCOPED_TRACE("model " + std::to_string(model) + " " + file + ": " + o.name);
                loadTemplate(model, file);
                ASSERT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
                if (!offered(o)) continue;
                loadTemplate(model, file);

                o.before();
                auto d = o.open();
                ASSERT_NE(d, nullptr);
                EXPECT_TRUE(ui.boxes.empty()) << "first opening: " << ui.boxes.front().text;
                d->acceptClick();
                ASSERT_FALSE(d->isVisible()) << "OK closes it";
                // An all-zero linearization table (the shipped self-diagnostic one) is
                // the one case where OK itself says what it changed; nothing else speaks.
                for (const auto& box : ui.boxes)
                    EXPECT_NE(box.text.find("can not be zero, it has been forced to 1.0"), std::string::npos)
                        << "first OK: " << box.text;
                d.reset();
                const SetupRecord afterFirst = gSetup;
                ui.boxes.clear();

                o.before();
                d = o.open();
                ASSERT_NE(d, nullptr);
                EXPECT_TRUE(ui.boxes.empty()) << "second opening: " << ui.boxes.front().text;
                d->acceptClick();
                ASSERT_FALSE(d->isVisible()) << "OK closes it";
                EXPECT_TRUE(ui.boxes.empty()) << "second OK: " << ui.boxes.front().text;
                d.reset();
                EXPECT_TRUE(gSetup == afterFirst) << "the second OK changed the setup";
                ui.boxes.clear();
            }
        }
    }
}

// The setup check's own corrections, after another flow equation or
// instrument kind was chosen (as the System Parameters' OK runs it), are what
// the program stored itself: every dialog opens on them without a message.
class CheckedSetup : public OkRoundTrip, public ::testing::WithParamInterface<int> {};

TEST_P(CheckedSetup, WhatTheCheckStoredOpensWithoutAMessage) {
    const int model = GetParam();
    const std::vector<Opening> dialogs = everyDialog();
    const bool zr1 = model == 1 || model == 3 || model == 5;
    const std::string file = standardTemplates(model).front();
    for (int equation = 0; equation <= 14; ++equation) {
        for (int kind : zr1 ? std::vector<int>{0, 1} : std::vector<int>{0}) {
            loadTemplate(model, file);
            if (!FlowEquationKept(equation)) break;
            for (const Opening& o : dialogs) {
                SCOPED_TRACE("model " + std::to_string(model) + " equation " + std::to_string(equation) +
                             (kind ? " batcher: " : ": ") + o.name);
                loadTemplate(model, file);
                gSetup.gFlowEquation = std::to_string(equation);
                if (zr1) gSetup.gInstrument = std::to_string(kind);
                CheckSetup();
                ui.boxes.clear();
                if (!offered(o)) continue;
                o.before();
                auto d = o.open();
                ASSERT_NE(d, nullptr);
                for (const auto& t : ui.texts()) ADD_FAILURE() << "opening: " << t;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, CheckedSetup, ::testing::Range(1, 6));

} // namespace
