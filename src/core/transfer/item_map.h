#pragma once
// The item map: for each group of setup fields, one table of rows saying which
// instrument item carries which field in which direction, under which
// condition, with which label and conversion. One interpreter walks a table
// for either direction: runRows(table, Dir::R) is the group's upload reader,
// runRows(table, Dir::W) its download writer, runRows(table, Dir::WD) the
// items the download driver writes before the group writers.
//
// Row format (build rows with the helpers below, one table per group, rows R
// first in reading order, then W and WD in writing order):
//   dir     R read into the field, W written by the group's writer, WD written
//           by the download driver itself.
//   item    the item code ("v03,02"); a code of 7 or more characters
//           ("v04,000") is a selector, written with an empty value. Or itemOf:
//           a function of the group index that builds the code.
//   field   the setup field: text(...) or whole(...) accessor of gSetup, with
//           the group index (channel, relay, fluid); none for selectors and
//           constants.
//   label   the log label, verbatim; or labelOf(index).
//   cond    tested when the row is reached (never planned ahead), so a row can
//           depend on a value read by an earlier row and on flags recomputed
//           between groups; null means always.
//   conv    read: turns the working text after a good read into the field's
//           new text, or rejects it (nullopt: the field stays, and
//           "Error reading " & label joins the upload's errors).
//           write: turns the field's text into the value sent.
//   startEmpty  read: the working text starts empty instead of as the field.
//   count       read: how many times the item is asked (2 unless the row says once).
//   constant    write: the value sent instead of a field.
//   valueOf     write: the value sent, built from the group index (a channel number).
// Two more kinds of row hold what is not a plain item: call(fn) runs an
// irregular piece as code at its place in the table, and endIf(cond) ends the
// table there when cond holds.
//
// Read rows: the working text starts as the field (as decimal text for a whole
// field) and is read with ReadItemWithProgress (count 2); gReadResult takes the
// result. A failed read leaves the field alone; a good read, with a value or
// empty (an inactive item), goes through conv and the result is stored: a
// whole field takes the saturated whole number of the text.
// Write rows: the value is the constant, or the field's text through conv, and
// goes out with WriteItemWithProgress.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "setup/setup_record.h"

namespace xfer {

enum class Dir : uint8_t { R, W, WD };

struct Field {
    Text& (*text)(SetupRecord&, int index) = nullptr;
    int16_t& (*whole)(SetupRecord&, int index) = nullptr;
    bool empty() const { return !text && !whole; }
};

using ReadConv = std::optional<std::string> (*)(const std::string& work);
using WriteConv = std::string (*)(const std::string& fieldText);
using Cond = bool (*)();

struct Row {
    enum class Kind : uint8_t { Item, Call, End } kind = Kind::Item;
    Dir dir = Dir::R;
    const char* item = nullptr;
    std::string (*itemOf)(int index) = nullptr;
    Field field;
    const char* label = "";
    std::string (*labelOf)(int index) = nullptr;
    Cond cond = nullptr;
    ReadConv readConv = nullptr;
    WriteConv writeConv = nullptr;
    bool startEmpty = false;
    uint8_t count = 2;  // read: how many times the item is asked (answers must agree)
    const char* constant = nullptr;
    std::string (*valueOf)(int index) = nullptr;  // write: the value from the group index
    void (*call)() = nullptr;
};

// Runs the rows of one direction in table order; index is handed to the
// accessors (channel, relay or fluid number; 0 when the group has none).
void runRows(const std::vector<Row>& rows, Dir dir, int index = 0);
// The direction of the table now running (conditions that test the family use it).
Dir runningDir();
// The group index of the table now running (conditions, conversions and calls
// of a per-channel group use it: relay, output or fluid number).
int runningIndex();
// Whether the last item row the running table sent failed (a read that failed
// or was stopped, a write the instrument did not take). A table ends itself
// after a channel selector that failed, so that no value lands in another
// channel: endIf(dir, cond) with cond = the selector's condition && lastItemFailed().
bool lastItemFailed();

// ---- Row builders ------------------------------------------------------------
Row rd(const char* item, Field field, const char* label, Cond cond = nullptr, ReadConv conv = nullptr);
Row wr(const char* item, Field field, const char* label, Cond cond = nullptr, WriteConv conv = nullptr);
Row wd(const char* item, Field field, const char* label, Cond cond = nullptr, WriteConv conv = nullptr);
// A selector read (no field) or a written constant.
Row rdSelect(const char* item, const char* label, Cond cond = nullptr);
// A read row that asks its item once.
Row once(Row r);
Row wrConst(Dir dir, const char* item, const char* value, const char* label, Cond cond = nullptr);
Row call(Dir dir, void (*fn)(), Cond cond = nullptr);
Row endIf(Dir dir, Cond cond);

// Field accessors: TEXT_FIELD(gTagNumber), WHOLE_FIELD(Indicators.gIndicatorTimebase),
// TEXT_AT(gFluidName) for an array indexed by the group index, and
// TEXT_ELEM(Indicators.gIndicatorDescriptor, 2) for one fixed element.
#define TEXT_FIELD(f) ::xfer::Field{[](SetupRecord& s, int) -> Text& { return s.f; }, nullptr}
#define WHOLE_FIELD(f) ::xfer::Field{nullptr, [](SetupRecord& s, int) -> int16_t& { return s.f; }}
#define TEXT_AT(f) ::xfer::Field{[](SetupRecord& s, int i) -> Text& { return s.f[i]; }, nullptr}
#define TEXT_ELEM(f, n) ::xfer::Field{[](SetupRecord& s, int) -> Text& { return s.f[n]; }, nullptr}
#define WHOLE_ELEM(f, n) ::xfer::Field{nullptr, [](SetupRecord& s, int) -> int16_t& { return s.f[n]; }}

// ---- Conditions and conversions many groups share ---------------------------

// The family copy of the running direction (gUploadFamilyZR1 / gDownloadFamilyZR1).
bool family1();
bool notFamily1();
// gModelNumber is 1 or 5.
bool model15();
bool notModel15();
// gProtocolVariant as transfers take it: 0 outside models 2 and 4, where it
// may be left over from another instrument.
int16_t protocolVariant();

// Whole number of a text, saturated into 16 bits (an instrument number never overflows a field).
int16_t saturatedWhole(const std::string& text);
// The shortest decimal text of the text's leading number ("12.5", "0").
std::string numberText(const std::string& text);
// The same for the absolute value.
std::string absNumberText(const std::string& text);
// A whole number read as an index 0..4 (time base, temperature unit); other values are refused.
std::optional<std::string> indexZeroToFour(const std::string& work);
// Text left-aligned in ten characters, padded with blanks (a longer text is sent whole).
std::string padTen(const std::string& text);

} // namespace xfer
