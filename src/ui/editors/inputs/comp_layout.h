#pragma once
// The rules of the compensation input editor, apart from its window: which
// value rows it shows for the model, template variant and input, where they
// sit, which signals the pick list offers, and what a picked signal does to
// the rows (enabled, unit caption, number format).
//
// The rules work on a CompLayout, the state of the eleven value rows and of
// the list's rows; the dialog copies it onto its controls. They read the
// program state as the dialog sees it: gModelNumber, gTemplateLH4092, the
// feature flags (the layout routines run right after UpdateCompFlags has set
// the input's flags for the row) and the indicator unit labels.
#include <array>
#include <string>
#include <vector>

// The value rows in their design order from the top (a row's design slot is
// its number).
enum CompRow : int {
    kRowBarometric,
    kRowSTPRef,
    kRowLowScale,
    kRowFullScale,
    kRowDefault,
    kRowCalibration,
    kRowLowAlarm,
    kRowHighAlarm,
    kRowOffset,
    kRowLowTempTotal,
    kRowHighTempTotal,
    kCompRowCount
};

// The signal codes the rules name.
constexpr int kSignalNotAssigned = 0;
constexpr int kSignalRtd = 1;
constexpr int kSignalManualTemp = 4;
constexpr int kSignalThermistor = 30;
constexpr int kComp1ListRows = 31;       // family ZR1: codes 0..30
constexpr int kComp1ShortListRows = 5;   // models 2 and 4: codes 0..4
constexpr int kComp2ListRows = 30;       // codes 0..29

struct CompRowState {
    bool shown = false;
    bool enabled = true;
    int slot = 0;          // position from the top (twips: 240 + 360 * slot)
    std::string unit;      // the unit label's caption
    std::string tag;       // the value field's format tag
};

struct CompLayout {
    std::array<CompRowState, kCompRowCount> rows{};
    // Row i of the signal list is offered (the list has as many rows).
    std::vector<bool> listShown;

    CompRowState& operator[](CompRow r) { return rows[r]; }
    const CompRowState& operator[](CompRow r) const { return rows[r]; }
    // The rows shown, ordered by slot.
    std::vector<CompRow> shownRows() const;
    // The list rows offered.
    std::vector<int> offeredSignals() const;
};

// The rows as the window is designed: captions, units, format tags, slots,
// and which rows start shown.
CompLayout designCompLayout();

// Rows close up for family ZR1 (LH4092 Comp 1 with its temperature-total-limit
// rows in the alarm rows' places); other families show the STP row.
void ArrangeRows(CompLayout& layout, int channel);
// Alarm or temperature-total-limit rows by family, the calibration row on the
// other families, the offset row on model 3 only.
void ShowRowsByFamily(CompLayout& layout, int channel);

// Comp 1's list for the model (fill and hide, before the stored row is picked).
void FillComp1Rows(CompLayout& layout);
// Comp 2's rows and list (fill, rows 1..5 hidden, then HideComp2SignalRows).
void FillComp2Rows(CompLayout& layout);
// List rows 21..23 (rows the list does not have are passed over).
void HideVoltageTempRows(CompLayout& layout);
// Comp 2's list trimmed by the flow equation.
void HideComp2SignalRows(CompLayout& layout);
// What Comp 1's Load does after the stored row is applied.
void FinishComp1Load(CompLayout& layout);

// The unit text of each input for the current flags.
std::string compUnitU1();
std::string compUnitU2();
std::string compTagT2();

// The row layouts for a picked signal row.
void LayoutComp1BySignal(CompLayout& layout, int row);
void LayoutComp2BySignal(CompLayout& layout, int row);

// Design texts and names of a row's controls.
struct CompRowNames {
    const char* label;
    const char* caption;
    const char* field;
    const char* unit;
    const char* designUnit;
    const char* designTag;
    const char* help;
};
const CompRowNames& compRowNames(CompRow row);
