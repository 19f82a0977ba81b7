// The system groups of the item map. Plain rows are tables; the display list
// masks, the language map, date and time, the admin padding and early end and
// the descriptor items are the small functions beside them.
#include "transfer/map_system.h"

#include <climits>
#include <cmath>
#include <optional>

#include "link/link.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "transfer/map_helpers.h"
#include "transfer/transfer_engine.h"

namespace xfer {
namespace {

// The only mutable state of this file. The reset registered near the end assigns a
// value-initialised copy, so setDate and setTime return to false and every date and time string
// becomes empty.
struct MapSystemState {  // the system map's globals, at their start values
    DownloadClockFields downloadClockFields;
};
// One instance at namespace scope. downloadClockFields hands out a reference into it, so the
// window's edits and writeDate/writeTime work on the same object.
MapSystemState state;

// ---- conditions ----------------------------------------------------------------
bool variantNot1() { return protocolVariant() != 1; }
// variant1 and variantNot1 are exact complements, and each call reads protocolVariant() again, so
// a pair of rows guarded by them selects exactly one form for the variant in force at that moment.
bool variant1() { return protocolVariant() == 1; }
// rqvSet and rqvClear test the same flag with opposite results.
bool rqvSet() { return flagSet(FLAG_FAMILY_RQV); }
bool rqvClear() { return !flagSet(FLAG_FAMILY_RQV); }
// Any non-zero gTemplateV425 counts, negative values such as -1 included.
bool v425() { return gTemplateV425 != 0; }

// ---- conversions ---------------------------------------------------------------
std::string asWhole(const std::string& w) { return fnStr(saturatedWhole(w)); }
// The leading "0" gives an empty answer a digit to convert, and leaves a plain digit string such
// as "3" as "03".
std::optional<std::string> wholeOfZeroAnd(const std::string& w) { return asWhole("0" + w); }
std::optional<std::string> numberOfZeroAnd(const std::string& w) { return numberText("0" + w); }

// Access codes are kept as four digits when the instrument answers a shorter number.
std::optional<std::string> accessCode(const std::string& w) {
    // Empty answers and answers of four or more characters pass unchanged.
    if (w.empty() || w.size() >= 4) return w;
    // A shorter answer is padded only when every character is a digit: "42" becomes "0042" and "7"
    // becomes "0007", while "4a" is returned as it came.
    for (char c : w)
        if (c < '0' || c > '9') return w;
    return std::string(4 - w.size(), '0') + w;
}

// A default value keeps a "0" in front, except a negative one; an empty one is "0".
std::optional<std::string> defaultValue(const std::string& w) {
    // Trimming only decides the case. The value returned keeps w's own spacing, so "5" gives "05",
    // "-2" stays "-2", and a blank "  " gives "0".
    const std::string t = fnTrim(w);
    if (t.empty()) return std::string("0");
    if (t[0] == '-') return w;
    return "0" + w;
}

std::optional<std::string> presUnits(const std::string& w) {
    // Only 0 and 1 survive. Any other whole number, negative or 2 and up, is sent on as "0"; for
    // example "3" gives "0".
    const int16_t n = saturatedWhole(w);
    return fnStr(n < 0 || n > 1 ? 0 : n);
}

std::optional<std::string> presLabel(const std::string& w) {
    // Case and surrounding spaces are ignored for the test, so " PSIA " and "psig" both become
    // "psi". Any other label is returned untrimmed.
    const std::string t = fnLCase(fnTrim(w));
    if (t == "psia" || t == "psig") return std::string("psi");
    return w;
}

std::optional<std::string> newErrorsOnly(const std::string& w) {
    // Only 1 changes: it becomes -1. Zero and every other value keep their number.
    const int16_t n = saturatedWhole(w);
    return fnStr(n == 1 ? -1 : n);
}

std::optional<std::string> languageIn(const std::string& w) {
    // On OEM model 4 the answer is kept as it came. Otherwise only 7 maps to "1", and anything
    // else, blank included, maps to "0".
    if (gOemModel == 4) return w;
    return std::string(fnVal(w) == 7 ? "1" : "0");
}

std::string languageOut(const std::string& f) {
    // This is the inverse of languageIn for the other models: "1" goes out as "7", and any other
    // value goes out as "0". So an instrument answer of "7" returns to the instrument as "7".
    if (gOemModel == 4) return f;
    return fnVal(f) == 1 ? "7" : "0";
}

std::string wholeText(const std::string& f) { return fnStr(saturatedWhole(f)); }

// ---- descriptor items ----------------------------------------------------------
std::string totalValueItem() {
    // Mass takes precedence over corrected volume. With neither flag the volume total item
    // "v01,06" is used.
    if (flagSet(FLAG_MASS)) return "v01,02";
    if (flagSet(FLAG_CORR_VOLUME)) return "v01,04";
    return "v01,06";
}
// The int argument is ignored. With FLAG_MASS set the item is descriptorItem("v01,02"), which is
// "h01,02".
std::string totalDescriptor(int) { return descriptorItem(totalValueItem()); }
std::string cRateDescriptor(int) { return descriptorItem(flagSet(FLAG_MASS) ? "v00,01" : "v00,02"); }
// Both descriptor rows for the cRate slot depend on this. It is false on model 15 and whenever
// neither the mass flag nor the corrected-volume flag is set.
bool hasCRate() { return notModel15() && (flagSet(FLAG_MASS) || flagSet(FLAG_CORR_VOLUME)); }

// ---- date and time -------------------------------------------------------------
// An unticked box still moves the bar by one, without changing the running total.
void bumpDownloadBar() {
    TransferView& v = downloadView();
    // The bar is capped at 100, so a bar at 99.5 goes to 100, not 100.5.
    v.setBar(std::min(100.0, v.bar() + 1));
}

void writeDate() {
    DownloadClockFields& c = downloadClockFields();
    // With the box unticked, gInstrumentDate is left as it was and nothing is written.
    if (!c.setDate) {
        bumpDownloadBar();
        return;
    }
    // Month, day and the last two characters of the year are joined: "03", "15" and "2024" give
    // "031524". The result is kept in gSetup as well as sent.
    gSetup.gInstrumentDate = c.month + c.day + fnRight(c.year, 2);
    // The m form is used only by instruments outside family 1 on protocol variant 1. Family 1
    // always writes "v00,11".
    const bool mForm = !family1() && protocolVariant() == 1;
    WriteItemWithProgress(mForm ? "m00,11" : "v00,11", gSetup.gInstrumentDate, "SysParam: Date");
}

void writeTime() {
    DownloadClockFields& c = downloadClockFields();
    if (!c.setTime) {
        bumpDownloadBar();
        return;
    }
    // "09" and "30" give "0930". Family 1 receives "093000", while gInstrumentTime keeps the
    // four-character form.
    gSetup.gInstrumentTime = c.hour + c.minute;
    if (family1())
        WriteItemWithProgress("v00,12", gSetup.gInstrumentTime + "00", "SysParam: Time");
    else
        WriteItemWithProgress(protocolVariant() == 1 ? "m00,12" : "v00,12", gSetup.gInstrumentTime, "SysParam: Time");
}

void clearDateAndTime() {
    // writeDate and writeTime refill these strings only when their box is ticked, so after this
    // call an unticked box leaves them empty.
    gSetup.gInstrumentDate.clear();
    gSetup.gInstrumentTime.clear();
}

// ---- display list --------------------------------------------------------------
// The 32-bit number of "0" & the trimmed answer; nullopt when it is none.
std::optional<int32_t> maskOf(const std::string& work) {
    // The leading "0" turns a blank answer into 0, which clears every entry. At most one '.' is
    // accepted; a second point, a sign or any other character gives nullopt.
    const std::string t = "0" + fnTrim(work);
    bool point = false;
    for (char c : t) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
    }
    const double v = fnVal(t);
    // The negated comparison also rejects NaN. 2147483647 passes, and 2147483647.5 or more is
    // refused. Negative values cannot reach this point because '-' was already rejected.
    if (!(v < 2147483647.5)) return std::nullopt;
    bool overflow = false;
    // fnCLng's own overflow flag is a second guard on the conversion.
    const int32_t n = fnCLng(v, &overflow);
    if (overflow) return std::nullopt;
    return n;
}

// Both masks share this message, so it does not say which of the two reads was bad.
void displayListError() { ShowErrorMessage("Error loading display list."); }

void readDisplayList() {
    auto& s = gSetup;
    // The buffer starts as 28 "0" characters. If the read leaves it untouched, maskOf sees zeros
    // and every entry comes out "0".
    std::string work(28, '0');
    ReadOutcome out = readItem(work, "v07,02", "Display List", 2, &gReadResult);
    // Only a value or an empty answer is decoded. Any other outcome leaves gDisplayList as it was
    // and still goes on to the row positions.
    if (out == ReadOutcome::Value || out == ReadOutcome::Empty) {
        const std::optional<int32_t> mask = maskOf(work);
        // A bad mask also skips the row-position read.
        if (!mask) return displayListError();
        int32_t n = *mask;
        // Bit i of the mask sets entry i. Mask 5 (binary 101) turns entries 0 and 2 on and the
        // rest off. Bits from 28 upward are ignored.
        for (int i = 0; i < 28; ++i) {
            s.gDisplayList[i] = (n % 2) ? "1" : "0";
            n /= 2;
        }
    }
    // With FLAG_FAMILY_RQV set, gDisplayRow keeps its previous contents.
    if (rqvSet()) return;
    work.assign(28, '0');
    out = readItem(work, "v07,01", "Display Row Positions", 2, &gReadResult);
    if (out != ReadOutcome::Value && out != ReadOutcome::Empty) return;
    const std::optional<int32_t> rows = maskOf(work);
    if (!rows) return displayListError();
    int32_t n = *rows;
    for (int i = 0; i < 28; ++i) {
        // Only entries that are on the list get a row; entries off the list keep their old
        // gDisplayRow. The halving on the next line runs for every i, so bit i stays matched to
        // entry i. With rows mask 4 and entry 2 on, gDisplayRow[2] becomes "2nd".
        if (fnVal(s.gDisplayList[i]) != 0) s.gDisplayRow[i] = (n % 2) ? "2nd" : "1st";
        n /= 2;
    }
}

void writeDisplayList() {
    // This mirrors readDisplayList. bit runs from 1 up to 2^27, well inside int32_t.
    int32_t list = 0, second = 0, bit = 1;
    for (int i = 0; i < 28; ++i) {
        // An entry counts toward second only when it is on the list and its row value is 2. With
        // entries 0 and 2 on and entry 2 on row 2, list is 5 and second is 4.
        if (fnVal(gSetup.gDisplayList[i]) != 0) {
            list += bit;
            if (fnVal(gSetup.gDisplayRow[i]) == 2) second += bit;
        }
        bit *= 2;
    }
    WriteItemWithProgress("v07,02", fnStr(list), "Display List");
    // The list is always written, but the row numbers are written only when FLAG_FAMILY_ZR2 is
    // set.
    if (flagSet(FLAG_FAMILY_ZR2)) WriteItemWithProgress("v07,01", fnStr(second), "Display Row Numbers");
}

bool clockFamily() { return family1(); }
// The AM/PM read depends only on clockFamily, but its write also needs clock type 1.
bool twelveHour() { return family1() && fnVal(gSetup.gClockType) == 1; }

// True outside family 1, and also for any gAdminDownload other than exactly 1.
bool adminRefused() { return !family1() || gSetup.gAdminDownload != 1; }
bool vFormsNoSupervisor() { return variantNot1() && !gSupervisorMode; }
bool mFormsNoSupervisor() { return variant1() && !gSupervisorMode; }
bool variantNot1RqvClear() { return variantNot1() && !flagSet(FLAG_FAMILY_ZR1); }
bool variantNot1NotLE() { return variantNot1() && notLE(); }
bool variant1NotLE() { return variant1() && notLE(); }
bool variantNot1NotModel15() { return variantNot1() && notModel15(); }
// The supervisor password is read whenever the flag is clear, but it is written only in supervisor
// mode.
bool supervisorCode() { return rqvClear() && gSupervisorMode; }
bool fam1Model15() { return family1() && model15(); }
bool fam1NotModel15() { return family1() && notModel15(); }
bool fam1V425() { return family1() && v425(); }
bool fam1NotModel15LH() { return fam1NotModel15() && lh4092(); }
// The batcher conditions narrow family1 by FLAG_BATCHER. The system table reads the batch items
// under the family1 conditions and writes them under these narrower ones.
bool batcher() { return family1() && flagSet(FLAG_BATCHER); }
bool batcherV425() { return batcher() && v425(); }
bool batcherNotModel15() { return batcher() && notModel15(); }
bool batcherNotModel15LH() { return batcherNotModel15() && lh4092(); }
bool batcherModel15() { return batcher() && model15(); }
bool notModel15LH() { return notModel15() && lh4092(); }

std::string padField(const std::string& f) { return padTen(f); }
// Unlike padField, the value is first passed through saturatedWhole before padTen.
std::string padNumber(const std::string& f) { return padTen(wholeText(f)); }

} // namespace

