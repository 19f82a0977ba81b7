/*
 * Keeps the current model's list of standard templates in memory and in a profile file, rebuilds
 * that list from the template folder, and drives the File Open command and the template window,
 * both of which end in a load. LoadTemplateList fills gTemplateCount and gTemplateList from the
 * "<model code> System Templates" section. WriteTemplateList writes them back as one batch.
 * RebuildTemplateList scans the folder, writes the list, then reloads it. The count, list and
 * choice live in one state object that the platform reset returns to its start values, and the
 * exported references alias its fields. A successful load by a supervisor asks for a fresh login.
 */
#include "setup/template_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/profile.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "setup/template_service.h"

namespace {
// Grouping the globals lets the registered reset restore all of them with a single assignment.
struct TemplateListState {  // this module's globals, at their start values
    int16_t templateCount = 0;
    std::vector<TemplateListEntry> templateList;
    std::string templateChoice;
};
TemplateListState state;
} // namespace
// The reset assigns into state rather than replacing it, so these references stay bound for the
// program's life.
int16_t& gTemplateCount = state.templateCount;
std::vector<TemplateListEntry>& gTemplateList = state.templateList;
std::string& gTemplateChoice = state.templateChoice;

namespace {

const bool registered = plat::registerStateReset([] { state = {}; });

// Keeps NumTemplates within 1..999, so every entry key fits the three-digit form Tpl_000 to
// Tpl_998.
constexpr int kMaxTemplates = 999;
constexpr const char* kListFileName = "Template.ini";
constexpr const char* kControlSection = "Template Control";

std::string listSection() { return gModelCode + " System Templates"; }

// For example, index 7 gives "Tpl_007".
std::string entryKey(int index) {
    char key[16];
    std::snprintf(key, sizeof key, "Tpl_%03d", index);
    return key;
}

std::string inFolder(const std::string& folder, const std::string& name) {
    return plat::findFileNoCase(folder, name);
}

// A stored name must stay inside the template folder.
bool safeRelativeName(const std::string& name) {
    // Rejects empty and absolute names and any name containing "..", so "../x.ZR1" fails, and so
    // does "a..b.ZR1".
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
}

// Fallback for a list line that cannot be used: the default template in the data folder, described
// by its display path.
TemplateListEntry defaultEntry() {
    const std::string path = defaultTemplatePath();
    return {path, displayPath(path)};
}

// A supervisor who loaded a setup logs in again: the first press ends
// supervisor mode, the second opens the login window.
void loginAgainAfterLoad() {
    // Outside supervisor mode nothing is sent. The two presses must come in this order: the first
    // ends supervisor mode and the second opens the login window.
    if (!gSupervisorMode) return;
    emit templateService().loginPressRequested();
    emit templateService().loginPressRequested();
}

// With model code "zr1" the extension is ".ZR1", so "Site.zr1" matches regardless of case; a name
// of just ".ZR1" does not, because the name must be longer than the extension.
bool hasModelExtension(const std::string& name) {
    const std::string ext = "." + fnUCase(gModelCode);
    return name.size() > ext.size() && fnUCase(name.substr(name.size() - ext.size())) == ext;
}

// The regular files of the folder with the model's extension, sorted by name
// (the directory's own order is arbitrary here).
std::vector<std::string> templateFileNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (const dirent* ent = ::readdir(dir)) {
        const std::string name = ent->d_name;
        if (!hasModelExtension(name)) continue;
        struct stat st {};
        // The path is resolved within the folder; directories and entries that cannot be stat'ed
        // are skipped.
        if (::stat(inFolder(folder, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// A name the list file can carry and give back unchanged.
bool listableName(const std::string& name) {
    // A list line is split at its first ", ", so names holding that pair, or characters
    // fnPrintableOnly would drop, could not be read back as written.
    return fnPrintableOnly(name) == name && name.find(", ") == std::string::npos;
}

} // namespace

std::string templateFolder() {
    if (gOemTemplateDir.empty()) return gDirFilePath;
    return inFolder(gDirFilePath, plat::nativeRelative(gOemTemplateDir));
}

std::string templateListFile() { return inFolder(templateFolder(), kListFileName); }

std::string defaultTemplatePath() { return inFolder(gDirFilePath, "Default." + gModelCode); }

void LoadTemplateList() {
    const std::string file = templateListFile();
    const std::string section = listSection();
    const int count = plat::GetPrivateProfileIntA(section, "NumTemplates", 0, file);
    // A count outside 1..999 is reported and leaves an empty list holding only the spare entry.
    if (count < 1 || count > kMaxTemplates) {
        MsgBox("Could not load list of templates.", vbOKOnly | vbExclamation, displayPath(file));
        gTemplateCount = 0;
        gTemplateList.assign(1, TemplateListEntry{});
        return;
    }
    gTemplateCount = static_cast<int16_t>(count);
    // count + 1 entries: the last one is the spare.
    gTemplateList.assign(static_cast<std::size_t>(count) + 1, TemplateListEntry{});
    const std::string folder = templateFolder();
    for (int i = 0; i < count; ++i) {
        const std::string value =
            fnPrintableOnly(plat::GetPrivateProfileStringA(section, entryKey(i), "", 256, file));
        const std::size_t sep = value.find(", ");
        // Each entry starts as the default and is replaced only by a line with ", " and a safe
        // name; "Site.ZR1, Plant A" gives the file Site.ZR1 in the template folder and the
        // description "Plant A".
        TemplateListEntry entry = defaultEntry();
        if (sep != std::string::npos) {
            const std::string name = plat::nativeRelative(value.substr(0, sep));
            if (safeRelativeName(name))
                entry = {inFolder(folder, name), fnTrim(value.substr(sep + 2))};
        }
        gTemplateList[static_cast<std::size_t>(i)] = entry;
    }
}

bool WriteTemplateList() {
    const std::string file = templateListFile();
    const std::string section = listSection();
    std::string why;
    // The count and its entries go in together, or the list stays as it was.
    plat::ProfileBatch batch(file);
    // Writing stops at the first failure, and the batch is committed only when every write
    // succeeded.
    bool ok = plat::WritePrivateProfileStringA(section, "NumTemplates", fnStr(gTemplateCount), file, &why);
    for (int i = 0; ok && i < gTemplateCount; ++i) {
        const auto& e = gTemplateList[static_cast<std::size_t>(i)];
        ok = plat::WritePrivateProfileStringA(section, entryKey(i), e.filePath + ", " + e.description,
                                              file, &why);
    }
    if (ok) ok = batch.commit(&why);
    if (!ok) ShowErrorMessage("Error saving list of templates " + displayPath(file), why);
    return ok;
}

bool RebuildTemplateList() {
    // Beeps and refuses unless there is no preset model (gOemModel -1) and supervisor mode is on.
    if (gOemModel != -1 || !gSupervisorMode) {
        plat::ui().beep();
        return false;
    }
    const std::string ask = "THIS WILL MODIFY YOUR LIST OF TEMPLATES." + gCrLf + gCrLf +
                            "ARE YOU SURE YOU WISH TO PROCEEED ?" + gCrLf;
    if (MsgBox(ask, vbYesNoCancel | vbQuestion | vbDefaultButton2) != vbYes) return false;
    if (MsgBox(ask + gCrLf + "PLEASE CONFIRM AGAIN." + gCrLf,
               vbYesNoCancel | vbExclamation | vbDefaultButton2) != vbYes)
        return false;

    const std::string folder = templateFolder();
    std::vector<TemplateListEntry> entries;
    for (const std::string& name : templateFileNames(folder)) {
        if (static_cast<int>(entries.size()) == kMaxTemplates) break;
        if (!listableName(name)) continue;
        const std::string path = inFolder(folder, name);
        if (!fnIsBuiltInTemplate(gModelNumber, path)) continue;
        const std::string description = fnTrim(
            fnPrintableOnly(plat::GetPrivateProfileStringA(kControlSection, "Description", path, 80, path)));
        // Stores the bare file name; the reload after writing resolves it within the template
        // folder.
        entries.push_back({name, description});
    }
    gTemplateCount = static_cast<int16_t>(entries.size());
    // Adds the spare entry beyond the last used one, matching what LoadTemplateList builds.
    entries.emplace_back();
    gTemplateList = std::move(entries);
    if (!WriteTemplateList()) return false;
    // The reload turns the stored names into full paths, as later users of the list expect.
    LoadTemplateList();
    return true;
}

std::string fnTemplateFileDialog(int16_t action, int32_t flags, const std::string& presetName) {
    TemplateFileDialogRequest request;
    request.action = action;
    request.flags = flags;
    request.initialFolder = templateFolder();
    request.filterName = fnSubstModelName("<<ModelName>> ") + " (*." + gModelCode + ")";
    request.filterPattern = "*." + gModelCode;
    request.defaultExtension = gModelCode;
    request.fileName = presetName;
    return templateService().showFileDialog(request);
}

bool LoadTemplateOrFile() {
    if (refuseWhileTemplateBusy() || !fnAskSaveChanges()) return false;
    const std::string path = fnTemplateFileDialog(1, kOfnFileMustExist | kOfnHideReadOnly);
    if (path.empty()) return false;
    // A load that failed or was refused has told the person already and left
    // the previous file current; a choice still required stays required.
    if (!fnLoadTemplateFile(path)) return false;
    // The chosen and required marks are cleared only after a load succeeded.
    gTemplateChosen = 0;
    gTemplateRequired = 0;
    if (gBuiltInTemplate)
        MsgBox("Loaded template" + gCrLf + gCrLf + "'" + gTemplateDescription + "'", vbInformation);
    else
        MsgBox("Loaded file" + gCrLf + gCrLf + "'" + displayPath(path) + "'", vbInformation);
    loginAgainAfterLoad();
    return true;
}

void SelectDefaultTemplate() { gTemplateChoice = defaultTemplatePath(); }

void SelectAndLoadTemplate() {
    if (refuseWhileTemplateBusy()) return;
    // The list is reread from its file each time, before the window shows it.
    LoadTemplateList();
    gTemplateChosen = 0;
    gTemplateChoice.clear();
    templateService().showSelectTemplateWindow();
    // When the window made no choice, nothing loads unless a choice is required; in that case the
    // default template is chosen.
    if (!gTemplateChosen) {
        if (!gTemplateRequired) return;
        SelectDefaultTemplate();
    }
    // An empty choice falls back to the current file, gTemplateFile.
    if (gTemplateChoice.empty()) gTemplateChoice = gTemplateFile;
    bool loaded = fnLoadTemplateFile(gTemplateChoice);
    // Without a setup to go back to (start-up, another model), the defaults the
    // window promised are loaded; otherwise the setup in memory stays current.
    if (!loaded && gTemplateRequired) loaded = loadTemplateDefaults();
    if (loaded) loginAgainAfterLoad();
}
