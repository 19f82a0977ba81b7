// The option toggles: flag, caption and check mark, the three-relay guard, and
// what they change on the pages and menus.
#include <QFile>

#include "mainwin_fixture.h"
#include "setup/template_file.h"
#include "setup/template_service.h"

namespace {

using Options = MainWindowTest;

// One row ties an option to its button and its menu entry through pointers to members. That lets a
// single table serve every window open() creates, even though each call replaces the previous
// window. The row also holds the flag and the two captions the button shows.
struct Toggle {
    frmMain::Option option;
    QPushButton* frmMain::*button;
    QAction* frmMain::*entry;
    FeatureFlag flag;
    const char* on;
    const char* off;
};

// The press table below picks rows 0 to 4 by position, so changing the order here would pair the
// loader's buttons with the wrong rows. Row 5 (FourRelays) has no loader button.
const Toggle kToggles[] = {
    {frmMain::Option::NetworkCard, &frmMain::btnNetworkCard, &frmMain::mnuOptionsNetworkEnable, FLAG_NETWORK_CARD,
     "Network Card Enabled", "Network Card Disabled"},
    {frmMain::Option::NX19, &frmMain::btnNX19, &frmMain::mnuOptions_NX19, FLAG_NX19, "NX-19 Enabled",
     "NX-19 Disabled"},
    {frmMain::Option::Stacking, &frmMain::btnStacking, &frmMain::mnuOptions_Stacking, FLAG_STACKING,
     "Stacking Enabled", "Stacking Disabled"},
    {frmMain::Option::PeakDemand, &frmMain::cmdOptions_PeakDemand, &frmMain::mnuOptions_PeakDemand,
     FLAG_PEAK_DEMAND, "Peak Demand Enabled", "Peak Demand Disabled"},
    {frmMain::Option::ThreeRelays, &frmMain::cmdOptions_ThreeRelays, &frmMain::mnuOptions_ThreeRelays,
     FLAG_THREE_RELAYS, "Three Relays Enabled", "Three Relays Disabled"},
    {frmMain::Option::FourRelays, &frmMain::cmdOptions_FourRelays, &frmMain::mnuOptions_FourRelays,
     FLAG_FOUR_RELAYS, "Four Relays Enabled", "Four Relays Disabled"},
};

// Each toggle gets a fresh model-2 window, so no earlier flag carries over. Only FLAG_FOUR_RELAYS
// starts on (from the fixture). For example, Four Relays reads "Enabled" at first, "Disabled"
// after the press, and "Enabled" again after the entry is triggered.
TEST_F(Options, EachToggleFlipsFlagCaptionAndCheckAndTwoClicksRestore) {
    for (const Toggle& t : kToggles) {
        frmMain& f = open(2);
        const bool start = IsFlagSet(t.flag);
        QPushButton* button = f.*t.button;
        QAction* entry = f.*t.entry;
        EXPECT_EQ(button->text(), start ? t.on : t.off);   // the true state from the start
        EXPECT_EQ(entry->isChecked(), start);

        // One press must flip the flag exactly once; the caption and the check mark follow it.
        f.pressOption(t.option);
        EXPECT_EQ(IsFlagSet(t.flag) != 0, !start) << t.on;
        EXPECT_EQ(button->text(), start ? t.off : t.on);
        EXPECT_EQ(entry->isChecked(), !start);

        entry->trigger();   // the menu entry presses the same button
        EXPECT_EQ(IsFlagSet(t.flag) != 0, start) << t.on;
        EXPECT_EQ(button->text(), start ? t.on : t.off);
        EXPECT_EQ(entry->isChecked(), start);
    }
}

// The loader presses the option buttons from below the window: each press
// toggles its flag exactly once, whether a main window shows it or not, and
// an open window's caption and check mark follow.
TEST_F(Options, ALoadsPressTogglesTheFlagOnceWithOrWithoutTheWindow) {
    // Each loader button is paired with its row in kToggles by index.
    const std::pair<OptionButton, const Toggle*> presses[] = {
        {OptionButton::NetworkCard, &kToggles[0]}, {OptionButton::NX19, &kToggles[1]},
        {OptionButton::Stacking, &kToggles[2]},    {OptionButton::PeakDemand, &kToggles[3]},
        {OptionButton::ThreeRelays, &kToggles[4]},
    };
    // In the first pass w is reset before each press, so no frmMain exists while the service
    // presses the button. freshProgram and SelectInstrumentModel repeat what open() does, minus
    // the window.
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window open" : "no window");
        for (const auto& [button, t] : presses) {
            SCOPED_TRACE(t->on);
            if (window) {
                open(2);
            } else {
                w.reset();
                freshProgram();
                SelectInstrumentModel(2);
            }
            // The starting state is read from the flag before each pair of presses, so the two
            // presses must leave it unchanged.
            const bool start = IsFlagSet(t->flag);
            templateService().pressOptionButton(button);
            EXPECT_EQ(IsFlagSet(t->flag) != 0, !start);
            if (window) {
                // w.get()->*t->button reaches that button on the window just opened.
                EXPECT_EQ((w.get()->*t->button)->text(), start ? t->off : t->on);
            }
            templateService().pressOptionButton(button);
            EXPECT_EQ(IsFlagSet(t->flag) != 0, start);
            if (window) {
                EXPECT_EQ((w.get()->*t->entry)->isChecked(), start);
            }
        }
    }
    // A whole load with the window: the stored states, shown.
    frmMain& f = open(2);
    // The file lives in the fixture's temporary folder. NX19Option=-1 turns NX-19 on, and
    // StackingOption=0 keeps stacking off.
    const std::string file = dir.filePath("opts.ZR2").toStdString();
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[SystemParam]\r\nNX19Option=-1\r\nStackingOption=0\r\n");
    out.close();
    ASSERT_TRUE(fnLoadTemplateFile(file));
    EXPECT_TRUE(IsFlagSet(FLAG_NX19));
    EXPECT_FALSE(IsFlagSet(FLAG_STACKING));
    EXPECT_EQ(f.btnNX19->text(), "NX-19 Enabled");
    EXPECT_EQ(f.btnStacking->text(), "Stacking Disabled");
}

