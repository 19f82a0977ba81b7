#pragma once
// Program-wide state owned by the setup subsystem: the model, the OEM data and
// variants, the template identity, and the few globals every window reads.
#include <array>
#include <cstdint>
#include <string>

#include "setup/setup_record.h"

// Model identity (set by SelectInstrumentModel)
extern int16_t& gModelNumber;       // 1..5, -1 while none is chosen
extern std::string& gModelName;
extern std::string& gModelCode;
extern std::string& gHelpFile;
extern int16_t& gSupervisorCode;

// OEM data (ReadOemData)
extern std::string& gOemDataFile;
extern std::string& gOemModelText;
extern std::string& gOemTemplateDir;
extern std::string& gOemCompanyName;
extern std::string& gOemPartNum;
extern std::string& gOemPartDesc;
extern std::string& gOemPartVer;
extern std::array<std::string, 2>& gSignOnLine;
extern int16_t& gTemplateGA318;
extern int16_t& gTemplateLH4092;
extern int16_t& gTemplateV425;
extern int16_t& gTemplateZR1LE;
extern int16_t& gTemplateNJ582;
extern int16_t& gOemModel;          // preset model; -1 none

// Template identity
extern std::string& gTemplateFile;
extern int16_t& gBuiltInTemplate;
extern std::string& gTemplateDescription;
extern int16_t& gShowModelessOnce;
extern int16_t& gTemplateRequired;
extern int16_t& gTemplateChosen;

// Start-up state
extern std::string& gCrLf;
extern std::string& gDirFilePath;   // the data folder named by DirFilePath.ini
extern int16_t& gNumLinearPoints;   // 40, or 16 for the 16-point variants
extern int16_t& gDevOverwriteBuiltIn;
extern int16_t& gDevOfferStandard;
extern int16_t& gSupervisorMode;
extern int16_t& gChannelIndex;
extern int16_t& gRemoteLinkEnabled;
extern int16_t& gTransInitPending;
extern int16_t& gReadResult;

// The folder of the program (the executable's folder); tests may change it.
const std::string& programFolder();
void setProgramFolder(const std::string& folder);

// The command line after the program's name: its arguments joined by blanks.
const std::string& programCommandLine();
void setProgramCommandLine(const std::string& line);
