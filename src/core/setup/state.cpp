#include "setup/state.h"

#include "platform/reset.h"

SetupRecord gSetup;

int16_t gModelNumber = -1;
std::string gModelName;
std::string gModelCode;
std::string gHelpFile;
int16_t gSupervisorCode = 0;

std::string gOemDataFile;
std::string gOemModelText;
std::string gOemTemplateDir;
std::string gOemCompanyName, gOemPartNum, gOemPartDesc, gOemPartVer;
std::array<std::string, 2> gSignOnLine;
int16_t gTemplateGA318 = 0, gTemplateLH4092 = 0, gTemplateV425 = 0, gTemplateZR1LE = 0,
        gTemplateNJ582 = 0;
int16_t gOemModel = -1;

std::string gTemplateFile;
int16_t gBuiltInTemplate = 0;
std::string gTemplateDescription;
int16_t gShowModelessOnce = 0;
int16_t gTemplateRequired = 0;
int16_t gTemplateChosen = 0;

std::string gCrLf = "\r\n";
std::string gDirFilePath;
int16_t gNumLinearPoints = 40;
int16_t gDevOverwriteBuiltIn = 0;
int16_t gDevOfferStandard = 0;
int16_t gSupervisorMode = 0;
int16_t gChannelIndex = 0;
int16_t gRemoteLinkEnabled = 0;
int16_t gTransInitPending = 0;
int16_t gReadResult = 0;

namespace {
std::string& folder() {
    static std::string f = ".";
    return f;
}
std::string& commandLine() {
    static std::string c;
    return c;
}

const bool registered = plat::registerStateReset([] {
    gSetup = SetupRecord{};
    gModelNumber = -1;
    gModelName.clear();
    gModelCode.clear();
    gHelpFile.clear();
    gSupervisorCode = 0;
    gOemDataFile.clear();
    gOemModelText.clear();
    gOemTemplateDir.clear();
    gOemCompanyName.clear();
    gOemPartNum.clear();
    gOemPartDesc.clear();
    gOemPartVer.clear();
    gSignOnLine = {};
    gTemplateGA318 = gTemplateLH4092 = gTemplateV425 = gTemplateZR1LE = gTemplateNJ582 = 0;
    gOemModel = -1;
    gTemplateFile.clear();
    gBuiltInTemplate = 0;
    gTemplateDescription.clear();
    gShowModelessOnce = gTemplateRequired = gTemplateChosen = 0;
    gCrLf = "\r\n";
    gDirFilePath.clear();
    gNumLinearPoints = 40;
    gDevOverwriteBuiltIn = gDevOfferStandard = gSupervisorMode = 0;
    gChannelIndex = 0;
    gRemoteLinkEnabled = gTransInitPending = gReadResult = 0;
});
} // namespace

const std::string& programFolder() { return folder(); }
void setProgramFolder(const std::string& f) { folder() = f; }
const std::string& programCommandLine() { return commandLine(); }
void setProgramCommandLine(const std::string& line) { commandLine() = line; }
