/*
 * Defines the setup subsystem's program-wide globals as references into the members of one
 * anonymous SetupState object, so each extern in state.h aliases part of that single instance. A
 * reset assigns a default-constructed SetupState, which puts back every member's initializer at
 * once while the references stay bound to the same object. The program folder and command line are
 * kept outside the struct in function-local statics, so that reset leaves them as they were.
 */
#include "setup/state.h"

#include "platform/reset.h"

namespace {
struct SetupState {  // this module's globals, at their start values
    SetupRecord setup;

    int16_t modelNumber = -1;
    std::string modelName;
    std::string modelCode;
    std::string helpFile;
    int16_t supervisorCode = 0;

    std::string oemDataFile;
    std::string oemModelText;
    std::string oemTemplateDir;
    std::string oemCompanyName, oemPartNum, oemPartDesc, oemPartVer;
    std::array<std::string, 2> signOnLine;
    int16_t templateGA318 = 0, templateLH4092 = 0, templateV425 = 0, templateZR1LE = 0,
            templateNJ582 = 0;
    int16_t oemModel = -1;

    std::string templateFile;
    int16_t builtInTemplate = 0;
    std::string templateDescription;
    int16_t showModelessOnce = 0;
    int16_t templateRequired = 0;
    int16_t templateChosen = 0;

    std::string crLf = "\r\n";
    std::string dirFilePath;
    int16_t numLinearPoints = 40;
    int16_t devOverwriteBuiltIn = 0;
    int16_t devOfferStandard = 0;
    int16_t supervisorMode = 0;
    int16_t channelIndex = 0;
    int16_t remoteLinkEnabled = 0;
    int16_t transInitPending = 0;
    int16_t readResult = 0;
};
// The one instance. Every reference below is bound to one of its members; `state = {}` changes
// values, not the object, so those references stay valid after a reset.
SetupState state;
} // namespace

SetupRecord& gSetup = state.setup;

int16_t& gModelNumber = state.modelNumber;
std::string& gModelName = state.modelName;
std::string& gModelCode = state.modelCode;
std::string& gHelpFile = state.helpFile;
int16_t& gSupervisorCode = state.supervisorCode;

std::string& gOemDataFile = state.oemDataFile;
std::string& gOemModelText = state.oemModelText;
std::string& gOemTemplateDir = state.oemTemplateDir;
std::string& gOemCompanyName = state.oemCompanyName;
std::string& gOemPartNum = state.oemPartNum;
std::string& gOemPartDesc = state.oemPartDesc;
std::string& gOemPartVer = state.oemPartVer;
std::array<std::string, 2>& gSignOnLine = state.signOnLine;
int16_t& gTemplateGA318 = state.templateGA318;
int16_t& gTemplateLH4092 = state.templateLH4092;
int16_t& gTemplateV425 = state.templateV425;
int16_t& gTemplateZR1LE = state.templateZR1LE;
int16_t& gTemplateNJ582 = state.templateNJ582;
int16_t& gOemModel = state.oemModel;

std::string& gTemplateFile = state.templateFile;
int16_t& gBuiltInTemplate = state.builtInTemplate;
std::string& gTemplateDescription = state.templateDescription;
int16_t& gShowModelessOnce = state.showModelessOnce;
int16_t& gTemplateRequired = state.templateRequired;
int16_t& gTemplateChosen = state.templateChosen;

std::string& gCrLf = state.crLf;
std::string& gDirFilePath = state.dirFilePath;
int16_t& gNumLinearPoints = state.numLinearPoints;
int16_t& gDevOverwriteBuiltIn = state.devOverwriteBuiltIn;
int16_t& gDevOfferStandard = state.devOfferStandard;
int16_t& gSupervisorMode = state.supervisorMode;
int16_t& gChannelIndex = state.channelIndex;
int16_t& gRemoteLinkEnabled = state.remoteLinkEnabled;
int16_t& gTransInitPending = state.transInitPending;
int16_t& gReadResult = state.readResult;

namespace {
// A function-local static is constructed on first use, whichever translation unit calls first; it
// starts as "." until setProgramFolder assigns a real folder.
std::string& folder() {
    static std::string f = ".";
    return f;
}
std::string& commandLine() {
    static std::string c;
    return c;
}

// Runs the registration during static initialization; the bool only holds its result. The lambda
// restores the start values of everything in SetupState, including the whole setup record, but not
// the folder or command line above.
const bool registered = plat::registerStateReset([] { state = {}; });
} // namespace

const std::string& programFolder() { return folder(); }
void setProgramFolder(const std::string& f) { folder() = f; }
const std::string& programCommandLine() { return commandLine(); }
void setProgramCommandLine(const std::string& line) { commandLine() = line; }