// "v00,03" becomes "h00,03" and "m19,00" becomes "h19,00". valueItem needs at least one character,
// because substr(1) on an empty string throws std::out_of_range.
std::string descriptorItem(const std::string& valueItem) { return "h" + valueItem.substr(1); }

DownloadClockFields& downloadClockFields() {
    // The reset assigns into the existing object rather than replacing it, so references handed
    // out here stay valid for the whole run.
    return state.downloadClockFields;
}

const std::vector<Row>& timeClockRows() {
    // Like each table here, this is a function-local static, built once on the first call and
    // shared by both directions after that.
    static const std::vector<Row> rows = {
        rd("v00,22", TEXT_FIELD(gClockType), "Time Clock: Clock Type", clockFamily),
        rd("v00,23", TEXT_FIELD(gAMPM), "Time Clock: AM/PM", clockFamily),
        wr("v00,22", TEXT_FIELD(gClockType), "Time Clock: Clock Type", clockFamily),
        wr("v00,23", TEXT_FIELD(gAMPM), "Time Clock: AM/PM", twelveHour),
    };
    return rows;
}

const std::vector<Row>& adminRows() {
    // The reads come first, the v forms under variantNot1 conditions and then the m forms under
    // variant1 conditions. The three endIf rows then separate the writes into the groups that
    // follow adminRefused, vFormsNoSupervisor and mFormsNoSupervisor, in that order.
    static const std::vector<Row> rows = {
        rd("v19,02", TEXT_FIELD(gAdminHardwareVersion), "Hardware Version", variantNot1RqvClear),
        rd("v19,00", TEXT_FIELD(gTagNumber), "Tag Number", variantNot1NotLE),
        rd("v19,03", TEXT_FIELD(gOrderCode), "Order Code", variantNot1),
        rd("v19,04", TEXT_FIELD(gSerialNumber), "Serial Number", variantNot1),
        rd("v19,05", TEXT_FIELD(gSerialNumberSensor), "Serial Number Sensor", variantNot1),
        rd("v19,01", TEXT_FIELD(gAdminSoftwareVersion), "Software Version", variantNot1),
        rd("v20,13", WHOLE_FIELD(gNewErrorsOnly), "Display New Errors Only", variantNot1NotModel15, newErrorsOnly),
        rd("m19,00", TEXT_FIELD(gTagNumber), "Tag Number", variant1NotLE),
        rd("m19,03", TEXT_FIELD(gOrderCode), "Order Code", variant1),
        rd("m19,04", TEXT_FIELD(gSerialNumber), "Serial Number", variant1),
        rd("m19,05", TEXT_FIELD(gSerialNumberSensor), "Serial Number Sensor", variant1),
        rd("m19,02", TEXT_FIELD(gAdminHardwareVersion), "Hardware Version", variant1),
        endIf(W, adminRefused),
        wr("v19,00", TEXT_FIELD(gTagNumber), "Admin: Tag", variantNot1NotLE, padField),
        wr("v19,05", TEXT_FIELD(gSerialNumberSensor), "Admin: Serial number sensor", variantNot1, padField),
        endIf(W, vFormsNoSupervisor),
        wr("v19,03", TEXT_FIELD(gOrderCode), "Admin: Order Code", variantNot1, padField),
        wr("v19,04", TEXT_FIELD(gSerialNumber), "Admin: Serial number", variantNot1, padField),
        wr("m19,00", TEXT_FIELD(gTagNumber), "Admin: Tag", variant1NotLE, padField),
        wr("m19,05", TEXT_FIELD(gSerialNumberSensor), "Admin: Serial number sensor", variant1, padField),
        wr("v20,13", WHOLE_FIELD(gNewErrorsOnly), "Admin: Display New Errors Only", variant1, padNumber),
        endIf(W, mFormsNoSupervisor),
        wr("m19,03", TEXT_FIELD(gOrderCode), "Admin: Order Code", variant1, padField),
        wr("m19,04", TEXT_FIELD(gSerialNumber), "Admin: Serial number", variant1, padField),
        wr("m19,02", TEXT_FIELD(gAdminHardwareVersion), "Admin: Hardware Version", variant1, padField),
    };
    return rows;
}

