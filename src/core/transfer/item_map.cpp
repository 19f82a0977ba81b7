// The one interpreter of the item-map tables, and what many groups share.
#include "transfer/item_map.h"

#include <cmath>

#include "link/link.h"
#include "platform/text.h"
#include "setup/state.h"
#include "transfer/transfer_engine.h"

namespace xfer {
namespace {

// The direction, index and failure of the runRows call in progress; runRows saves and restores
// them, so a nested run leaves the outer run's values as they were.
Dir gRunning = Dir::R;
int gRunningIndex = 0;
bool gLastFailed = false;

// A text accessor wins over a whole-number accessor; a field with neither reads as "".
std::string fieldText(const Field& f, int index) {
    if (f.text) return f.text(gSetup, index);
    if (f.whole) return fnStr(f.whole(gSetup, index));
    return "";
}

// Whole-number fields store the text clamped to 16 bits, so "40000" stores 32767.
void storeField(const Field& f, int index, const std::string& text) {
    if (f.text)
        f.text(gSetup, index) = text;
    else if (f.whole)
        f.whole(gSetup, index) = saturatedWhole(text);
}

// itemOf overrides the fixed item name; a row with neither gives "".
std::string rowItem(const Row& r, int index) { return r.itemOf ? r.itemOf(index) : std::string(r.item ? r.item : ""); }
std::string rowLabel(const Row& r, int index) { return r.labelOf ? r.labelOf(index) : std::string(r.label); }

void readRow(const Row& r, int index) {
    const std::string label = rowLabel(r, index);
    // The work text starts from the field's current text unless the row asks to start empty;
    // readItem may replace it.
    std::string work = r.startEmpty ? std::string() : fieldText(r.field, index);
    const ReadOutcome out = readItem(work, rowItem(r, index), label, r.count, &gReadResult);
    // Any outcome other than Value or Empty counts as failed and leaves the field untouched.
    gLastFailed = out != ReadOutcome::Value && out != ReadOutcome::Empty;
    if (gLastFailed) return;
    // A row without a field (rdSelect) reads the item but stores nothing.
    if (r.field.empty()) return;
    if (r.readConv) {
        const std::optional<std::string> v = r.readConv(work);
        if (!v) {
            // An inactive item brought nothing odd: the field simply stays.
            if (out == ReadOutcome::Value) uploadError("Error reading " + label);
            return;
        }
        work = *v;
    }
    storeField(r.field, index, work);
}

void writeRow(const Row& r, int index) {
    std::string value;
    // Value source in precedence: the constant, then valueOf, then the field passed through
    // writeConv; a row with none writes "".
    if (r.constant) {
        value = r.constant;
    } else if (r.valueOf) {
        value = r.valueOf(index);
    } else if (!r.field.empty()) {
        value = fieldText(r.field, index);
        if (r.writeConv) value = r.writeConv(value);
    }
    gLastFailed = !writeItem(rowItem(r, index), value, rowLabel(r, index));
}

} // namespace

Dir runningDir() { return gRunning; }
int runningIndex() { return gRunningIndex; }
bool lastItemFailed() { return gLastFailed; }

void runRows(const std::vector<Row>& rows, Dir dir, int index) {
    const Dir previous = gRunning;
    const int previousIndex = gRunningIndex;
    const bool previousFailed = gLastFailed;
    gRunning = dir;
    gRunningIndex = index;
    gLastFailed = false;
    for (const Row& r : rows) {
        if (r.dir != dir) continue;
        if (r.cond && !r.cond()) continue;
        // Conditions are tested first, so an End row stops the table only when its condition
        // holds; endIf(Dir::R, notFamily1) ends reading for every model outside family 1.
        if (r.kind == Row::Kind::End) break;
        if (r.kind == Row::Kind::Call) {
            if (r.call) r.call();
            continue;
        }
        if (dir == Dir::R)
            readRow(r, index);
        else
            writeRow(r, index);
    }
    gRunning = previous;
    gRunningIndex = previousIndex;
    gLastFailed = previousFailed;
}

Row rd(const char* item, Field field, const char* label, Cond cond, ReadConv conv) {
    Row r;
    r.dir = Dir::R;
    r.item = item;
    r.field = field;
    r.label = label;
    r.cond = cond;
    r.readConv = conv;
    return r;
}

Row wr(const char* item, Field field, const char* label, Cond cond, WriteConv conv) {
    Row r;
    r.dir = Dir::W;
    r.item = item;
    r.field = field;
    r.label = label;
    r.cond = cond;
    r.writeConv = conv;
    return r;
}

Row wd(const char* item, Field field, const char* label, Cond cond, WriteConv conv) {
    Row r = wr(item, field, label, cond, conv);
    // A WD row runs only when runRows is called with Dir::WD, never in a plain W run.
    r.dir = Dir::WD;
    return r;
}

Row rdSelect(const char* item, const char* label, Cond cond) { return rd(item, Field{}, label, cond); }

Row once(Row r) {
    // The count is passed to readItem as the number of times to read the item.
    r.count = 1;
    return r;
}

Row wrConst(Dir dir, const char* item, const char* value, const char* label, Cond cond) {
    Row r = wr(item, Field{}, label, cond);
    r.dir = dir;
    r.constant = value;
    return r;
}

Row call(Dir dir, void (*fn)(), Cond cond) {
    Row r;
    r.kind = Row::Kind::Call;
    r.dir = dir;
    r.call = fn;
    r.cond = cond;
    return r;
}

Row endIf(Dir dir, Cond cond) {
    Row r;
    r.kind = Row::Kind::End;
    r.dir = dir;
    r.cond = cond;
    return r;
}

// The family matches the direction of the run in progress; outside any run gRunning is R, so the
// upload family is used.
bool family1() { return (gRunning == Dir::R ? gUploadFamilyZR1 : gDownloadFamilyZR1) != 0; }
bool notFamily1() { return !family1(); }
bool model15() { return gModelNumber == 1 || gModelNumber == 5; }
bool notModel15() { return !model15(); }

// Only models 2 and 4 report a protocol variant; any other model gives 0.
int16_t protocolVariant() { return (gModelNumber == 2 || gModelNumber == 4) ? gProtocolVariant : 0; }

// NaN gives 0 and values outside 16 bits clamp, so "1e6" gives 32767 and "-40000" gives -32768;
// values in range go through fnCInt.
int16_t saturatedWhole(const std::string& text) {
    const double v = fnVal(text);
    if (std::isnan(v)) return 0;
    if (v >= 32767) return 32767;
    if (v <= -32768) return -32768;
    return fnCInt(v);
}

std::string numberText(const std::string& text) { return fnFormat(fnVal(text), ""); }

std::string absNumberText(const std::string& text) { return fnFormat(std::fabs(fnVal(text)), ""); }

std::optional<std::string> indexZeroToFour(const std::string& work) {
    const double v = fnVal(work);
    // Written with ! so a NaN, which fails both comparisons, is rejected too.
    if (!(v >= -0.5 && v <= 4.5)) return std::nullopt;
    const int16_t n = saturatedWhole(work);
    if (n < 0 || n > 4) return std::nullopt;
    // The accepted text is returned unchanged, not as the whole number it was checked as.
    return work;
}

// Pads on the right to ten characters; a longer text is not cut.
std::string padTen(const std::string& text) { return text.size() >= 10 ? text : text + std::string(10 - text.size(), ' '); }

} // namespace xfer