// On model 1 the three-relay press changes nothing: the flag stays off and the caption stays
// "Disabled". Even after the hidden entry is shown and triggered, the flag and the check mark stay
// off.
TEST_F(Options, ThreeRelaysActOnlyInTheZR2Family) {
    frmMain& f = open(1);
    f.pressOption(frmMain::Option::ThreeRelays);
    EXPECT_FALSE(IsFlagSet(FLAG_THREE_RELAYS));
    EXPECT_EQ(f.cmdOptions_ThreeRelays->text(), "Three Relays Disabled");
    // Showing the entry rules out the hidden state as the reason the trigger is ignored.
    f.mnuOptions_ThreeRelays->setVisible(true);   // hidden on this model; triggered anyway
    f.mnuOptions_ThreeRelays->trigger();
    EXPECT_FALSE(IsFlagSet(FLAG_THREE_RELAYS));
    EXPECT_FALSE(f.mnuOptions_ThreeRelays->isChecked());
    // The relay options are independent of each other.
    EXPECT_TRUE(IsFlagSet(FLAG_FOUR_RELAYS));
}

// On model 4 btnNX19 is disabled (see the refresh table), yet pressOption still acts on it and
// turns the flag on.
TEST_F(Options, ADisabledToggleStillActsWhenPressed) {
    frmMain& f = open(4);
    ASSERT_FALSE(f.btnNX19->isEnabled());
    f.pressOption(frmMain::Option::NX19);
    EXPECT_TRUE(IsFlagSet(FLAG_NX19));
    EXPECT_EQ(f.btnNX19->text(), "NX-19 Enabled");
}