const std::vector<Row>& systemParamRows() {
    // downloadKeyItems runs this same table with Dir::WD. Item "v04,01" appears three times, each
    // right after a different constant "v04,00x" row, so each pair must stay together and in this
    // order.
    static const std::vector<Row> rows = {
        rd("v03,01", TEXT_FIELD(gFlowEquation), "SysParam: Flow Eqn."),
        call(R, clearDateAndTime),
        rd("v03,02", TEXT_FIELD(gPrivateCode), "SysParam: Operator Password", nullptr, accessCode),
        rd("v03,03", TEXT_FIELD(gServiceCode), "SysParam: Supervisor Password", rqvClear, accessCode),
        rd("v03,00", TEXT_FIELD(gInstrument), "Instrument", family1),
        rd("v03,04", TEXT_FIELD(gBatchCountMode), "SysParam: Batch Count Mode", family1),
        rd("v03,07", TEXT_FIELD(gBatchOverrun), "SysParam: Batch overrun compensation", family1),
        rd("v03,16", TEXT_FIELD(gMaxBatchPreset), "SysParam: Max. Batch Preset", family1),
        rd("v03,32", TEXT_FIELD(gSlowFillRate), "SysParam: Slow Fill Rate", fam1V425),
        rd("v03,33", TEXT_FIELD(gFullFillRate), "SysParam: Full Fill Rate", fam1V425),
        rd("v03,34", TEXT_FIELD(gAverageOverrunValue), "SysParam: Average Overrun Value", fam1V425),
        rd("v03,35", TEXT_FIELD(gValveTypeSelection), "SysParam: Valve Type Selection", fam1V425),
        rd("v03,17", TEXT_FIELD(gTimeOut), "SysParam: Flow Signal Timeout", family1),
        rd("v03,18", TEXT_FIELD(gMaxDrainTime), "SysParam: Max. Drain Time", family1),
        rd("v03,19", TEXT_FIELD(gSlowStart), "SysParam: Slow Start Qty", family1),
        rd("v03,23", TEXT_FIELD(gPresetType), "SysParam: Preset Type", fam1Model15),
        rd("v03,14", TEXT_FIELD(gAutoBatchRestart), "SysParam: Auto Batch Restart", fam1NotModel15),
        rd("v03,15", TEXT_FIELD(gTimeDelay), "SysParam: Time Delay", fam1NotModel15),
        rd("v03,21", TEXT_FIELD(gNoTotalForBatchDelay), "SysPArm: No Total For Batch Delay", fam1NotModel15),
        rd("v03,29", TEXT_FIELD(gInhibitStartStopKey), "SysPArm: Inhibit Start/Stop key", fam1NotModel15LH),
        wd("v03,00", TEXT_FIELD(gInstrument), "Instrument", family1),
        wd("v03,01", TEXT_FIELD(gFlowEquation), "Flow Eqn"),
        wr("v03,02", TEXT_FIELD(gPrivateCode), "SysParam: Operator Password"),
        wrConst(W, "v04,000", "", "SysParam: F1 select", rqvSet),
        wr("v04,01", TEXT_FIELD(gF1Key), "SysParam: F1 assgn", rqvSet),
        wrConst(W, "v04,001", "", "SysParam: F2 select", rqvSet),
        wr("v04,01", TEXT_FIELD(gF2Key), "SysParam: F2 assgn", rqvSet),
        wrConst(W, "v04,002", "", "SysParam: F3 select", rqvSet),
        wr("v04,01", TEXT_FIELD(gF3Key), "SysParam: F3 assgn", rqvSet),
        wr("v03,03", TEXT_FIELD(gServiceCode), "SysParam: Supervisor Password", supervisorCode),
        call(W, writeDate),
        call(W, writeTime),
        wr("v03,04", TEXT_FIELD(gBatchCountMode), "SysParam: Batch Count Mode", batcher),
        wr("v03,07", TEXT_FIELD(gBatchOverrun), "SysParam: Batch overrun compensation", batcher, absNumberText),
        wr("v03,16", TEXT_FIELD(gMaxBatchPreset), "SysParam: Max. Batch Preset", batcher, numberText),
        wr("v03,32", TEXT_FIELD(gSlowFillRate), "SysParam: Slow Fill Rate", batcherV425, numberText),
        wr("v03,33", TEXT_FIELD(gFullFillRate), "SysParam: Full Fill Rate", batcherV425, numberText),
        wr("v03,34", TEXT_FIELD(gAverageOverrunValue), "SysParam: Average Overrun Value", batcherV425, numberText),
        wr("v03,35", TEXT_FIELD(gValveTypeSelection), "SysParam: Valve Type Selection", batcherV425, numberText),
        wr("v03,17", TEXT_FIELD(gTimeOut), "SysParam: Time Out", batcher, absNumberText),
        wr("v03,18", TEXT_FIELD(gMaxDrainTime), "SysParam: Max. Drain Time", batcher, numberText),
        wr("v03,19", TEXT_FIELD(gSlowStart), "SysParam: Slow Start Quantity", batcher, numberText),
        wr("v03,14", TEXT_FIELD(gAutoBatchRestart), "SysParam: Auto Batch Restart", batcherNotModel15, absNumberText),
        wr("v03,21", TEXT_FIELD(gNoTotalForBatchDelay), "SysParm: No Total For Batch Delay", batcherNotModel15,
           absNumberText),
        wr("v03,15", TEXT_FIELD(gTimeDelay), "SysParam: Time Delay", batcherNotModel15, numberText),
        wr("v03,21", TEXT_FIELD(gNoTotalForBatchDelay), "SysParm: No Total For Batch Delay", batcherNotModel15,
           absNumberText),
        wr("v03,29", TEXT_FIELD(gInhibitStartStopKey), "SysParm: Inhibit Start/Stop key", batcherNotModel15LH,
           absNumberText),
        wr("v03,23", TEXT_FIELD(gPresetType), "SysParam: Preset Type", batcherModel15, absNumberText),
    };
    return rows;
}

