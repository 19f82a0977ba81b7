// While a template load or save runs (its waits keep the window live), the
// commands that would start another load or save, toggle an option or open an
// editor are refused with a beep and change nothing.
#include "mainwin_fixture.h"
#include "setup/program_state.h"
#include "setup/template_busy.h"
#include "setup/template_file.h"
#include "setup/template_list.h"
#include "setup/template_service.h"

namespace {

using BusyRefusal = MainWindowTest;

TEST_F(BusyRefusal, CommandsWaitForTheLoadOrSaveToEnd) {
    frmMain& f = open(2);
    int dialogs = 0;
    QObject answers;
    templateService().setFileDialog(&answers, [&](const TemplateFileDialogRequest&) {
        ++dialogs;
        return std::string();
    });
    templateService().setSelectTemplateWindow(&answers, [&] { ++dialogs; });
    SetSetupChanged();  // an unrefused command would first ask to save
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Open", [&] { f.cmdTpl_Load_Click(); }},
        {"Open entry", [&] { f.mnuFileOpenExisitng->trigger(); }},
        {"Template entry", [&] { f.mnuFileTemplate->trigger(); }},
        {"Save", [&] { f.cmdTpl_Save_Click(); }},
        {"Save As entry", [&] { f.mnuFileSaveAs->trigger(); }},
        {"Select model", [&] { f.cmdSelectModel_Click(); }},
        {"Template selection", [] { SelectAndLoadTemplate(); }},
        {"Option button", [&] { f.btnNX19_Click(); }},
        {"Option entry", [&] { f.mnuOptions_ThreeRelays->trigger(); }},
        {"Editor", [&] { f.cmdSetup_Relay_Click(2); }},
        {"Editor entry", [&] { f.mnuSetupAdmin->trigger(); }},
    };
    tpl::BusyScope loading;
    gChannelIndex = 0;
    for (const auto& [name, press] : commands) {
        SCOPED_TRACE(name);
        const int beeps = ui.beeps;
        press();
        EXPECT_EQ(ui.beeps, beeps + 1);
    }
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(IsFlagSet(FLAG_NX19));
    EXPECT_FALSE(IsFlagSet(FLAG_THREE_RELAYS));
    EXPECT_FALSE(f.mnuOptions_ThreeRelays->isChecked());
    EXPECT_EQ(gChannelIndex, 0);

    // The load itself still sets the options it reads.
    templateService().pressOptionButton(OptionButton::NX19);
    EXPECT_TRUE(IsFlagSet(FLAG_NX19));
}

} // namespace
