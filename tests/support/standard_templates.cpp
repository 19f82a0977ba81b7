/*
 * Builds the shipped default templates by running the program's own start-up, load and save once
 * for each model. startLikeTheProgram resets all program state and refills the lists as the main
 * window's start-up does. makeStandardTemplates calls it before every model so that nothing
 * carries over from the model before. While it works, the program folder points at a scratch
 * folder, and it is set back at the end. Each pass loads the defaults from a file that does not
 * exist, saves Default.<code>, then writes a one-entry template list.
 */
#include "support/standard_templates.h"

#include <QTemporaryDir>
#include <filesystem>

#include "platform/reset.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "setup/template_list.h"

void startLikeTheProgram(const std::string& dataFolder) {
    plat::resetAllState();
    FillUnitLists();
    FillChoiceLists2();
    FillChoiceLists1();
    SetFlagTo(FLAG_FOUR_RELAYS, 1);
    gRemoteLinkEnabled = -1;
    gOemModel = -1;
    gDirFilePath = dataFolder;
}

std::string makeStandardTemplates(const std::string& folder) {
    // No OEM data file: the standard templates carry the models' own names.
    QTemporaryDir program;
    // Returned before the program folder is changed, so an early failure leaves it untouched.
    if (!program.isValid()) return "no scratch folder";
    const std::string savedProgramFolder = programFolder();
    setProgramFolder(program.path().toStdString());
    // A file that is not there loads every default.
    const std::string none = program.path().toStdString() + "/none";

    std::string error;
    std::filesystem::remove(folder + "/Template.ini");
    // The loop stops at the first error, so later models are not written; the program folder is
    // still set back below.
    for (int16_t model = 1; model <= 5 && error.empty(); ++model) {
        startLikeTheProgram(folder);
        gModelNumber = model;
        SelectInstrumentModel(model);
        fnLoadTemplateFile(none);

        const std::string target = folder + "/Default." + gModelCode;
        std::filesystem::remove(target);
        gTemplateFile = target;
        gBuiltInTemplate = -1;
        gTemplateDescription = "Default";
        WriteTplTemplateControl();
        SetSetupChanged();  // only a save that wrote everything clears it
        fnSaveTemplateFile(target);
        // The changed mark set just above is still on when the save stopped short, which is how a
        // failed save is caught.
        if (fnSetupChanged()) error = "could not save " + target;

        gTemplateCount = 1;
        // One named entry followed by an empty one.
        gTemplateList = {{"Default." + gModelCode, "Default"}, {}};
        if (error.empty() && !WriteTemplateList()) error = "could not write the list for " + gModelCode;
    }
    setProgramFolder(savedProgramFolder);
    return error;
}