const std::vector<Row>& displayRows() {
    // The vector is built in a lambda so that one row can be adjusted before the static const
    // table is frozen.
    static const std::vector<Row> rows = [] {
        std::vector<Row> r = {
            rd("v07,03", TEXT_FIELD(gDisplayDamping), "Display damping"),
            rd("v07,05", TEXT_FIELD(gMaxDecPt), "Max decimal pt"),
            rd("v07,06", TEXT_FIELD(gLanguage), "Language", nullptr, languageIn),
            wr("v07,03", TEXT_FIELD(gDisplayDamping), "Display damping"),
            wr("v07,05", TEXT_FIELD(gMaxDecPt), "Max dec pt"),
            wr("v07,06", TEXT_FIELD(gLanguage), "Language", nullptr, languageOut),
        };
        // Index 2 is the Language read row. Inserting a row before it would move this setting onto
        // a different row.
        r[2].startEmpty = true;
        return r;
    }();
    return rows;
}

const std::vector<Row>& displayListRows() {
    // downloadClearDisplayList runs this table with Dir::WD. The constant "0" row is guarded by
    // notFamily1.
    static const std::vector<Row> rows = {
        call(R, readDisplayList),
        wrConst(WD, "v07,02", "0", "Display List", notFamily1),
        call(W, writeDisplayList),
    };
    return rows;
}

