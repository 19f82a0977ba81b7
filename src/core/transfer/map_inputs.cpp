// The input groups of the item map. Plain rows are tables; the linearization
// sweeps, the ten-fluid loop, the K-factor repair and the code maps of the
// compensation 2 signal and the control inputs are the small functions beside them.
#include "transfer/map_inputs.h"

#include <algorithm>

#include "link/link.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "transfer/map_helpers.h"
#include "transfer/transfer_engine.h"

namespace xfer {
namespace {

// Turns a setup text into the integer code that FlowmeterUsesTable and CompInputHasScale take, by
// passing the text's number through fnVal and then fnCInt.
int code(const std::string& text) { return fnCInt(fnVal(text)); }

// ---- conditions ----------------------------------------------------------------
bool v425OrNj582() { return gTemplateV425 != 0 || gTemplateNJ582 != 0; }
// Models 1 and 5 keep one fluid in their template; an instrument of either is
// sent and read that one only, so nothing it cannot hold reaches fluids 1 to 9.
bool oneFluid() { return model15(); }
// This is the exact negation of oneFluid, so each row pair in fluidRows that tests tenFluids and
// oneFluid runs under exactly one of the two.
bool tenFluids() { return !oneFluid(); }
// Compares the number of gFlowmeterType with 20. Both the meter expansion coefficient row and the
// calibration temperature row depend on this test.
bool type20() { return value(gSetup.gFlowmeterType) == 20; }
// Conditions are tested when their row is reached. These flag tests therefore see whatever the
// flags hold at that moment, not at the start of the table.
bool analog() { return flagSet(FLAG_ANALOG_INPUT); }
bool pulse() { return flagSet(FLAG_PULSE_INPUT); }
bool squareLaw() { return flagSet(FLAG_SQRT_EXTRACTED) || flagSet(FLAG_SQRLAW_METER); }
// On upload, the first row of flowInputRows has already read gFlowmeterType. So the linearization
// call near the end of the table decides on the instrument's meter type, not on the type the setup
// held before the upload.
bool usesTable() { return FlowmeterUsesTable(code(gSetup.gFlowmeterType)); }

// The digital-only writes of family 1 (input termination and sample window time) are skipped for
// an analog input.
bool fam1Digital() { return family1() && !analog(); }
bool analogScaled() { return analog() && v425OrNj582(); }
// The beta factor is written only for an analog square-law meter that is not flagged liquid and is
// outside family 1. The read row, in contrast, asks for it whenever notFamily1 holds.
bool betaFactor() { return analog() && squareLaw() && !flagSet(FLAG_LIQUID) && notFamily1(); }
// The plain K factor is written outside family 1 only for a pulse input that uses neither a
// linearization table nor a UVC meter. Family 1 writes both K factors through its own rows.
bool pulseKFactor() {
    return notFamily1() && pulse() && !flagSet(FLAG_LIN_TABLE) && !flagSet(FLAG_UVC_METER);
}
bool switchPoints() { return squareLaw() && notFamily1(); }
// The high-range scale rows need both the stacked-input flag and the square-law meter flag.
bool stackedRanges() { return notFamily1() && flagSet(FLAG_STACKED_INPUT) && flagSet(FLAG_SQRLAW_METER); }
// The DP factor is written for an analog square-law meter without a linearization table. Its read
// row asks the item only once.
bool dpFactor() {
    return !flagSet(FLAG_LIN_TABLE) && flagSet(FLAG_SQRLAW_METER) && analog() && notFamily1();
}
// The two v05,12 write rows send different fields: gLowPassFilterSel under pulseFam1 and
// gLowPassFilter under pulseNotFam1.
bool pulseFam1() { return pulse() && family1(); }
bool pulseNotFam1() { return pulse() && notFamily1(); }

// fam1LH selects the total limit items v05,50 and v05,51, and fam1NotLH selects the alarm items
// v08,06 and v08,07. In family 1, exactly one of these pairs goes through, depending on the
// template.
bool fam1LH() { return family1() && lh4092(); }
bool fam1NotLH() { return family1() && !lh4092(); }
// Compensation 1 counts as unassigned at signal 0. The W part of comp1Rows tests this before its
// selector, so an unassigned input sends nothing, not even the selector.
bool comp1Unassigned() { return value(gSetup.gCompInput[0].InputSignal) == 0; }
bool comp1Scaled() { return CompInputHasScale(code(gSetup.gCompInput[0].InputSignal)); }
// The STP reference is written outside family 1 when any one of the four flags is set.
bool comp1StpRef() {
    return notFamily1() && (flagSet(FLAG_COMP2_PRESSURE) || flagSet(FLAG_COMP1_TEMPERATURE) ||
                            flagSet(FLAG_GAS) || flagSet(FLAG_LIQUID));
}
// The compensation 2 selector v08,001 is written by the download driver only when both notModel15
// and notFamily1 hold.
bool comp2KeySelect() { return notModel15() && notFamily1(); }
// A channel selector that failed ends its table: what follows would land in the other channel.
bool comp1SelectFailed() { return notFamily1() && lastItemFailed(); }
// Each of these repeats its selector row's own condition. When the selector was skipped,
// lastItemFailed would report an older row, and the repeated condition keeps that old failure from
// ending the table.
bool comp2SelectFailed() { return comp2KeySelect() && lastItemFailed(); }
// Compensation 2 counts as unassigned at signal 5, whereas compensation 1 uses 0. Its W part stops
// at this test before any scale, alarm or reference is sent.
bool comp2Unassigned() { return value(gSetup.gCompInput[1].InputSignal) == 5; }
bool comp2Scaled() { return CompInputHasScale(code(gSetup.gCompInput[1].InputSignal)); }
// Even with one of the three flags set, the STP reference is not written when the flow equation is
// 11.
bool comp2StpRef() {
    return (flagSet(FLAG_COMP2_PRESSURE) || flagSet(FLAG_DENSITY_INPUT) || flagSet(FLAG_COMP2_TEMPERATURE2)) &&
           value(gSetup.gFlowEquation) != 11;
}
// The barometric pressure of compensation 2 is written only with FLAG_COMP2_PRESSURE set.
bool comp2Pressure() { return flagSet(FLAG_COMP2_PRESSURE); }

bool noDensityInput() { return !flagSet(FLAG_DENSITY_INPUT); }
// Per fluid, the reference Z factor is written only for gas with FLAG_FLUID_A. The flow Z factor
// is written in that case and also for liquid.
bool gasFluidA() { return flagSet(FLAG_GAS) && flagSet(FLAG_FLUID_A); }
bool flowZFactor() { return gasFluidA() || flagSet(FLAG_LIQUID); }
// In the one-fluid rows, the thermal expansion coefficient of fluid 0 is written only when there
// is no density input. Its read row has no such test.
bool oneFluidNoDensityInput() { return oneFluid() && noDensityInput(); }

// ---- conversions ---------------------------------------------------------------
// A good but empty answer leaves these fields as they were; an empty one becomes "0".
std::optional<std::string> emptyToZero(const std::string& w) { return w.empty() ? std::string("0") : w; }
// A blank answer such as "  " becomes "0.0". Any other answer is stored untrimmed, for example "
// 1.2" stays " 1.2".
std::optional<std::string> cFactorDefault(const std::string& w) {
    return fnTrim(w).empty() ? std::string("0.0") : w;
}

// ---- flow input: K factors and linearization ---------------------------------------
// An instrument that holds no usable K factor would leave the setup dividing by zero.
void repairKFactors() {
    // Prefixing "0" makes an empty K factor count as zero: "" becomes "0", which is 0, so the
    // field becomes "1". "2.5" becomes "02.5", which is 2.5, so it is kept. This call runs after
    // both K factor reads whatever their outcome, so a zero left by a failed read is also
    // replaced.
    if (value("0" + gSetup.gKFactor) == 0) gSetup.gKFactor = "1";
    if (value("0" + gSetup.gKFactorB) == 0) gSetup.gKFactorB = "1";
}

// A negative gNumLinearPoints gives no points, and a value above 41 is capped. The loops therefore
// index points 0 up to at most 40.
int linearPoints() { return std::clamp<int>(gNumLinearPoints, 0, 41); }

// One table: per point the selector, X and Y. A point whose selector or read
// fails, or whose answer is empty, keeps its own texts; a point answered 0, 0
// ends the table, and the later points become 0, 0 without asking.
void readTable(PointTable& table, const char* xItem, const char* yItem) {
    bool ended = false;
    for (int i = 0; i < linearPoints(); ++i) {
        auto& point = table[size_t(i)];
        if (ended) {
            point[0] = "0";
            point[1] = "0";
            continue;
        }
        // Without its selector the instrument would answer for another point.
        std::string none;
        // The selector's value is discarded. Only its outcome matters, so that a failed selection
        // never lets X and Y of another point overwrite this one.
        const ReadOutcome sel = readItem(none, "v06,01" + fnStr(i), "Flow: Point # " + fnStr(i), 2, &gReadResult);
        // Only a failed or stopped selector skips the point. An empty selector answer still goes
        // on to read X and Y.
        if (sel == ReadOutcome::Failed || sel == ReadOutcome::Aborted) continue;
        // X and Y start as the point's current texts. A read that gives no value then leaves the
        // point exactly as it was.
        std::string x = point[0], y = point[1];
        const ReadOutcome ox = readItem(x, xItem, "Flow: Lin. X", 2, &gReadResult);
        const ReadOutcome oy = readItem(y, yItem, "Flow: Lin. Y", 2, &gReadResult);
        if (ox == ReadOutcome::Value) point[0] = x;
        if (oy == ReadOutcome::Value) point[1] = y;
        // The table ends only when both X and Y gave values and both are zero: X "0.0" with Y "0"
        // ends it, while X "0" with an empty Y does not. The ending point itself keeps its 0, 0
        // answer.
        if (ox == ReadOutcome::Value && oy == ReadOutcome::Value && value(x) == 0 && value(y) == 0) ended = true;
    }
}

void readLinearization() {
    // Both tables share the point selector v06,01. Table A uses items v06,02 and v06,03, and table
    // B uses v06,05 and v06,06.
    readTable(gSetup.gLinTableA, "v06,02", "v06,03");
    readTable(gSetup.gLinTableB, "v06,05", "v06,06");
}

// One sweep over every point; cleared: X = 0 and Y = 1 instead of the table's values.
void writeSweep(const PointTable& table, const char* xItem, const char* yItem, bool cleared) {
    for (int i = 0; i < linearPoints(); ++i) {
        const auto& point = table[size_t(i)];
        // A point the instrument did not select takes nothing: X and Y would land on another point.
        if (!writeItem("v06,01", fnStr(i), "Flow: Lin Pt # " + fnStr(i))) continue;
        // In the clearing sweep, every point gets X "0" and Y "1" whatever the table holds.
        WriteItemWithProgress(xItem, cleared ? std::string("0") : point[0], "Flow: X");
        WriteItemWithProgress(yItem, cleared ? std::string("1") : point[1], "Flow: Y");
    }
}

// The instrument first holds X = 0, Y = 1 at every point of a table, then the
// setup's points, so no stale point of a longer table survives.
void writeLinearization() {
    // The order is A cleared, A written, B cleared, B written, and every sweep re-selects each
    // point. With 41 points, that is 164 selector writes and 328 X or Y writes in all.
    writeSweep(gSetup.gLinTableA, "v06,02", "v06,03", true);
    writeSweep(gSetup.gLinTableA, "v06,02", "v06,03", false);
    writeSweep(gSetup.gLinTableB, "v06,05", "v06,06", true);
    writeSweep(gSetup.gLinTableB, "v06,05", "v06,06", false);
}

// ---- download driver's key items -----------------------------------------------
std::function<void()> gKeyCheck;
void keyCheck() {
    // Does nothing when no check is installed.
    if (gKeyCheck) gKeyCheck();
}

// ---- fluids --------------------------------------------------------------------
// The fluid is chosen by writing its number; an upload reports that write into
// its own lists. A fluid the instrument did not select is skipped: its items
// would be another fluid's.
bool selectFluid(int i) { return writeItem("v10,17", fnStr(i), "Fluid: Number to edit"); }

void readTenFluids() {
    // Fluids 0 to 9 are visited in order, and the fluid number doubles as the group index. The
    // TEXT_AT rows of fluidEachRows therefore address element i of each fluid array.
    for (int i = 0; i < 10; ++i) {
        bool selected = false;
        {
            // The guard is scoped to the selector write alone. It is gone before the fluid's item
            // rows run, so only the selection is reported into the upload view.
            ReportInto guard(uploadView());
            selected = selectFluid(i);
        }
        // The fluid's rows are read only after the instrument took the selection.
        if (selected) runRows(fluidEachRows(), R, i);
    }
}

void writeTenFluids() {
    for (int i = 0; i < 10; ++i)
        if (selectFluid(i)) runRows(fluidEachRows(), W, i);
}

} // namespace

// ---- code maps -----------------------------------------------------------------

std::optional<std::string> comp2SignalIn(const std::string& work) {
    // Maps the instrument's codes 9, 10, 27, 28 and 29 onto 6, 7, 24, 25 and 26; for example "27"
    // becomes "24". Any other text is returned unchanged. The function never rejects, so every
    // good read is stored.
    const double v = value(work);
    if (v == 9) return std::string("6");
    if (v == 10) return std::string("7");
    if (v == 27) return std::string("24");
    if (v == 28) return std::string("25");
    if (v == 29) return std::string("26");
    return work;
}

std::string comp2SignalOut(const std::string& field) {
    // The reverse mapping is applied only when gIndicatorPresUnits is 0. For example, "24" goes
    // out as "27" with pressure units 0, but as "24" otherwise.
    if (gSetup.Indicators.gIndicatorPresUnits != 0) return field;
    const double v = value(field);
    if (v == 6) return "9";
    if (v == 7) return "10";
    if (v == 24) return "27";
    if (v == 25) return "28";
    if (v == 26) return "29";
    return field;
}

namespace {
// The instrument's code of a control input: "0" & the answer, so that an empty
// answer reads as 0.
double controlCode(const std::string& work) { return value("0" + work); }
} // namespace

std::optional<std::string> controlInput1In(const std::string& work) {
    // Codes 0, 1, 5 and 6 are kept as whole-number text. Any other code becomes "5" with
    // FLAG_BATCHER set and "1" without it; for example "2" gives "1" on a non-batcher. The
    // function never rejects, so the field always takes a value.
    const double n = controlCode(work);
    if (n == 0 || n == 1 || n == 5 || n == 6) return fnStr(long(n));
    return std::string(flagSet(FLAG_BATCHER) ? "5" : "1");
}

std::optional<std::string> controlInput2In(const std::string& work) {
    const double n = controlCode(work);
    // An answer of 0, empty included, is stored as 100.
    if (n == 0) return std::string("100");
    // This test must come before the list below, which also accepts 3. On a model 1 or 5, "3"
    // becomes "11", while on a model 2 it stays "3".
    if (n == 3 && model15()) return std::string("11");
    if (n == 2 || n == 3 || n == 7 || n == 8 || n == 100) return fnStr(long(n));
    // Any code not handled above becomes "7" under FLAG_BATCHER and "2" otherwise.
    return std::string(flagSet(FLAG_BATCHER) ? "7" : "2");
}

std::optional<std::string> controlInput3In(const std::string& work) {
    const double n = controlCode(work);
    if (n == 3 || n == 4 || n == 9 || n == 10) return fnStr(long(n));
    // An answer of 0 is stored as 300. Any code outside 3, 4, 9 and 10, such as 5, becomes "3".
    if (n == 0) return std::string("300");
    return std::string("3");
}

std::string controlInput2Out(const std::string& field) {
    // Codes 2, 7 and 8 go out as they are, and 11 goes back to "3". Any other value goes out as
    // "0", 100 among them, which upload made from a 0 answer.
    const double n = value(field);
    if (n == 2 || n == 7 || n == 8) return field;
    if (n == 11) return "3";
    return "0";
}

// Undoes the upload's 0-to-300 mapping: "300" goes out as "0", and anything else goes out as the
// field's text.
std::string controlInput3Out(const std::string& field) { return value(field) == 300 ? "0" : field; }

// ---- tables --------------------------------------------------------------------

const std::vector<Row>& flowInputRows() {
    // The table is built once, on the first call, and kept for the program's life. Conditions are
    // still evaluated on every run. When both v425OrNj582 and notFamily1 hold, v05,05 to v05,07
    // are read twice. In the WD part, each keyCheck call follows the signal or type writes of its
    // family.
    static const std::vector<Row> rows = {
        rd("v05,01", TEXT_FIELD(gFlowmeterType), "Flow: Meter Type"),
        rd("v05,03", TEXT_FIELD(gFlowInputSignal), "Flow: Input signal"),
        rd("v05,11", TEXT_FIELD(gKFactor), "Flow: K. Factor"),
        rd("v05,26", TEXT_FIELD(gKFactorB), "Flow: K. Factor B"),
        rd("v05,05", TEXT_FIELD(gFlowLowScale), "Flow: Low Scale", v425OrNj582),
        rd("v05,06", TEXT_FIELD(gFlowFullScale), "Flow: Full Scale", v425OrNj582),
        rd("v05,07", TEXT_FIELD(gLowFlowCutoff), "Flow: Cut off", v425OrNj582),
        rd("v05,05", TEXT_FIELD(gFlowLowScale), "Flow: Low Scale", notFamily1),
        rd("v05,06", TEXT_FIELD(gFlowFullScale), "Flow: Full Scale", notFamily1),
        rd("v05,07", TEXT_FIELD(gLowFlowCutoff), "Flow: Cut off", notFamily1),
        rd("v05,02", TEXT_FIELD(gSquareLawType), "Flow: Square Law Type", notFamily1),
        rd("v05,23", TEXT_FIELD(gSwitchUp), "Flow: Switch Up", notFamily1),
        rd("v05,24", TEXT_FIELD(gSwitchDown), "Flow: Switch Down", notFamily1),
        rd("v05,21", TEXT_FIELD(gHighLow), "Flow: High Range Low Scale", notFamily1),
        rd("v05,22", TEXT_FIELD(gHighFull), "Flow: High Range Full Scale", notFamily1),
        rd("v21,02", TEXT_FIELD(gBetaFactor), "Flow: Beta Factor", notFamily1),
        rd("v05,36", TEXT_FIELD(gDiagSetPt), "Flow: Diag. Set Pt."),
        rd("v05,37", TEXT_FIELD(gDiagErrDelay), "Flow: Diag. Err Delay"),
        call(R, repairKFactors),
        rd("v05,15", TEXT_FIELD(gMeterExpCoeff), "Flow: Meter Exp. Coeff.", type20),
        rd("v05,12", TEXT_FIELD(gLowPassFilter), "Flow: Low Pass Filter", notFamily1),
        rd("v05,16", TEXT_FIELD(gExcitVolt), "Flow: DC Output", family1),
        rd("v05,12", TEXT_FIELD(gLowPassFilterSel), "Flow: Low Pass Filter", family1),
        rd("v05,14", TEXT_FIELD(gInpTermination), "Flow: Input termination", family1),
        rd("v05,17", TEXT_FIELD(gMaxSampleWndTime), "Flow: Max sample window time", family1),
        rd("v05,08", TEXT_FIELD(gLowFlowAlarm), "Flow: Low Alarm", family1),
        rd("v05,09", TEXT_FIELD(gHighFlowAlarm), "Flow: High Alarm", family1),
        rd("v05,27", TEXT_FIELD(gPulseInputType), "Flow: Pulse Input Type", family1),
        once(rd("v05,10", TEXT_FIELD(gDPFactor), "Flow: DP Factor", notFamily1)),
        call(R, readLinearization, usesTable),

        wrConst(WD, "v05,14", "2", "Flow: Input termination", family1),
        wd("v05,03", TEXT_FIELD(gFlowInputSignal), "Flow: Input Signal", family1),
        call(WD, keyCheck, family1),
        wd("v05,01", TEXT_FIELD(gFlowmeterType), "Flow: Flowmeter Type", family1),
        call(WD, keyCheck, family1),
        wd("v05,01", TEXT_FIELD(gFlowmeterType), "Flow: Flowmeter Type", notFamily1),
        wd("v05,02", TEXT_FIELD(gSquareLawType), "Flow: Flowmeter Type", notFamily1),
        call(WD, keyCheck, notFamily1),
        wd("v05,03", TEXT_FIELD(gFlowInputSignal), "Flow: Input Signal", notFamily1),
        call(WD, keyCheck, notFamily1),

        wr("v05,16", TEXT_FIELD(gExcitVolt), "Flow: DC Output", family1),
        wr("v05,14", TEXT_FIELD(gInpTermination), "Flow: Input termination", fam1Digital),
        wr("v05,17", TEXT_FIELD(gMaxSampleWndTime), "Flow: Max sample window time", fam1Digital),
        wr("v05,05", TEXT_FIELD(gFlowLowScale), "Flow: Low Scale", analogScaled),
        wr("v05,06", TEXT_FIELD(gFlowFullScale), "Flow: Full Scale", analogScaled),
        wr("v05,07", TEXT_FIELD(gLowFlowCutoff), "Flow: Cutoff", analogScaled),
        wr("v21,02", TEXT_FIELD(gBetaFactor), "Flow: Beta Factor", betaFactor),
        wr("v05,08", TEXT_FIELD(gLowFlowAlarm), "Flow: Low Alarm", family1),
        wr("v05,09", TEXT_FIELD(gHighFlowAlarm), "Flow: High Alarm", family1),
        wr("v05,27", TEXT_FIELD(gPulseInputType), "Flow: Pulse Input Type"),
        wr("v05,11", TEXT_FIELD(gKFactor), "Flow: Average K Factor", family1),
        wr("v05,26", TEXT_FIELD(gKFactorB), "Flow: Average K Factor B", family1),
        wr("v05,11", TEXT_FIELD(gKFactor), "Flow: K. Factor", pulseKFactor),
        wr("v05,23", TEXT_FIELD(gSwitchUp), "Flow: Switch Up", switchPoints),
        wr("v05,24", TEXT_FIELD(gSwitchDown), "Flow: Switch Down", switchPoints),
        wr("v05,21", TEXT_FIELD(gHighLow), "Flow: High Range Low Scale", stackedRanges),
        wr("v05,22", TEXT_FIELD(gHighFull), "Flow: High Range Full Scale", stackedRanges),
        wr("v05,10", TEXT_FIELD(gDPFactor), "Flow: DP Factor", dpFactor),
        wr("v05,15", TEXT_FIELD(gMeterExpCoeff), "Flow: Meter Exp Coeff", type20),
        wr("v05,12", TEXT_FIELD(gLowPassFilterSel), "Flow: low pass filter", pulseFam1),
        wr("v05,12", TEXT_FIELD(gLowPassFilter), "Flow: Low Pass Filter", pulseNotFam1),
        wr("v05,36", TEXT_FIELD(gDiagSetPt), "Flow: Diag. Set Pt."),
        wr("v05,37", TEXT_FIELD(gDiagErrDelay), "Flow: Diag. Err Delay"),
        call(W, writeLinearization, usesTable),
    };
    // Callers keep a reference to the static table, which stays valid for the program's life.
    return rows;
}

// A field of compensation input 1 or 2.
#define COMP1(f) ::xfer::Field{[](SetupRecord& s, int) -> Text& { return s.gCompInput[0].f; }, nullptr}
// Like COMP1, but bound to element 1. Both macros ignore the group index, so the compensation
// tables run with index 0.
#define COMP2(f) ::xfer::Field{[](SetupRecord& s, int) -> Text& { return s.gCompInput[1].f; }, nullptr}

const std::vector<Row>& comp1Rows() {
    // Outside family 1, each direction first sends the seven-character selector v08,000 with an
    // empty value, and the endIf right after stops the table if that selection failed. In family
    // 1, no selector is sent and the rows go straight to the items.
    static const std::vector<Row> rows = {
        rdSelect("v08,000", "Select Comp input 1 : ", notFamily1),
        endIf(R, comp1SelectFailed),
        rd("v08,01", COMP1(InputSignal), "Comp input 1 : signal"),
        rd("v08,03", COMP1(LowScale), "Comp input 1 : low scale"),
        rd("v08,04", COMP1(FullScale), "Comp input 1 : full scale"),
        rd("v08,05", COMP1(DefaultValue), "Comp input 1 : default value", v425OrNj582),
        rd("v08,09", COMP1(STPReferenceTemp), "Comp input 1 : stp reference", notFamily1),
        rd("v05,50", COMP1(LowTempTotalLimit), "Comp input 1 : low temp total limit", fam1LH),
        rd("v05,51", COMP1(HighTempTotalLimit), "Comp input 1 : high temp total limit", fam1LH),
        rd("v08,06", COMP1(LowAlarm), "Comp input 1 : low alarm", fam1NotLH),
        rd("v08,07", COMP1(HighAlarm), "Comp input 1 : high alarm", fam1NotLH),
        rd("v08,14", COMP1(Calibration), "Comp input 1 : calibration temperature", type20),

        wrConst(WD, "v08,000", "", "Comp1: Channel select", notFamily1),
        endIf(WD, comp1SelectFailed),
        wd("v08,01", COMP1(InputSignal), "Comp1: Input Signal", notLE),

        endIf(W, comp1Unassigned),
        wrConst(W, "v08,000", "", "Comp1: Select channel", notFamily1),
        endIf(W, comp1SelectFailed),
        wr("v08,03", COMP1(LowScale), "Comp1: Low Scale", comp1Scaled),
        wr("v08,04", COMP1(FullScale), "Comp1: Full Scale", comp1Scaled),
        wr("v08,14", COMP1(Calibration), "Comp1: Calibration Temp.", type20),
        wr("v08,05", COMP1(DefaultValue), "Comp1: Default Value", v425OrNj582),
        wr("v05,50", COMP1(LowTempTotalLimit), "Comp1: Low temp total limit", fam1LH),
        wr("v05,51", COMP1(HighTempTotalLimit), "Comp1: High temp total limit", fam1LH),
        wr("v08,06", COMP1(LowAlarm), "Comp1: Low alarm", fam1NotLH),
        wr("v08,07", COMP1(HighAlarm), "Comp1: High alarm", fam1NotLH),
        wr("v08,09", COMP1(STPReferenceTemp), "Comp1: STP Ref", comp1StpRef),
        wr("v08,21", COMP1(OffsetTemp), "Comp1: Offset Temperature", notModel15),
    };
    return rows;
}

const std::vector<Row>& comp2Rows() {
    static const std::vector<Row> rows = [] {
        // The vector is built in a lambda so that the first row can be changed before the table
        // becomes const.
        std::vector<Row> r = {
            // No selector: the instrument keeps the channel compensation 1 left selected.
            rd("v08,15", COMP2(InputSignal), "Comp2 input signal", nullptr, comp2SignalIn),
            rd("v08,08", COMP2(BarometricPressure), "Comp2 Barometric Pressure"),
            rd("v08,09", COMP2(STPReferenceTemp), "Comp2 Stp Reference"),
            rd("v08,16", COMP2(LowScale), "Comp2 Low Scale"),
            rd("v08,17", COMP2(FullScale), "Comp2 Full Scale"),
            rd("v08,19", COMP2(LowAlarm), "Comp2 Low Alarm"),
            rd("v08,20", COMP2(HighAlarm), "Comp2 High Alarm"),

            wrConst(WD, "v08,001", "", "Comp2: Channel select", comp2KeySelect),
            endIf(WD, comp2SelectFailed),
            wd("v08,15", COMP2(InputSignal), "Comp2: Input Signal", notModel15, comp2SignalOut),

            endIf(W, comp2Unassigned),
            wr("v08,16", COMP2(LowScale), "Comp2: Low Scale", comp2Scaled),
            wr("v08,17", COMP2(FullScale), "Comp2: Full Scale", comp2Scaled),
            wr("v08,19", COMP2(LowAlarm), "Comp2: Low alarm"),
            wr("v08,20", COMP2(HighAlarm), "Comp2: High alarm"),
            wr("v08,09", COMP2(STPReferenceTemp), "Comp2: STP Ref", comp2StpRef),
            wr("v08,08", COMP2(BarometricPressure), "Comp2: Baromettric Pressure", comp2Pressure),
        };
        // Row 0 is the v08,15 signal read. Starting empty means comp2SignalIn sees only the
        // instrument's answer, never the setup's old code.
        r[0].startEmpty = true;
        return r;
    }();
    return rows;
}

const std::vector<Row>& fluidRows() {
    // Ten-fluid rows read the shared items, then each fluid through readTenFluids. One-fluid rows
    // read and write only element 0 of the fluid arrays. On download, v10,18 is written after the
    // ten fluids, while on upload it is read before them.
    static const std::vector<Row> rows = {
        rd("v10,13", TEXT_FIELD(gH2ODensity), "Fluid: H2O Density at 4C", tenFluids, emptyToZero),
        rd("v08,10", TEXT_FIELD(gDensityExtraction), "Fluid: Desity Extraction Method", tenFluids),
        rd("v08,08", TEXT_FIELD(gBarPressure), "Fluid: Barometric Pressure", tenFluids, emptyToZero),
        rd("v10,18", TEXT_FIELD(gFluidNumber), "Fluid: Select", tenFluids),
        call(R, readTenFluids, tenFluids),
        rd("v10,13", TEXT_FIELD(gH2ODensity), "Fluid: H2O Density at 4C", oneFluid),
        rd("v08,10", TEXT_FIELD(gDensityExtraction), "Fluid: Desity Extraction Method", oneFluid),
        rd("v10,02", TEXT_ELEM(gRefDensity, 0), "Fluid: Ref Density", oneFluid),
        rd("v10,03", TEXT_ELEM(gCFactor, 0), "Fluid: Therm. Exp. Coef.", oneFluid),
        rd("v10,11", TEXT_ELEM(gRefTemperature, 0), "Fluid: Reference Temperature", oneFluid),
        rd("v10,09", TEXT_ELEM(gViscCoeffA, 0), "Fluid: Viscosity coeff A", oneFluid),
        rd("v10,10", TEXT_ELEM(gViscCoeffB, 0), "Fluid: Viscosity coeff B", oneFluid),

        wr("v10,13", TEXT_FIELD(gH2ODensity), "Fluid: H2O Density at 4C", tenFluids),
        wr("v08,10", TEXT_FIELD(gDensityExtraction), "Fluid: Density Extraction Method", tenFluids),
        wr("v08,08", TEXT_FIELD(gBarPressure), "Fluid: Barometric Pressure", tenFluids),
        call(W, writeTenFluids, tenFluids),
        wr("v10,18", TEXT_FIELD(gFluidNumber), "Fluid: Number", tenFluids),
        wr("v10,12", TEXT_FIELD(gCalibDensity), "Fluid: Calibration Density", oneFluid),
        wr("v10,13", TEXT_FIELD(gH2ODensity), "Fluid: H2O Density at 4C", oneFluid),
        wr("v08,10", TEXT_FIELD(gDensityExtraction), "Fluid: Density Extraction Method", oneFluid),
        wr("v10,02", TEXT_ELEM(gRefDensity, 0), "Fluid: Ref Density", oneFluid),
        wr("v10,03", TEXT_ELEM(gCFactor, 0), "Fluid: Therm. Exp. Coef.", oneFluidNoDensityInput),
        wr("v10,11", TEXT_ELEM(gRefTemperature, 0), "Fluid: Reference Temperature", oneFluid),
        wr("v10,09", TEXT_ELEM(gViscCoeffA, 0), "Fluid: Viscosity coeff A", oneFluid),
        wr("v10,10", TEXT_ELEM(gViscCoeffB, 0), "Fluid: Viscosity coeff B", oneFluid),
    };
    return rows;
}

const std::vector<Row>& fluidEachRows() {
    // This table runs once per selected fluid with the fluid number as index. Its reads carry no
    // conditions, while its writes depend on the density input and the gas, liquid and fluid A
    // flags.
    static const std::vector<Row> rows = {
        rd("v10,19", TEXT_AT(gFluidName), "Fluid: Name"),
        rd("v10,02", TEXT_AT(gRefDensity), "Fluid: Ref Density"),
        rd("v10,03", TEXT_AT(gCFactor), "Fluid: Therm. Exp. Coef.", nullptr, cFactorDefault),
        rd("v10,06", TEXT_AT(gFlowZFactor), "Fluid: Flow Z. Factor"),
        rd("v10,07", TEXT_AT(gRefZFactor), "Fluid: Ref. Z. Factor"),
        rd("v10,11", TEXT_AT(gRefTemperature), "Fluid: Reference Temperature"),
        rd("v10,09", TEXT_AT(gViscCoeffA), "Fluid: Viscosity coeff A"),
        rd("v10,10", TEXT_AT(gViscCoeffB), "Fluid: Viscosity coeff B"),
        rd("v08,09", TEXT_AT(gRefPressure), "Fluid: Reference Pressure"),

        wr("v10,19", TEXT_AT(gFluidName), "Fluid: Fluid Name"),
        wr("v10,02", TEXT_AT(gRefDensity), "Fluid: Ref Density"),
        wr("v10,03", TEXT_AT(gCFactor), "Fluid: Therm. Exp. Coef.", noDensityInput),
        wr("v10,06", TEXT_AT(gFlowZFactor), "Fluid: Flow Z Factor", flowZFactor),
        wr("v10,07", TEXT_AT(gRefZFactor), "Fluid: Ref Z Factor", gasFluidA),
        wr("v10,11", TEXT_AT(gRefTemperature), "Fluid: Reference Temperature"),
        wr("v10,09", TEXT_AT(gViscCoeffA), "Fluid: Viscosity coeff A"),
        wr("v10,10", TEXT_AT(gViscCoeffB), "Fluid: Viscosity coeff B"),
        wr("v08,09", TEXT_AT(gRefPressure), "Fluid: Reference Pressure"),
    };
    return rows;
}

const std::vector<Row>& controlInputRows() {
    static const std::vector<Row> rows = [] {
        // All three reads convert the instrument's code into the setup's code. The results are
        // stored in whole fields as saturated whole numbers.
        std::vector<Row> r = {
            rd("v09,03", WHOLE_ELEM(gCtrlInput, 0), "Control input 1 usage", nullptr, controlInput1In),
            rd("v09,04", WHOLE_ELEM(gCtrlInput, 1), "Control input 2 usage", nullptr, controlInput2In),
            rd("v09,05", WHOLE_ELEM(gCtrlInput, 2), "Control input 3 usage", nullptr, controlInput3In),
            wr("v09,03", WHOLE_ELEM(gCtrlInput, 0), "Control input usage"),
            wr("v09,04", WHOLE_ELEM(gCtrlInput, 1), "Control input usage", nullptr, controlInput2Out),
            wr("v09,05", WHOLE_ELEM(gCtrlInput, 2), "Control input usage", nullptr, controlInput3Out),
        };
        // Rows 0 to 2 are the three read rows. Starting empty makes an empty answer count as 0 in
        // controlCode; for example, input 2 then becomes "100".
        for (int i = 0; i < 3; ++i) r[size_t(i)].startEmpty = true;
        return r;
    }();
    return rows;
}

void downloadFlowKeyItems(const std::function<void()>& groupCheck) {
    // Each keyCheck row in the WD part calls the installed check. Clearing it afterwards leaves
    // keyCheck a no-op until the next call of this function.
    gKeyCheck = groupCheck;
    runRows(flowInputRows(), WD);
    gKeyCheck = nullptr;
}

// The driver's key items for compensation 1 are its selector and, under notLE, its signal. For
// compensation 2, they are its selector and, outside models 1 and 5, its mapped signal.
void downloadComp1KeyItems() { runRows(comp1Rows(), WD); }
void downloadComp2KeyItems() { runRows(comp2Rows(), WD); }

} // namespace xfer

using xfer::Dir;
using xfer::runRows;

// Each upload entry point runs one group table in the R direction.
void UploadFlowInput() { runRows(xfer::flowInputRows(), Dir::R); }
void UploadFluids() { runRows(xfer::fluidRows(), Dir::R); }
void UploadComp1() { runRows(xfer::comp1Rows(), Dir::R); }
void UploadComp2() { runRows(xfer::comp2Rows(), Dir::R); }
void UploadControlInputs() { runRows(xfer::controlInputRows(), Dir::R); }
// The download entry points run only the W rows. The WD rows of the same tables run through the
// download...KeyItems functions above.
void DownloadControlInputs() { runRows(xfer::controlInputRows(), Dir::W); }
void DownloadFlowInput() { runRows(xfer::flowInputRows(), Dir::W); }
void DownloadComp1() { runRows(xfer::comp1Rows(), Dir::W); }
void DownloadComp2() { runRows(xfer::comp2Rows(), Dir::W); }
void DownloadFluids() { runRows(xfer::fluidRows(), Dir::W); }
