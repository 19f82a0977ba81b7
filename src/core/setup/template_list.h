#pragma once
// The list of the current model's standard templates (Template.ini in the
// template folder), the template choice at start-up and from the File menu,
// and the file dialog that Open and Save As share.
#include <cstdint>
#include <string>
#include <vector>

struct TemplateListEntry {
    std::string filePath;
    std::string description;
};

// Number of entries in the list, and the entries (index 0 to gTemplateCount;
// one spare entry beyond the last used one).
extern int16_t& gTemplateCount;
extern std::vector<TemplateListEntry>& gTemplateList;

// The folder that holds the standard templates and their list: the data folder,
// joined with the OEM template folder when the OEM data names one.
std::string templateFolder();
// The list file in the template folder.
std::string templateListFile();
// The model's default template in the data folder ("Default." & model code).
std::string defaultTemplatePath();

// Fills gTemplateCount and gTemplateList from the list file of the current
// model. A missing or unusable count is reported and leaves an empty list.
void LoadTemplateList();
// Writes gTemplateCount and gTemplateList into the list file. A failed write is
// reported (file and reason); returns false then.
bool WriteTemplateList();
// Lists the standard templates of the current model found in the template
// folder, writes and reloads the list. Only with no preset model and in
// supervisor mode, after two confirmations. True when rebuilt and reloaded.
bool RebuildTemplateList();

// Asks for a template file: action 1 open, 2 save; flags are the old file
// dialog's flags (0x1000 the file must exist, 0x2 confirm overwriting).
// presetName is the file name the dialog starts with. Returns the chosen
// path, or "" when the person cancelled.
std::string fnTemplateFileDialog(int16_t action, int32_t flags, const std::string& presetName = "");

// The File Open command: asks to save changes, asks for a file and loads it.
// Returns true when a file was loaded.
bool LoadTemplateOrFile();
// The template the template window chose (its path; "" none). The choice
// becomes the current file only when its load works.
extern std::string& gTemplateChoice;
// Chooses the model's default template (gTemplateChoice).
void SelectDefaultTemplate();
// The template choice: list, template window, then loading the choice (the
// default template when a choice is required and none was made). When the
// choice cannot be loaded and a choice is required, every default is loaded
// instead (loadTemplateDefaults); otherwise the current setup stays.
void SelectAndLoadTemplate();

// --- what the windows answer -----------------------------------------------

// What the file dialog is asked to show (templateService().showFileDialog;
// the template window and the login press go through templateService() too).
struct TemplateFileDialogRequest {
    int16_t action = 1;          // 1 open, 2 save
    int32_t flags = 0;           // old file dialog flags
    std::string initialFolder;
    std::string filterName;      // "ZR1  (*.ZR1)"
    std::string filterPattern;   // "*.ZR1"
    std::string defaultExtension;
    std::string fileName;        // preset file name ("" none)
};

// The old file dialog flags the callers pass.
inline constexpr int32_t kOfnOverwritePrompt = 0x2;
inline constexpr int32_t kOfnHideReadOnly = 0x4;
inline constexpr int32_t kOfnFileMustExist = 0x1000;
