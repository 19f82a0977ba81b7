// Which controls and menu entries each model shows and enables, in and out of
// supervisor mode, and how the Setup page arranges the relays.
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>

#include "mainwin_fixture.h"

namespace {

// One character per model 1, 2, 3, 4, 5 and "none chosen":
//   E shown and enabled   d shown, disabled   h hidden, disabled   x hidden, enabled
struct Expect {
    // Rows with -1 are checked only while page 0 is selected; see the test below.
    int page;            // 0..3, or -1 for a menu entry
    const char* control;
    const char* normal;
    // When this is nullptr, supervisor mode expects the same string as normal mode.
    const char* supervisor;   // nullptr: as normal
};

// Each string has six letters, matching in order the models {1, 2, 3, 4, 5, -1} of the test below.
// For example, "hEhEhx" for cmdSetup_Sys_Units means hidden on models 1, 3 and 5, shown and
// enabled on 2 and 4, and hidden yet enabled when no model is chosen.
const Expect kExpected[] = {
    {0, "cmdPrn_Maintainence", "EEEEEd", nullptr},
    {0, "cmdTpl_Save", "EEEEEE", nullptr},
    {-1, "mnuPrintReport", "EEEEEd", nullptr},

    {1, "cmdSetup_Sys_Parameters", "EEEEEE", nullptr},
    {1, "cmdSetup_Sys_Display", "hEhEhE", nullptr},
    {1, "cmdSetup_Sys_Units", "hEhEhx", nullptr},
    {1, "cmdSetup_Sys_FKeys", "hhhhhh", nullptr},
    {1, "cmdSetup_Sys_Indicators", "EhEhEh", nullptr},
    {1, "cmdSetup_Inp_Fluid", "EEEEEE", nullptr},
    {1, "cmdSetup_Inp_Comp(0)", "EEEEEE", nullptr},
    {1, "cmdSetup_Inp_Comp(1)", "hEEEhE", nullptr},
    {1, "cmdSetup_Inp_Control", "EhEhEE", nullptr},
    {1, "cmdSetup_Out_Pulse", "EEEEEE", nullptr},
    {1, "cmdSetup_Out_Current(1)", "hEhEhE", nullptr},
    {1, "cmdSetup_Relay(1)", "EEEEEE", nullptr},
    {1, "cmdSetup_Relay(2)", "EhEhEE", nullptr},
    {1, "cmdSetup_Relay(3)", "EhEhEE", nullptr},
    {1, "btnTimeClock", "EEEEEE", nullptr},

    {2, "optView_ProcessParams", "EEEEEE", nullptr},
    {2, "optView_AnalogOutput", "hEhEhE", nullptr},
    {2, "optView_Input", "hEEEEE", nullptr},
    {2, "optView_ErrorLog", "EEEEEE", nullptr},
    {2, "fraErrorLog", "EEEEEE", nullptr},
    {2, "cmdView_Report", "hhhhhh", nullptr},

    {3, "cmdActions_ResetAlarm(0)", "EEEEEE", nullptr},
    {3, "cmdActions_ResetAlarm(2)", "hhhhhE", nullptr},
    {3, "cmdActions_SelfCheck", "dEdEdE", nullptr},
    {3, "cmdActions_Simulation", "dEdEdE", nullptr},
    {3, "cmdActions_ResetPeakDemand", "hhhhhE", nullptr},
    {3, "cmdTranslation", "dddddd", "dEdddd"},
    {3, "cmdOptions_FourRelays", "hhhhhE", nullptr},
    {3, "cmdOptions_ThreeRelays", "hEhhhE", nullptr},
    {3, "cmdOptions_PeakDemand", "hEhhhd", nullptr},
    // Model 4 offers the options its Options menu offers.
    {3, "btnStacking", "hEhhhE", nullptr},
    {3, "btnNX19", "hEhhhd", nullptr},
    {3, "btnNetworkCard", "EEEEEE", nullptr},
    {3, "cmdOptions_NetworkCard", "dddddE", nullptr},
    {3, "cmdTools_CreateSignon", "dddddE", "EEEdEE"},
    {3, "cmdTools_CreatePrnHdr", "dddddE", "EEEdEE"},
    {3, "cmdTools_CreateRlyPreLbl", "hhhhhx", "xxxxxx"},
    {3, "cmdTools_ClearDataLogger", "hhhhhh", nullptr},

    {-1, "mnuPrintScript", "hhhhhh", "EEEEEE"},
    {-1, "mnuSOCurrent2", "hEhEhE", nullptr},
    {-1, "mnuSIComp2", "hEEEhE", nullptr},
    {-1, "mnuSSIndicators", "EhEhEE", nullptr},
    {-1, "mnuSIControlInputs", "EhEhEE", nullptr},
    {-1, "mnuActionsReset2", "hEhEhE", nullptr},
    {-1, "mnuActionsReset3", "hhhhhE", nullptr},
    {-1, "mnuActionsReset4", "hhhhhE", nullptr},
    {-1, "mnuSRelay3", "EhEhEE", nullptr},
    {-1, "mnuSRelay4", "EhEhEE", nullptr},
    {-1, "mnuActionsServiceSimulation", "dEdEdE", nullptr},
    {-1, "mnuSelfCheck", "dEdEdE", nullptr},
    {-1, "mnuViewAnalogOutput", "hEhEhE", nullptr},
    {-1, "mnuViewInput", "EEEEEE", nullptr},
    {-1, "mnuLanguageTranslation", "dddddd", "dEdddd"},
    {-1, "mnuOptions_ThreeRelays", "hEhhhh", nullptr},
    {-1, "mnuOptions_Stacking", "hEhhhh", nullptr},
    {-1, "mnuOptions_NX19", "hEhhhh", nullptr},
    {-1, "mnuOptions_FourRelays", "hEhEhE", nullptr},
    {-1, "mnuOptions_PeakDemand", "hEhhhh", nullptr},
    {-1, "mnuActionsResetPeakDemand", "hhhhhh", nullptr},
    {-1, "mnuOptionsNetwork", "dddddd", nullptr},
    {-1, "mnuOptionsNetworkEnable", "EEEEEE", nullptr},
    {-1, "mnuToolsSignon", "dddddd", "EEEEEE"},
    {-1, "mnuToolsHeader", "dddddd", "EEEEEE"},
    // A hidden menu entry always reads as disabled; it keeps its own state for when it is shown.
    {-1, "mnuTools_CreateRlyPreLbl", "hhhhhh", nullptr},
};

// Widgets are judged by isHidden, their own flag, so the check works on a window that is never
// shown. Any object that is not a widget is read as a QAction through isVisible.
char stateOf(QObject* o) {
    bool shown, enabled;
    if (auto* wdg = qobject_cast<QWidget*>(o)) {
        shown = !wdg->isHidden();
        enabled = wdg->isEnabled();
    } else {
        auto* a = qobject_cast<QAction*>(o);
        shown = a->isVisible();
        enabled = a->isEnabled();
    }
    // For example, a control that is hidden but enabled gives 'x'.
    return shown ? (enabled ? 'E' : 'd') : (enabled ? 'x' : 'h');
}

using Refresh = MainWindowTest;

// For every model and both modes, the pages are selected from 3 down to 0, so each page is
// refreshed before its rows are checked.
TEST_F(Refresh, EveryModelShowsAndEnablesItsControls) {
    const int models[6] = {1, 2, 3, 4, 5, -1};
    for (int m = 0; m < 6; ++m) {
        for (bool supervisor : {false, true}) {
            open(models[m], supervisor);
            for (int page = 3; page >= 0; --page) {
                select(page);
                for (const Expect& e : kExpected) {
                    // Menu rows go with page 0, the last page selected, so they are checked after
                    // every page has been refreshed.
                    if (e.page != page && !(page == 0 && e.page == -1)) continue;
                    // The supervisor string applies only in supervisor mode and only where the row
                    // gives one.
                    const char* row = supervisor && e.supervisor ? e.supervisor : e.normal;
                    EXPECT_EQ(stateOf(ctl(e.control)), row[m])
                        << e.control << " model " << models[m] << (supervisor ? " supervisor" : "");
                }
            }
        }
    }
}

// captions[model - 1] holds the caption for each model. For example, model 2 shows "Comp   1" on
// cmdSetup_Inp_Comp(0).
TEST_F(Refresh, CaptionsFollowTheModel) {
    struct Row { const char* control; const char* captions[5]; };
    const Row rows[] = {
        {"cmdSetup_Inp_Comp(0)", {"Aux Comp Input", "Comp   1", "Aux 1", "Comp   1", "Aux Comp Input"}},
        {"cmdSetup_Out_Current(0)", {"Current", "Current   1", "Current", "Current   1", "Current"}},
        {"cmdActions_ResetAlarm(0)", {"Reset All Alarms", "Reset Alarm 1", "Reset All Alarms", "Reset Alarm 1", "Reset All Alarms"}},
        {"mnuSIComp1", {"Compensation", "Comp   &1", "Aux &1", "Comp   &1", "Compensation"}},
        {"mnuSOCurrent1", {"&Current", "Current &1", "&Current", "Current &1", "&Current"}},
        {"mnuActionsReset1", {"Reset All Alarms", "Reset Alarm 1", "Reset All Alarms", "Reset Alarm 1", "Reset All Alarms"}},
    };
    for (int model = 1; model <= 5; ++model) {
        open(model);
        // Selecting pages 1 and 3 refreshes the Setup and Misc pages, whose buttons carry the
        // model captions.
        select(1);
        select(3);
        for (const Row& r : rows) EXPECT_EQ(text(r.control), r.captions[model - 1]) << r.control << " model " << model;
    }
}

// Where a relay button sits in the Relays frame.
std::pair<int, int> cellOf(QPushButton* b) {
    // This assumes the button's parent lays it out in a QGridLayout. The row and column spans are
    // read but discarded.
    auto* grid = static_cast<QGridLayout*>(b->parentWidget()->layout());
    int row, col, rs, cs;
    grid->getItemPosition(grid->indexOf(b), &row, &col, &rs, &cs);
    return {row, col};
}

TEST_F(Refresh, RelaysArrangeByTheirCount) {
    frmMain& f = open(1);
    // This is read before any refresh: the cell where relay 3 sits as designed. The two-relay
    // layout moves relay 2 into it.
    const auto relay3Designed = cellOf(f.cmdSetup_Relay[2]);
    select(1);
    // The fixture leaves four relays on, so relay 2 (index 1) sits at row 1, column 0 of the 2 x 2
    // grid.
    EXPECT_EQ(cellOf(f.cmdSetup_Relay[1]), std::make_pair(1, 0));   // four: the 2 x 2 grid

    ClearFlag(FLAG_FOUR_RELAYS);
    select(1);
    EXPECT_EQ(cellOf(f.cmdSetup_Relay[1]), relay3Designed);   // two: side by side
    EXPECT_TRUE(f.cmdSetup_Relay[2]->isHidden());

    // Setting the flag alone changes no menu, so RefreshMenus runs before the Setup page is
    // selected. Relays 1 and 2 fill column 0, relay 3 goes to row 0, column 1, and relay 4 is
    // hidden.
    frmMain& g = open(2);
    SetFlag(FLAG_THREE_RELAYS);
    g.RefreshMenus();
    select(1);
    EXPECT_EQ(cellOf(g.cmdSetup_Relay[0]), std::make_pair(0, 0));
    EXPECT_EQ(cellOf(g.cmdSetup_Relay[1]), std::make_pair(1, 0));
    EXPECT_EQ(cellOf(g.cmdSetup_Relay[2]), std::make_pair(0, 1));
    EXPECT_TRUE(g.cmdSetup_Relay[3]->isHidden());
    EXPECT_TRUE(g.mnuSRelay3->isVisible());
    EXPECT_TRUE(g.mnuActionsReset3->isVisible());
    EXPECT_FALSE(g.mnuSRelay4->isVisible());
}

// Only pnlPage[2] ends up enabled. cmdOptions_FourRelays keeps its design visibility until page 3
// is selected; model 1's row "hhhhhE" then hides it.
TEST_F(Refresh, OnlyTheSelectedPageIsEnabledAndRefreshed) {
    frmMain& f = open(1);
    select(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.pnlPage[i]->isEnabled(), i == 2) << i;
    // The Misc page was not selected since the model was chosen: it keeps its design state.
    EXPECT_FALSE(f.cmdOptions_FourRelays->isHidden());
    select(3);
    EXPECT_TRUE(f.cmdOptions_FourRelays->isHidden());
}

TEST_F(Refresh, PageNumbersOutsideTheFourDoNothing) {
    frmMain& f = open(1);
    // The snapshot joins the letter of every control in kExpected into one string, in table order.
    auto snapshot = [&] {
        std::string states;
        for (const Expect& e : kExpected) states += stateOf(ctl(e.control));
        return states;
    };
    const std::string before = snapshot();
    // Refreshing with 4 or -1 must leave every letter unchanged.
    f.RefreshPageControls(4);
    f.RefreshPageControls(-1);
    EXPECT_EQ(snapshot(), before);
}

// A misspelt name in a rule would leave its control as it is, without a word;
// and every entry of the menus is found by its name, as the rules look it up.
TEST_F(Refresh, EveryRuleAndMenuEntryNamesAControl) {
    // The window has no model chosen. Each name the rules use must resolve through control().
    frmMain& f = open(-1);
    const std::vector<std::string> names = frmMain::ruleControlNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) EXPECT_NE(f.control(QString::fromStdString(name)), nullptr) << name;

    std::vector<QMenu*> menus;
    // The walk is breadth-first: submenus are appended to the same vector while it is being
    // walked. push_back can invalidate iterators, so the loop uses an index instead.
    for (QAction* top : f.menuBar()->actions()) menus.push_back(top->menu());
    for (size_t i = 0; i < menus.size(); ++i) {
        ASSERT_NE(menus[i], nullptr);
        EXPECT_EQ(f.control(menus[i]->objectName()), menus[i]);
        for (QAction* a : menus[i]->actions()) {
            // An entry that opens a submenu needs no name of its own; its menu is checked later as
            // a menu.
            if (a->menu()) {
                menus.push_back(a->menu());
                continue;
            }
            EXPECT_FALSE(a->objectName().isEmpty()) << a->text().toStdString();
            EXPECT_EQ(f.control(a->objectName()), a) << a->objectName().toStdString();
        }
    }
    // There are seven menus on the bar and four under Setup.
    EXPECT_EQ(menus.size(), 11u);   // seven on the bar, four under Setup
}

} // namespace
