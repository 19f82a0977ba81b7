// The section readers. Every value goes through the profile functions with a
// blank-filled buffer of the section's size and is cleaned the way the old
// files expect; nothing is parsed or range-checked here.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/profile.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "setup/template_keys.h"
#include "setup/template_service.h"
#include "setup/template_text.h"

namespace tpl {
namespace {

class Reader : public KeyIo {
public:
    Reader() : file_(gTemplateFile) {}

    void section(const std::string& name, const std::string&) override {
        section_ = name;
        if (name == "Administrative") buf_ = kBufAdministrative;
        else if (name == "Print Header") buf_ = kBufPrintHeader;
        else buf_ = kBufDefault;
    }

    void text(const std::string& key, Text& field, const std::string& def, bool readWhen,
              bool) override {
        if (readWhen) field = clean(key, def);
    }

    void integer(const std::string& key, int16_t& field, const std::string& def, bool readWhen,
                 bool) override {
        if (readWhen) field = wholeNumber(key, def);
    }

    void quoted(const std::string& key, Text& field) override {
        field = printHeaderAsRead(
            plat::GetPrivateProfileStringA(section_, key, "", kBufPrintHeader, file_), kBufPrintHeader);
    }

    void deviceId(const std::string& key, Text& field, const std::string& def) override {
        field = fnFormat(wholeNumber(key, def), "00");
    }

    void option(const std::string& key, OptionButton button) override {
        const bool stored = clean(key, "0") == "-1";
        const int16_t flag = optionFlag(button);
        if (button == OptionButton::ThreeRelays && !IsFlagSet(FLAG_FAMILY_ZR2)) {
            // The button does nothing outside that family, so the stored state
            // is taken as it is instead of through a click.
            SetFlagTo(flag, stored ? 1 : 0);
            return;
        }
        // One click toggles the flag into the stored state and shows it.
        SetFlagTo(flag, stored ? 0 : 1);
        templateService().pressOptionButton(button);
    }

private:
    // The blank-filled buffer held the value, a NUL, then blanks. Trimmed and
    // made printable, that is the value without its leading blanks and without
    // its unprintable bytes (trailing blanks before the NUL stay), which is
    // what this builds without the buffer and its copies: a template has some
    // 500 keys.
    std::string clean(const std::string& key, const std::string& def) const {
        const std::string v = plat::GetPrivateProfileStringA(section_, key, def, buf_, file_);
        std::string out;
        size_t i = v.find_first_not_of(' ');
        if (i == std::string::npos) return out;
        out.reserve(v.size() - i);
        for (; i < v.size(); ++i) {
            const unsigned char u = static_cast<unsigned char>(v[i]);
            if (u >= 32 && u <= 126) out.push_back(v[i]);
        }
        return out;
    }

    // The rounded leading number of the value; a number beyond 16 bits counts
    // as a missing key.
    int16_t wholeNumber(const std::string& key, const std::string& def) const {
        bool overflow = false;
        const int16_t v = fnCInt(fnVal(clean(key, def)), &overflow);
        return overflow ? fnCInt(fnVal(def)) : v;
    }

    std::string file_;
    std::string section_;
    std::size_t buf_ = kBufDefault;
};

// Profile read of a Template Control or Setup Diskette Version key.
std::string controlValue(const std::string& section, const std::string& key,
                         const std::string& file) {
    return plat::GetPrivateProfileStringPadded(section, key, "", kBufControl, file);
}

// A point table whose first Y is zero would divide by zero on the instrument.
void fixFirstY(PointTable& t) {
    const double v = fnVal(t[0][1]);
    // Compared in single precision; a value beyond it is not zero.
    const bool zero = std::fabs(v) <= FLT_MAX && static_cast<float>(v) == 0.0f;
    if (zero) t[0][1] = "1.0";
}

// Looks for keys of the sections walked, whatever the model reads of them:
// for the first one, or (everyOne) for every section that holds one.
class Probe : public KeyIo {
public:
    Probe(const std::string& file, bool everyOne) : file_(file), everyOne_(everyOne) {}
    bool found() const { return !foundIn_.empty(); }
    // The sections found, each once, in the order walked.
    const std::vector<std::string>& foundIn() const { return foundIn_; }

    void section(const std::string& name, const std::string&) override { section_ = name; }
    void text(const std::string& key, Text&, const std::string&, bool, bool) override { look(key); }
    void integer(const std::string& key, int16_t&, const std::string&, bool, bool) override { look(key); }
    void quoted(const std::string& key, Text&) override { look(key); }
    void deviceId(const std::string& key, Text&, const std::string&) override { look(key); }
    void option(const std::string& key, OptionButton) override { look(key); }

