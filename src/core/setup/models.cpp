#include "setup/models.h"

#include <algorithm>
#include <array>

#include "platform/profile.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_service.h"

namespace {

const std::array<ModelInfo, 5> kModels = {{
    {1, "ZR1", "ZR1", "ZR1HLP.HLP", FLAG_FAMILY_ZR1, 6752, 1},
    {2, "FlowComputer - 2", "ZR2", "ZR2HLP.HLP", FLAG_FAMILY_ZR2, 6752, 1},
    {3, "ZR2000", "ZR3", "ZR1HLP.HLP", FLAG_FAMILY_ZR1, 6752, 1},
    {4, "RQV 9K1", "9K1", "RQV9K1.HLP", FLAG_FAMILY_RQV, 9152, 0},
    {5, "ZR1LE", "LE", "ZR1HLP.HLP", FLAG_FAMILY_ZR1, 6752, 1},
}};

// The version the template writer stores, put together from the same parts.
const std::string kDefaultPartVersion = std::string("05") + "." + "09.00";

constexpr std::size_t kOemValueBuffer = 128;
constexpr std::size_t kSignOnLength = 20;

std::string readOemValue(const char* key) {
    return plat::GetPrivateProfileStringA(kOemSection, key, "", kOemValueBuffer, gOemDataFile);
}

// A plain value: blanks around it and unprintable characters removed.
std::string plainValue(const char* key) { return fnPrintableOnly(fnTrim(readOemValue(key))); }

// A sign-on line: what lies within the quotes, or the value padded with blanks
// when no closing quote ends it, cut to the display's 20 characters. An absent
// or empty value stays empty so that the model's default can take its place.
std::string signOnValue(const char* key) {
    const std::string raw = readOemValue(key);
    if (raw.empty()) return "";
    std::string line = fnQuotedText(raw, 1);
    const auto quotes = std::count(raw.begin(), raw.end(), '"');
    if (quotes < 2) line += std::string(kSignOnLength, ' ');
    return fnLeft(line, kSignOnLength);
}

// The supervisor code an installation may set in place of the built-in one.
// Anything that is not a whole number of 16 bits is ignored.
void applySupervisorCodeSetting() {
    const std::string text = plainValue("SUPERVISOR_CODE");
    if (text.empty()) return;
    for (char c : text)
        if (c < '0' || c > '9') return;
    bool overflow = false;
    const int16_t code = fnCInt(fnVal(text), &overflow);
    if (!overflow) gSupervisorCode = code;
}

void setVariantSwitches() {
    gTemplateGA318 = gTemplateLH4092 = gTemplateV425 = gTemplateZR1LE = gTemplateNJ582 = 0;
    if (gOemTemplateDir == "TP-GA318") gTemplateGA318 = -1;
    else if (gOemTemplateDir == "TP-LH4092") gTemplateLH4092 = -1;
    else if (gOemTemplateDir == "TP-ZR1v425") gTemplateV425 = -1;
    else if (gOemTemplateDir == "TP-ZR1LE") gTemplateZR1LE = -1;
    else if (gOemTemplateDir == "TP-NJ582") gTemplateNJ582 = gTemplateV425 = -1;
}

void applyDefaultSignOn(int model) {
    std::string& line1 = gSignOnLine[0];
    std::string& line2 = gSignOnLine[1];
    if (model == 1 || model == 3) {
        if (line1.empty()) line1 = "  FLOW INSTRUMENT  ";
        if (line2.empty()) line2 = kMakerNoticeLine;
    } else if (model == 2) {
        if (line1.empty()) line1 = "  Marvantel II (c)  ";
        if (line2.empty()) line2 = "The Hallorin Company";
    }
}

} // namespace

const ModelInfo* modelInfo(int model) {
    if (model < 1 || model > 5) return nullptr;
    return &kModels[static_cast<std::size_t>(model - 1)];
}

void SelectInstrumentModel(int16_t model) {
    ClearFlag(FLAG_FAMILY_RQV);
    ClearFlag(FLAG_FAMILY_ZR2);
    ClearFlag(FLAG_FAMILY_ZR1);

    if (const ModelInfo* m = modelInfo(model)) {
        SetFlag(m->familyFlag);
        gModelNumber = model;
        gModelName = m->name;
        gModelCode = m->code;
        gHelpFile = m->helpFile;  // also the program's help-file setting
        gSupervisorCode = m->supervisorCode;
        emit templateService().modelIconChanged(m->iconIndex);
    }

    if (model == 2) {
        gLanguageNames[1] = "Other";
        gLanguageNames[2] = "*INVALID*";
    } else if (model == 4) {
        gLanguageNames[1] = "Deutsch";
        gLanguageNames[2] = "Francais";
    }

    // May replace the model name by the OEM part number, so it comes last.
    ReadOemData();

    if (fnTrim(gSignOnLine[0] + gSignOnLine[1]).empty())
        MsgBox("The OEM display message is blank.", vbOKOnly + vbInformation, "Warning");
}

void ReadOemData() {
    gOemDataFile = plat::findFileNoCase(programFolder(), kOemDataFileName);

    gOemModelText = plainValue("OEM_MODEL");
    gOemTemplateDir = plainValue("OEM_TEMPLATE_DIR");
    setVariantSwitches();

    gOemCompanyName = plainValue("OEM_COMPANY_NAME");
    gOemPartNum = plainValue("OEM_PART_NUM");
    gOemPartDesc = plainValue("OEM_PART_DESC");
    gOemPartVer = plainValue("OEM_PART_VER");
    gSignOnLine[0] = signOnValue("OEM_SIGNON_LINE_1");
    gSignOnLine[1] = signOnValue("OEM_SIGNON_LINE_2");

    if (gModelNumber == 4) {
        gOemCompanyName = "Tavrick + Molvey";
        gOemPartNum = "QUORDEX RQV9K1";
        gOemPartDesc.clear();
        gSignOnLine[0] = gOemCompanyName;
        gSignOnLine[1] = gOemPartNum;
    } else {
        if (gOemCompanyName.empty()) gOemCompanyName = "Hallorin";
        if (gOemPartNum.empty()) gOemPartNum = gModelName;
        else gModelName = gOemPartNum;
        applyDefaultSignOn(gModelNumber);
    }

    if (gOemPartVer.empty()) gOemPartVer = kDefaultPartVersion;

    applySupervisorCodeSetting();
}

bool WriteOemSignOn() {
    for (auto& line : gSignOnLine) line = fnFormatText(fnLeft(line, kSignOnLength), "!@@@@@@@@@@@@@@@@@@@@");

    // Both lines or neither: the sign-on is never left half old, half new.
    plat::ProfileBatch batch(gOemDataFile);
    const char* keys[2] = {"OEM_SIGNON_LINE_1", "OEM_SIGNON_LINE_2"};
    std::string why;
    bool ok = true;
    for (std::size_t i = 0; ok && i < 2; ++i)
        ok = plat::WritePrivateProfileStringA(kOemSection, keys[i], "\"" + gSignOnLine[i] + "\"", gOemDataFile, &why);
    if (ok) ok = batch.commit(&why);
    if (!ok) ShowErrorMessage("Error saving OEM data file " + displayPath(gOemDataFile), why);
    return ok;
}