// Selecting page 1 and then page 3 refreshes both pages, with Misc (3) left as the selected page.
// Before the clicks, the peak-demand reset is hidden and the network options are disabled. The two
// clicks change both at once, and their menu entries follow.
TEST_F(Options, TogglesRefreshTheSelectedPageAndTheMenus) {
    frmMain& f = open(2);
    select(1);
    select(3);
    EXPECT_TRUE(f.cmdActions_ResetPeakDemand->isHidden());
    EXPECT_FALSE(f.cmdOptions_NetworkCard->isEnabled());
    f.cmdOptions_PeakDemand->click();
    f.btnNetworkCard->click();
    EXPECT_FALSE(f.cmdActions_ResetPeakDemand->isHidden());
    EXPECT_TRUE(f.mnuActionsResetPeakDemand->isVisible());
    EXPECT_TRUE(f.cmdOptions_NetworkCard->isEnabled());
    EXPECT_TRUE(f.mnuOptionsNetwork->isEnabled());

    // The Setup page follows the three-relay option when it is next selected.
    f.cmdOptions_ThreeRelays->click();
    // The click refreshes only the selected Misc page and the menus. The Setup page keeps its old
    // state until select(1) refreshes it, while mnuSRelay3 is already visible.
    EXPECT_TRUE(f.cmdSetup_Relay[2]->isHidden());
    select(1);
    EXPECT_FALSE(f.cmdSetup_Relay[2]->isHidden());
    EXPECT_TRUE(f.mnuSRelay3->isVisible());
}

// FLAG_FLUID_A serves as a marker that the consistency check ran. Both relay options leave it
// clear; each of the other four sets it.
TEST_F(Options, SetupDependentTogglesRunTheConsistencyCheck) {
    frmMain& f = open(2);
    // Every run of the check sets this flag; nothing else here does.
    ClearFlag(FLAG_FLUID_A);
    f.pressOption(frmMain::Option::ThreeRelays);
    f.pressOption(frmMain::Option::FourRelays);
    EXPECT_FALSE(IsFlagSet(FLAG_FLUID_A));
    for (frmMain::Option o : {frmMain::Option::NetworkCard, frmMain::Option::NX19, frmMain::Option::Stacking,
                              frmMain::Option::PeakDemand}) {
        ClearFlag(FLAG_FLUID_A);
        f.pressOption(o);
        EXPECT_TRUE(IsFlagSet(FLAG_FLUID_A));
    }
}

// The file turns network and peak demand on and sets 3RelaysOption=0. It has no Stacking entry, so
// stacking stays off.
TEST_F(Options, LoadingATemplatePressesTheOptionButtons) {
    frmMain& f = open(2);
    const QString path = dir.path() + "/Plant.ZR2";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SystemParam]\r\nNetworkOption=-1\r\nPeakDemandOption=-1\r\n3RelaysOption=0\r\n");
    file.close();
    // Turning three relays on before the load gives 3RelaysOption=0 something to clear.
    SetFlag(FLAG_THREE_RELAYS);
    fnLoadTemplateFile(path.toStdString());

    EXPECT_TRUE(IsFlagSet(FLAG_NETWORK_CARD));
    EXPECT_EQ(f.btnNetworkCard->text(), "Network Card Enabled");
    EXPECT_TRUE(f.mnuOptionsNetworkEnable->isChecked());
    EXPECT_TRUE(IsFlagSet(FLAG_PEAK_DEMAND));
    EXPECT_TRUE(f.mnuActionsResetPeakDemand->isVisible());
    EXPECT_FALSE(IsFlagSet(FLAG_THREE_RELAYS));
    EXPECT_EQ(f.cmdOptions_ThreeRelays->text(), "Three Relays Disabled");
    EXPECT_FALSE(IsFlagSet(FLAG_STACKING));
    EXPECT_EQ(f.btnStacking->text(), "Stacking Disabled");
}

} // namespace