const std::vector<Row>& unitRows() {
    // Time base and temperature answers pass through indexZeroToFour on the way in, but their
    // writes send the stored text as it is. The write order also differs from the read order.
    static const std::vector<Row> rows = {
        rd("v02,00", TEXT_FIELD(gUnitsTimeBase), "Units: Time Base", nullptr, indexZeroToFour),
        rd("v02,05", TEXT_FIELD(gUnitsTemperature), "Units: Temperature", nullptr, indexZeroToFour),
        rd("v02,01", TEXT_FIELD(gUnitsHeatFlow), "Units: Heat Flow"),
        rd("v02,11", TEXT_FIELD(gUnitsHeatTotal), "Units: Heat Total"),
        rd("v02,02", TEXT_FIELD(gUnitsMassFlow), "Units: Mass Flow"),
        rd("v02,12", TEXT_FIELD(gUnitsMassTotal), "Units: Mass Total"),
        rd("v02,03", TEXT_FIELD(gUnitsStdVolFlow), "Units: Std Vol Flow"),
        rd("v02,13", TEXT_FIELD(gUnitsStdVolTotal), "Units: Std Vol Total"),
        rd("v02,04", TEXT_FIELD(gUnitsVolumeFlow), "Units: Vol Flow"),
        rd("v02,14", TEXT_FIELD(gUnitsVolTotal), "Units: Vol Total"),
        rd("v02,15", TEXT_FIELD(gUnitsBblDefinition), "Units: Bbl Defn"),
        rd("v02,06", TEXT_FIELD(gUnitsPressure), "Units: Pressure"),
        rd("v02,08", TEXT_FIELD(gUnitsDensity), "Units: Density"),
        rd("v02,09", TEXT_FIELD(gUnitsSpEnthalpy), "Units: Spec Enthalpy"),
        rd("v02,17", TEXT_FIELD(gUnitsLength), "Units: Length"),
        wr("v02,00", TEXT_FIELD(gUnitsTimeBase), "Units: Time Base"),
        wr("v02,01", TEXT_FIELD(gUnitsHeatFlow), "Units: Heat Flow"),
        wr("v02,11", TEXT_FIELD(gUnitsHeatTotal), "Units: Heat Total"),
        wr("v02,02", TEXT_FIELD(gUnitsMassFlow), "Units: Mass Flow"),
        wr("v02,12", TEXT_FIELD(gUnitsMassTotal), "Units: Mass Total"),
        wr("v02,03", TEXT_FIELD(gUnitsStdVolFlow), "Units: Std Vol Flow"),
        wr("v02,13", TEXT_FIELD(gUnitsStdVolTotal), "Units: Std Vol Total"),
        wr("v02,04", TEXT_FIELD(gUnitsVolumeFlow), "Units: Vol Flow"),
        wr("v02,14", TEXT_FIELD(gUnitsVolTotal), "Units: Vol Total"),
        wr("v02,15", TEXT_FIELD(gUnitsBblDefinition), "Units: Def Bbl"),
        wr("v02,05", TEXT_FIELD(gUnitsTemperature), "Units: Temperature"),
        wr("v02,06", TEXT_FIELD(gUnitsPressure), "Units: Pressure"),
        wr("v02,08", TEXT_FIELD(gUnitsDensity), "Units: Density"),
        wr("v02,09", TEXT_FIELD(gUnitsSpEnthalpy), "Units: Spec Enthalpy"),
        wr("v02,17", TEXT_FIELD(gUnitsLength), "Units: Length"),
    };
    return rows;
}