    void look(const std::string& key) {
        // No stored value is this control character, so getting it back
        // means the key is not there.
        static const std::string kAbsent = "\x01";
        if (found() && !everyOne_) return;
        if (std::find(foundIn_.begin(), foundIn_.end(), section_) != foundIn_.end()) return;
        if (plat::GetPrivateProfileStringA(section_, key, kAbsent, 8, file_) != kAbsent)
            foundIn_.push_back(section_);
    }

private:
    std::string file_;
    bool everyOne_;
    std::string section_;
    std::vector<std::string> foundIn_;
};

} // namespace

FileHolding holdingOf(const std::string& file) {
    // Every load reads these two, whatever the model.
    Probe own(file, false);
    own.section("Template Control", "");
    own.look("BuiltIn");
    own.look("Description");
    own.section("Setup Diskette Version", "");
    for (const char* key : {"Major", "Minor", "Model"}) own.look(key);
    keysInSaveOrder(own, nullptr, KeySet::Read);
    if (own.found()) return {Holding::ThisModel, {}};
    Probe any(file, true);
    keysInSaveOrder(any, nullptr, KeySet::EveryModel);
    if (any.found()) return {Holding::OtherModels, any.foundIn()};
    return {};
}

std::string printHeaderAsRead(const std::string& value, std::size_t bufSize) {
    if (value.empty()) return "";
    // The whole buffer counts, blanks after the value included, so a line
    // comes back padded to its full width.
    std::string buf = value.substr(0, bufSize - 1);
    buf += '\0';
    buf.resize(bufSize, ' ');
    return fnLeft(fnQuotedText(buf, 1), kPrintHeaderWidth);
}

} // namespace tpl

using tpl::Reader;

bool fnIsBuiltInTemplate(int16_t model, const std::string& file) {
    const std::string builtIn =
        fnTrim(fnUCase(fnPrintableOnly(fnTrim(tpl::controlValue("Template Control", "BuiltIn", file)))));
    const bool isBuiltIn = builtIn == "YES";
    if (model == -1) return isBuiltIn;
    if (!isBuiltIn) return false;
    const std::string m =
        fnTrim(fnPrintableOnly(fnTrim(tpl::controlValue("Setup Diskette Version", "Model", file))));
    return m == gModelName;
}

void ReadTplTemplateControl() {
    gBuiltInTemplate = fnIsBuiltInTemplate(gModelNumber, gTemplateFile) ? -1 : 0;
    if (fnIsBuiltInTemplate(-1, gTemplateFile) && gBuiltInTemplate == 0) {
        MsgBox("This file is a standard template for some other model." + gCrLf + gCrLf +
                   "You will not be able to overwrite this file.",
               vbExclamation);
        gBuiltInTemplate = -1;
    }
    gTemplateDescription = fnTrim(
        fnPrintableOnly(tpl::controlValue("Template Control", "Description", gTemplateFile)));
}

void ReadTplPrintHeader() {
    Reader r;
    tpl::keysPrintHeader(r);
}

void ReadTplAdministrative() {
    Reader r;
    tpl::keysAdministrative(r);
}

void ReadTplSystemParam() {
    Reader r;
    tpl::keysSystemParam(r);
    if (gTemplateZR1LE != 0) gSetup.gFlowEquation = "13";
}

void ReadTplSystemDisp() {
    Reader r;
    tpl::keysSystemDisp(r);
}

void ReadTplSystemUnits() {
    Reader r;
    tpl::keysSystemUnits(r);
}

void ReadTplSystemInputMedium() {
    Reader r;
    tpl::keysSystemInputMedium(r);
}

void ReadTplSystemInputFlow() {
    Reader r;
    tpl::keysSystemInputFlow(r);
}

void ReadTplSystemInputCompensation(int16_t input) {
    if (input < 0 || input > 1) return;
    Reader r;
    tpl::keysCompensation(r, input);
}

void ReadTplIndicators() {
    if (!IsFlagSet(FLAG_FAMILY_ZR1)) return;
    Reader r;
    tpl::keysIndicators(r);
}

void ReadTplSystemOutputPulse() {
    Reader r;
    tpl::keysOutputPulse(r);
}

void ReadTplSystemOutputCurrent(int16_t output) {
    if (output < 0 || output > 1) return;
    Reader r;
    tpl::keysOutputCurrent(r, output);
}

void ReadTplSystemRelay(int16_t relay) {
    if (relay < 0 || relay > 3) return;
    Reader r;
    tpl::keysRelay(r, relay);
}

void ReadTplSystemComm() {
    Reader r;
    tpl::keysSystemComm(r);
    if (gRemoteLinkEnabled != 0) templateService().setConnectType(gModemPCPhoneNum, 0);
}

void ReadTplNetworkCard() {
    Reader r;
    tpl::keysNetworkCard(r);
}

void ReadTplTimeClock() {
    Reader r;
    tpl::keysTimeClock(r);
}

void ReadTplModem() {
    Reader r;
    tpl::keysModem(r);
}

void ReadTplSystemPrint() {
    Reader r;
    tpl::keysSystemPrint(r);
}

void ReadTplLinearization() {
    Reader r;
    tpl::keysLinearization(r, 0);
    tpl::fixFirstY(gSetup.gLinTableA);
    tpl::keysLinearization(r, 1);
    tpl::fixFirstY(gSetup.gLinTableB);
    // No division by its first Y, and files from before it was kept hold no
    // such section: those load zeros, as they always did.
    tpl::keysLinearization(r, 2);
}

void ReadTplCtrlInputs() {
    Reader r;
    tpl::keysCtrlInputs(r);
}
