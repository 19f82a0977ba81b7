#pragma once
// The changed flag and the template identity around the setup, the routines
// built on them (main window caption, the save question, the device id check),
// and small classifiers and text builders the editors and reports share.
// Window-level helpers (centring, modal show, enabled-visible, bounds) are in
// kit/window_utils.h.
#include <array>
#include <cstdint>
#include <string>

// --- changed flag and identity -------------------------------------------

void ClearSetupChanged();
void SetSetupChanged();
bool fnSetupChanged();

// Sets the main window caption (templateService().mainCaptionChanged): the
// application title, then the built-in template's description or the file's
// path.
void UpdateMainCaption();
// The caption UpdateMainCaption would set now.
std::string mainCaptionText();

// Asks whether to save unsaved changes. True: go on (nothing unsaved, No, or
// Yes and the save happened: templateService().pressSaveAs()). False: the
// user cancelled, or the save did not happen.
bool fnAskSaveChanges();

// Every "<<ModelName>>" replaced by gModelName.
std::string fnSubstModelName(const std::string& text);

// --- messages --------------------------------------------------------------

// Exclamation box: the text, a blank line, then why it failed (may be empty).
void ShowErrorMessage(const std::string& text, const std::string& why = "");
// "Error saving template section " & section: a plain box when no reason is
// known, else through ShowErrorMessage with the reason.
void ReportTemplateSaveError(const std::string& section, const std::string& why = "");
// "Please enter a value between " & min & ", " & max (exclamation).
void fnRangeMessage(const std::string& minValue, const std::string& maxValue);

// Checks the device id text of a transfer window: a whole number 0..99, else
// the range message and the text becomes "0". The number goes as two digits
// into gSetup.gCommDeviceID.
void fnCheckDeviceID(std::string& boxText);

// --- classifiers and text builders -------------------------------------------

// The compensation input assignments that carry Low Scale and Full Scale values.
bool CompInputHasScale(int code);
// The flowmeter types that have a linearization table.
bool FlowmeterUsesTable(int type);
// Relay function 20 reads "Pump" for relay 3 of a batcher, else "Not Assigned".
void SetPumpFunctionText(int relayIndex);

// Which table the linearization editor edits: 0 table A, 1 table B, 2 the
// self-diagnostic table. Set by the flow input editor's table buttons.
extern int16_t& gLinTableSel;
// True (-1) while the flow input editor shows the linearization editor: the
// flow input editor's own OK then runs the check, not the table editor's.
extern int16_t& gLinEditFromFlowInput;

// The current selection numbers of the flow input editor's SquareLawType and
// FlowmeterType lists (-1: nothing selected). The flow input editor answers
// templateService().flowInputListSel() while it is open.
struct FlowInputListSel {
    int16_t SquareLawType = -1;
    int16_t FlowmeterType = -1;
};

// Column headings of the linearization table editor: element 0 of each pair
// heads the X column, element 1 the Y column; the editor shows upper & lower.
using HeadingPair = std::array<std::string, 3>;
void BuildLinearizationHeadings(HeadingPair& upper, HeadingPair& lower);