const std::vector<Row>& indicatorRows() {
    // The decimal slots are not in item order: 0 is total, 1 density, 2 cRate, 3 temperature and 4
    // pressure. The default slots are 0 density, 1 temperature and 2 pressure.
    static const std::vector<Row> rows = [] {
        // These four give fixed descriptors, "h00,03", "h00,09", "h00,04" and "h00,07", whatever
        // int they are passed.
        auto rate = [](int) { return descriptorItem("v00,03"); };
        auto density = [](int) { return descriptorItem("v00,09"); };
        auto temperature = [](int) { return descriptorItem("v00,04"); };
        auto pressure = [](int) { return descriptorItem("v00,07"); };
        // Descriptor rows name no item of their own; withItem supplies a function that yields it.
        // Descriptor slot 2 is targeted both by the Rate row under model15 and by the cRate row
        // under hasCRate, and hasCRate requires notModel15. The pressure label is read under
        // notModel15LH but written under lh4092.
        std::vector<Row> r = {
            rd("v02,00", WHOLE_FIELD(Indicators.gIndicatorTimebase), "Indicators: Time Base", nullptr, indexZeroToFour),
            rd("v02,05", WHOLE_FIELD(Indicators.gIndicatorTempUnits), "Indicators: Temperature unit", notLE,
               indexZeroToFour),
            rd("v02,14", TEXT_FIELD(Indicators.gUnitLabelVol), "Indicators: Vol Flow unit"),
            rd("v02,12", TEXT_FIELD(Indicators.gUnitLabelMass), "Indicators: Mass Flow unit", notLE),
            rd("v02,06", TEXT_FIELD(Indicators.gUnitLabelPres), "Indicators: Pressure Flow unit", notModel15LH,
               presLabel),
            rd("v02,18", WHOLE_FIELD(Indicators.gIndicatorPresUnits), "Indicators: Pressure Flow unit", notModel15,
               presUnits),
            rd("v07,00", TEXT_FIELD(Indicators.gRateAvg), "Indicators: Rate averaging constant", nullptr,
               numberOfZeroAnd),
            rd("v07,07", TEXT_FIELD(Indicators.gQuickPctChg), "Indicators: Quick change percentage", nullptr,
               numberOfZeroAnd),
            rd("v07,10", WHOLE_ELEM(Indicators.gIndicatorDecimals, 0), "Indicators: Decimal places for total", nullptr,
               wholeOfZeroAnd),
            rd("v07,11", WHOLE_ELEM(Indicators.gIndicatorDecimals, 2), "Indicators: Decimal places for cRate", nullptr,
               wholeOfZeroAnd),
            rd("v07,12", WHOLE_ELEM(Indicators.gIndicatorDecimals, 3), "Indicators: Decimal places for temperature",
               nullptr, wholeOfZeroAnd),
            rd("v07,13", WHOLE_ELEM(Indicators.gIndicatorDecimals, 1), "Indicators: Decimal places for density",
               nullptr, wholeOfZeroAnd),
            rd("v07,15", WHOLE_ELEM(Indicators.gIndicatorDecimals, 4), "Indicators: Decimal places for pressure",
               notModel15, wholeOfZeroAnd),
            rd("v07,16", TEXT_ELEM(Indicators.gIndicatorDefault, 2), "Indicators: Default values for Pressure",
               notModel15, defaultValue),
            rd("v07,17", TEXT_ELEM(Indicators.gIndicatorDefault, 0), "Indicators: Default values for Density",
               notModel15, defaultValue),
            rd("v07,18", TEXT_ELEM(Indicators.gIndicatorDefault, 1), "Indicators: Default values for Temperature",
               notModel15, defaultValue),
            withItem(rd(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 0), "Indicators: descriptor for total"),
                     totalDescriptor),
            withItem(rd(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 2), "Indicators: descriptor for Rate",
                        model15),
                     rate),
            withItem(rd(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 5), "Indicators: descriptor for Rate",
                        notModel15),
                     rate),
            withItem(rd(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 2), "Indicators: descriptor for cRate",
                        hasCRate),
                     cRateDescriptor),
            withItem(rd(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 1), "Indicators: descriptor for density",
                        notLE),
                     density),
            withItem(rd(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 3),
                        "Indicators: descriptor for temperature", notLE),
                     temperature),
            withItem(rd(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 4), "Indicators: descriptor for pressure",
                        notModel15),
                     pressure),
            wr("v02,00", WHOLE_FIELD(Indicators.gIndicatorTimebase), "Indicators: Time Base"),
            wr("v02,05", WHOLE_FIELD(Indicators.gIndicatorTempUnits), "Indicators: Temperature unit", notLE),
            wr("v02,14", TEXT_FIELD(Indicators.gUnitLabelVol), "Indicators: Vol Flow unit"),
            wr("v02,12", TEXT_FIELD(Indicators.gUnitLabelMass), "Indicators: Mass Flow unit", notLE),
            wr("v02,06", TEXT_FIELD(Indicators.gUnitLabelPres), "Indicators: Pressure Flow unit", lh4092),
            wr("v02,18", WHOLE_FIELD(Indicators.gIndicatorPresUnits), "Indicators: Pressure Flow unit", notModel15),
            wr("v07,00", TEXT_FIELD(Indicators.gRateAvg), "Indicators: Rate averaging constant"),
            wr("v07,07", TEXT_FIELD(Indicators.gQuickPctChg), "Indicators: Quick change percentage"),
            wr("v07,10", WHOLE_ELEM(Indicators.gIndicatorDecimals, 0), "Indicators: Decimal places for total"),
            wr("v07,11", WHOLE_ELEM(Indicators.gIndicatorDecimals, 2), "Indicators: Decimal places for Rate and cRate"),
            wr("v07,12", WHOLE_ELEM(Indicators.gIndicatorDecimals, 3), "Indicators: Decimal places for temperature"),
            wr("v07,13", WHOLE_ELEM(Indicators.gIndicatorDecimals, 1), "Indicators: Decimal places for density"),
            wr("v07,15", WHOLE_ELEM(Indicators.gIndicatorDecimals, 4), "Indicators: Decimal places for pressure",
               notModel15),
            wr("v07,16", TEXT_ELEM(Indicators.gIndicatorDefault, 2), "Indicators: Default values for pressure",
               notModel15),
            wr("v07,17", TEXT_ELEM(Indicators.gIndicatorDefault, 0), "Indicators: Default values for density",
               notModel15),
            wr("v07,18", TEXT_ELEM(Indicators.gIndicatorDefault, 1), "Indicators: Default values for temperature",
               notModel15),
            withItem(wr(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 0), "Indicators: descriptor for total"),
                     totalDescriptor),
            withItem(wr(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 2), "Indicators: descriptor for cRate",
                        model15),
                     rate),
            withItem(wr(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 5), "Indicators: descriptor for Rate",
                        notModel15),
                     rate),
            withItem(wr(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 2), "Indicators: descriptor for cRate",
                        hasCRate),
                     cRateDescriptor),
            withItem(wr(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 1), "Indicators: descriptor for density",
                        notLE),
                     density),
            withItem(wr(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 3),
                        "Indicators: descriptor for temperature", notLE),
                     temperature),
            withItem(wr(nullptr, TEXT_ELEM(Indicators.gIndicatorDescriptor, 4), "Indicators: descriptor for pressure",
                        notModel15),
                     pressure),
        };
        return r;
    }();
    return rows;
}

