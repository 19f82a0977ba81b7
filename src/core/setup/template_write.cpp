// Template saving: the whole setup written key by key through the profile
// functions, in the order and under the conditions the files have always had.
// Every writer gathers its keys in one batch and replaces the file once at the
// end, so a save that fails anywhere leaves the file as it was, never half old
// and half new.
#include <exception>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_busy.h"
#include "setup/template_file.h"
#include "setup/template_keys.h"
#include "setup/template_text.h"

namespace tpl {
namespace {

// One save from start to end.
struct SaveRun {
    explicit SaveRun(std::string f) : file(std::move(f)) {}
    std::string file;
    bool failed = false;   // some write failed
    bool asked = false;    // the person was asked whether to stop
    bool aborted = false;  // the person chose to stop
    std::string reason;    // why the last failed write failed
    std::size_t testedKeys = 0;
    std::vector<std::string> failedKeys;  // "[section] key" of the tested writes that failed
};

// The failed keys, for the one report at the end of a save the person let go on.
std::string failedKeysText(const SaveRun& run) {
    const auto& f = run.failedKeys;
    if (f.empty()) return "";
    if (f.size() == run.testedKeys) return "None of the " + std::to_string(f.size()) + " keys of the setup could be saved.";
    std::string out = f.size() == 1 ? std::string("This key could not be saved:")
                                    : "These " + std::to_string(f.size()) + " keys could not be saved:";
    constexpr std::size_t kListed = 10;
    for (std::size_t i = 0; i < f.size() && i < kListed; ++i) out += gCrLf + "    " + f[i];
    if (f.size() > kListed) out += gCrLf + "    and " + std::to_string(f.size() - kListed) + " more";
    return out;
}

// A value in the form a load gives back unchanged, so that a file saved,
// loaded and saved again keeps its bytes: blanks around it never come back
// from a file, and a load takes off one pair of enclosing quotes.
std::string storedForm(const std::string& value) {
    const std::string t = fnTrim(value);
    const bool enclosed = t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front();
    return enclosed ? "\"" + t + "\"" : t;
}

class Writer : public KeyIo {
public:
    // A tested writer asks, after each failed write, whether to stop the save.
    Writer(SaveRun& run, bool tested) : run_(run), tested_(tested) {}

    void section(const std::string& name, const std::string& failName) override {
        section_ = name;
        failName_ = failName;
    }

    void text(const std::string& key, Text& field, const std::string&, bool,
              bool writeWhen) override {
        if (writeWhen) write(key, storedForm(field));
    }

    void integer(const std::string& key, int16_t& field, const std::string&, bool,
                 bool writeWhen) override {
        if (writeWhen) write(key, fnStr(field));
    }

    // The line in the form a load gives it back, for the same reason. A line
    // cut at an inner quote is padded only by the next load, hence twice.
    void quoted(const std::string& key, Text& field) override {
        write(key, "\"" + printHeaderAsRead(printHeaderAsRead(field)) + "\"");
    }

    void deviceId(const std::string& key, Text& field, const std::string&) override {
        write(key, storedForm(field));
    }

    void option(const std::string& key, OptionButton button) override {
        write(key, IsFlagSet(optionFlag(button)) ? "-1" : "0");
    }

    void write(const std::string& key, const std::string& value) {
        if (run_.aborted) return;
        if (tested_) ++run_.testedKeys;
        std::string why;
        if (plat::WritePrivateProfileStringA(section_, key, value, run_.file, &why)) return;
        run_.failed = true;
        run_.reason = why;
        if (!tested_) return;
        run_.failedKeys.push_back("[" + section_ + "] " + key);
        // One question per save: a file that takes no key would otherwise ask
        // for every key. After No the failed keys are told once, at the end.
        if (run_.asked) return;
        run_.asked = true;
        ReportTemplateSaveError(failName_, why);
        if (MsgBox("Abort save to file : " + displayPath(run_.file), vbYesNo) == vbYes) run_.aborted = true;
    }

private:
    SaveRun& run_;
    bool tested_;
    std::string section_;
    std::string failName_;
};

void keysTemplateControl(Writer& w) {
    w.section("Template Control", "Template Control");
    if (gBuiltInTemplate != 0) {
        w.write("BuiltIn", "Yes");
        w.write("Description", gTemplateDescription);
    } else {
        w.write("BuiltIn", "No");
    }
}

// Writes the batch when every write went in; a failed run (or commit) leaves
// the file as it was. Returns whether the run succeeded.
bool finish(SaveRun& run, plat::ProfileBatch& batch) {
    if (!run.failed && !batch.commit(&run.reason)) run.failed = true;
    return !run.failed;
}

void writeSections(SaveRun& run) {
    Writer version(run, false);
    version.section("Setup Diskette Version", "Setup Diskette Version");
    version.write("Major", "05");
    version.write("Minor", "09.00");
    version.write("Model", gModelName);

    Writer w(run, true);
    Writer comm(run, false);
    keysInSaveOrder(w, &comm);
}

void save(const std::string& file, bool templateControl) {
    if (refuseWhileTemplateBusy()) return;
    BusyScope busy;
    SaveRun run(file);
    {
        BusyCursor hourglass;
        plat::ProfileBatch batch(file);
        try {
            if (templateControl) {
                Writer control(run, false);
                keysTemplateControl(control);
            }
            writeSections(run);
        } catch (const std::exception& e) {
            run.failed = run.aborted = true;
            run.reason = e.what();
        }
        finish(run, batch);
    }
    if (run.failed) {
        // Nothing was written: the file holds the last good save, and the
        // setup still counts as unsaved.
        std::string why = run.reason;
        if (!run.aborted && !run.failedKeys.empty()) why += gCrLf + gCrLf + failedKeysText(run);
        ShowErrorMessage("Error saving template to file : " + displayPath(file), why);
        return;
    }
    MsgBox("Template was saved to file " + displayPath(file), vbInformation | vbOKOnly);
    gTemplateFile = file;
    UpdateMainCaption();
    ClearSetupChanged();
}

} // namespace
} // namespace tpl

bool WriteTplSystemComm(const std::string& file) {
    tpl::SaveRun run(file);
    plat::ProfileBatch batch(file);
    tpl::Writer w(run, false);
    tpl::keysSystemComm(w);
    return tpl::finish(run, batch);
}

void WriteTplTemplateControl() {
    tpl::SaveRun run(gTemplateFile);
    plat::ProfileBatch batch(gTemplateFile);
    tpl::Writer w(run, false);
    tpl::keysTemplateControl(w);
    tpl::finish(run, batch);
}

void fnSaveTemplateFile(const std::string& file) { tpl::save(file, false); }

void saveStandardTemplate(const std::string& file) { tpl::save(file, true); }

void SaveCurrentTemplate() { fnSaveTemplateFile(gTemplateFile); }
