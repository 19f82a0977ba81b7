#pragma once
// Template files: the whole setup read from and written to an INI-style file,
// section by section. Values are never parsed or range-checked while reading;
// the consistency check corrects them after every load.
#include <cstdint>
#include <string>

// ---- Loading -------------------------------------------------------------

// Makes the file the current template and loads the whole setup from it, then
// brings the PC link up to date, runs the check and tells the person when the
// check corrected the file. All or nothing: when the load fails (the file is
// there but cannot be read, holds no key of a template or only keys other
// models keep, or reading it failed) the setup, the flags and the template
// identity are as they were before, the person is told why, and the result is
// false. A file that does not exist loads every default. A file holding NUL
// bytes (a save cut off) loads after a warning that says where.
bool fnLoadTemplateFile(const std::string& file);
// Loads every default value, as a missing file would, as the model's default
// template without a file: what a start-up or a model change falls back to
// when the chosen template cannot be read. The check runs as after any load.
bool loadTemplateDefaults();

// Whether the file is a built-in template; with a model other than -1, a
// built-in template of the current model.
bool fnIsBuiltInTemplate(int16_t model, const std::string& file);

// The section readers; each reads gTemplateFile.
void ReadTplTemplateControl();
void ReadTplPrintHeader();
void ReadTplAdministrative();
void ReadTplSystemParam();
void ReadTplSystemDisp();
void ReadTplSystemUnits();
void ReadTplSystemInputMedium();
void ReadTplSystemInputFlow();
void ReadTplSystemInputCompensation(int16_t input);
void ReadTplIndicators();
void ReadTplSystemOutputPulse();
void ReadTplSystemOutputCurrent(int16_t output);
void ReadTplSystemRelay(int16_t relay);
void ReadTplSystemComm();
void ReadTplNetworkCard();
void ReadTplTimeClock();
void ReadTplModem();
void ReadTplSystemPrint();
void ReadTplLinearization();
void ReadTplCtrlInputs();

// ---- Saving --------------------------------------------------------------

// Writes the whole setup to the file. On success the file becomes the current
// template, the caption follows and the setup counts as unchanged. Any failed
// write makes the whole save a failure: the person is told, the file is left as
// it was (the keys reach it all at once at the end, or not at all), and the
// current file and the changed flag stay as they were.
void fnSaveTemplateFile(const std::string& file);
// fnSaveTemplateFile with the Template Control section (as
// WriteTplTemplateControl writes it) first, in the same single write: Save As
// of a standard template, which then never leaves a file that only looks like one.
void saveStandardTemplate(const std::string& file);
// fnSaveTemplateFile with the current template path.
void SaveCurrentTemplate();
// Writes the SystemComm section alone, all its keys or none. Returns whether it
// was written (callers that only refresh the link settings may ignore it;
// nothing is shown).
bool WriteTplSystemComm(const std::string& file);
// Writes the Template Control section of gTemplateFile ("Yes" and the
// description for a built-in template, else "No" alone), both keys or none.
// Nothing is shown.
void WriteTplTemplateControl();

// ---- Busy guard ----------------------------------------------------------

// True while a load or save runs. Commands that would start another load, a
// save, an option toggle or an editor test it and refuse while it is true
// (waits inside a load keep windows responsive, so such clicks can arrive).
bool templateBusy();
// templateBusy(), with a beep when it is true: the refusal a command gives.
bool refuseWhileTemplateBusy();