// This runs the whole system parameter table, not just the two key items, with Dir::WD.
void downloadKeyItems() { runRows(systemParamRows(), Dir::WD); }
void downloadClearDisplayList() { runRows(displayListRows(), Dir::WD); }

namespace {
// This runs during static initialisation. It registers a lambda that assigns a value-initialised
// MapSystemState to state.
const bool registered = plat::registerStateReset([] { state = {}; });
} // namespace

} // namespace xfer

using xfer::Dir;
using xfer::runRows;

// Each Upload routine and its Download counterpart pass the same table and differ only in the
// direction argument.
void UploadTimeClock() { runRows(xfer::timeClockRows(), Dir::R); }
void UploadAdmin() { runRows(xfer::adminRows(), Dir::R); }
void UploadSystemParams() { runRows(xfer::systemParamRows(), Dir::R); }
void UploadDisplay() { runRows(xfer::displayRows(), Dir::R); }
void UploadDisplayList() { runRows(xfer::displayListRows(), Dir::R); }
void UploadIndicators() { runRows(xfer::indicatorRows(), Dir::R); }
void UploadUnits() { runRows(xfer::unitRows(), Dir::R); }
// The Download routines reuse the tables the Upload routines built, or build them if called first.
void DownloadTimeClock() { runRows(xfer::timeClockRows(), Dir::W); }
void DownloadIndicators() { runRows(xfer::indicatorRows(), Dir::W); }
void DownloadUnits() { runRows(xfer::unitRows(), Dir::W); }
void DownloadSystemParams() { runRows(xfer::systemParamRows(), Dir::W); }
void DownloadDisplay() { runRows(xfer::displayRows(), Dir::W); }
void DownloadAdmin() { runRows(xfer::adminRows(), Dir::W); }
void DownloadDisplayList() { runRows(xfer::displayListRows(), Dir::W); }
