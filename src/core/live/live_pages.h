#pragma once
// The pages of the live view: fixed tables of rows (label, units, shown or not,
// last value read), the builders that decide from the model and the setup which
// rows a page shows, the readers that fetch the values from the instrument, and
// the line texts the View page lists. The status-word texts serve the self-check.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One row of a page.
struct ViewEntry {
    std::string Label;   // fixed width, blank-padded
    std::string Units;
    int16_t Enabled = 0; // -1: the row is shown and read
    std::string Value;   // the display value
};

// The page tables. Values survive from one run to the next; the builders reset
// the labels, units and shown rows at every establishment of a run.
extern std::array<ViewEntry, 28>& gViewProcess;
extern std::array<ViewEntry, 8>& gViewTotals;
extern std::array<ViewEntry, 7>& gViewInputs;
extern std::array<ViewEntry, 2>& gViewAnalogOut;
extern std::array<ViewEntry, 8>& gViewVersion;

// Status-word texts by bit, filled by FillStatusTexts.
extern std::array<std::string, 7>& gSystemErrorTexts;
extern std::array<std::string, 23>& gProcessAlarmTexts;
extern std::array<std::string, 14>& gIoErrorTexts;
extern std::array<std::string, 6>& gMalfunctionTexts;

// The View page's two lists: otlValuesList (values and status lines) and
// lstErrorLog (decoded errors). The main window puts its list boxes behind
// this; without a window the lines are kept in memory.
class ViewLists {
public:
    virtual ~ViewLists() = default;
    virtual void clearValues() = 0;
    virtual void addValue(const std::string& line) = 0;
    // Replaces the text of the line at index (from 0); an index past the end is ignored.
    virtual void setValue(int index, const std::string& line) = 0;
    virtual void clearErrors() = 0;
    // Adds a line to the error list and makes it the selected line.
    virtual void addError(const std::string& line) = 0;
};

// The lines in memory (the stand-in when no window is installed; tests read it).
class MemoryViewLists : public ViewLists {
public:
    void clearValues() override { values.clear(); }
    void addValue(const std::string& line) override { values.push_back(line); }
    void setValue(int index, const std::string& line) override {
        if (index >= 0 && index < static_cast<int>(values.size())) values[index] = line;
    }
    void clearErrors() override {
        errors.clear();
        selectedError = -1;
    }
    void addError(const std::string& line) override {
        errors.push_back(line);
        selectedError = static_cast<int>(errors.size()) - 1;
    }
    std::vector<std::string> values;
    std::vector<std::string> errors;
    int selectedError = -1;
};

ViewLists& viewLists();
// Installs the lists to write to (nullptr: the in-memory ones). Not owned.
void setViewLists(ViewLists* lists);

// ---------------------------------------------------------------------------
// Table builders, run at each establishment of a live-view run (BuildViewTables
// runs them all in their order).
void EnableProcessRowsZR1();
void EnableTotalRowsZR1();
void EnableProcessRows();
void EnableTotalRows();
void SetProcessLabels();
void SetProcessUnits();
void SetTotalLabels();
void SetTotalUnits();
void SetAnalogOutputRows();
void SetAnalogOutputUnits();
void SetVersionLabels();
void FillStatusTexts();
void SetInputLabels();
void ClearInputUnits();
void EnableInputRows();
void BuildViewTables();

// ---------------------------------------------------------------------------
// Page readers. Each stops as soon as gCommAbort is set.
void ReadProcessValues(const std::string& deviceId);
void ReadTotals(const std::string& deviceId);
void ReadSignalInputs(const std::string& deviceId);
void ReadAnalogOutputs(const std::string& deviceId);
void ReadVersionAudit(const std::string& deviceId);
// Reads the error-log word "v20,06" and lists its decoded texts in the error list.
void ReadErrorLog(const std::string& deviceId);
// Reads one item into a row: the trimmed reply, or "Error" when the read
// failed; the row is left as it was when the read was aborted.
void ReadViewItem(const std::string& deviceId, const std::string& item, ViewEntry& row);
// Reads the four status words and lists the texts of their set bits in the error list.
void ReadStatusWords(const std::string& deviceId);

// ---------------------------------------------------------------------------
// Value and line formats.

// A numeric reply as the page shows it: its leading number in the shortest
// general form ("0012.50" gives "12.5", "" gives "0").
std::string viewNumber(const std::string& reply);
// "hhmmss" as "hh:mm:ss"; "ddmmyyyy" (any eight characters) as "dd/mm/yyyy".
std::string viewTime(const std::string& reply);
std::string viewDate(const std::string& reply);

// The texts of the set bits of a status word, in rising bit order (bits past the table are not listed).
std::vector<std::string> statusWordTexts(const std::string& reply, const std::string* texts, int count);

// The six pages in the order the live view reads and lists them.
enum ViewPage : int {
    kPageProcess = 0,
    kPageTotalizers,
    kPageInputs,
    kPageAnalogOut,
    kPageVersion,
    kPageErrorLog,
    kPageCount
};
// The caption of a page's selector ("Process Parameters", ... "Error log").
const char* viewPageCaption(int page);
// Runs the page's reader.
void readViewPage(int page, const std::string& deviceId);
// The header line of a page ("TOTALIZERS ==="); the Error log page has none.
std::string viewPageHeader(int page);
// The lines of a page's shown rows: as first listed (first) or as rewritten by each cycle.
std::vector<std::string> viewPageLines(int page, bool first);
