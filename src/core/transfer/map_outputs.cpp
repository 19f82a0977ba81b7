// The output and communication groups of the item map. Plain rows are tables;
// the relay item numbers, the output selector, the network option check and
// the print list conversions are the small functions beside them.
#include "transfer/map_outputs.h"

#include <cmath>
#include <cstdio>

#include "link/link.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_service.h"
#include "transfer/map_helpers.h"
#include "transfer/transfer_engine.h"

namespace {
// Keeping the three upload-option globals in one object lets the reset registered at the end of
// the namespace clear them all at once, by assigning a default-built value.
struct MapOutputsState {  // the output map's globals, at their start values
    int16_t uploadOptionsChanged = 0;
    std::string uploadEnabledItems;
    std::string uploadDisabledItems;
};
MapOutputsState state;
} // namespace

// These references are bound once, to members of the file-scope state object. The reset assigns to
// that object instead of rebuilding it, so the references stay valid and see the cleared values.
int16_t& gUploadOptionsChanged = state.uploadOptionsChanged;
std::string& gUploadEnabledItems = state.uploadEnabledItems;
std::string& gUploadDisabledItems = state.uploadDisabledItems;

namespace xfer {
namespace {

// ---- conditions and conversions --------------------------------------------------
bool leOrNj582() { return gTemplateZR1LE != 0 || gTemplateNJ582 != 0; }
// The batcher option flag. Here it only narrows the family 1 "print end of batch" write through
// fam1Batcher.
bool batcher() { return flagSet(FLAG_BATCHER); }

// Only the family 1 print time and interval writes use the six-digit form. The other families'
// time and interval writes use fourDigits.
std::string sixDigits(const std::string& f) { return fnFormat(value(f), "000000"); }
std::string fourDigits(const std::string& f) { return fnFormat(value(f), "0000"); }

// ---- pulse output ----------------------------------------------------------------
// Family 1 with the output "Off/Not Used" takes nothing beyond the assignment.
bool pulseOff() { return family1() && value(gSetup.gAssignPulseOut) == 4; }

// ---- current outputs -----------------------------------------------------------------
// The upload on family 1 names its only output "Current " without a number.
std::string outputPrefix(int n) {
    // Only the upload drops the number. Download labels keep it, so output index 0 reads "Current
    // 1" there and index 1 reads "Current 2".
    if (runningDir() == R && family1()) return "Current ";
    return "Current " + fnStr(n + 1);
}
// This is the upload selector's item number. Output index 0 gives "v12,000" and index 1 gives
// "v12,001". The download instead writes item "v12,00" with the index as its value.
std::string outputSelector(int n) { return "v12,00" + fnStr(n); }

// This builds a Field whose accessor reaches into the record's gCurrentOut entry at the group
// index n. The second member is left null.
#define OUT(f) ::xfer::Field{[](SetupRecord& s, int n) -> Text& { return s.gCurrentOut[size_t(n)].f; }, nullptr}

// A selector that failed ends the table: the items would land on the other output.
bool outputSelectFailed() { return notFamily1() && lastItemFailed(); }

// ---- relays ------------------------------------------------------------------------
// Each relay has its own item numbers.
enum RelayItem { Function, Mode, Limit, Width, Hysteresis, Delay, Preset };
// Each row is one relay, 0..3, and each column follows the RelayItem order. The delay and preset
// columns count upward across relays on their own numbering.
const char* const kRelayItems[4][7] = {
    {"v13,07", "v13,08", "v13,09", "v13,10", "v13,11", "v13,31", "h13,35"},
    {"v13,13", "v13,14", "v13,15", "v13,16", "v13,17", "v13,32", "h13,36"},
    {"v13,19", "v13,20", "v13,21", "v13,22", "v13,23", "v13,33", "h13,37"},
    {"v13,25", "v13,26", "v13,27", "v13,28", "v13,29", "v13,34", "h13,38"},
};
// Fixing the column as a template argument turns each column into a plain function of the relay
// index, which withItem can take. The index is used unchecked, so it must stay within 0..3.
template <RelayItem c>
std::string relayItem(int n) {
    return kRelayItems[n][c];
}
// The label prefix counts from 1, so relay index 2 gives "Relay 3".
std::string relayPrefix(int n) { return "Relay " + fnStr(n + 1); }

// Like OUT, but it selects the gRelay entry at the group index.
#define RELAY(f) ::xfer::Field{[](SetupRecord& s, int n) -> Text& { return s.gRelay[size_t(n)].f; }, nullptr}

// The running group index picks the relay, so this only makes sense while the relay rows are
// running.
const RelayRecord& runningRelay() { return gSetup.gRelay[size_t(runningIndex())]; }

// Relays 1 and 2 keep mode and hysteresis as the signed decimal text (" 2", "-1").
std::optional<std::string> signedForRelays12(const std::string& w) {
    // Relays 3 and 4 (index 2 and 3) keep the raw answer unchanged.
    if (runningIndex() > 1) return w;
    const double v = value(w);
    // A value of zero or more gets one leading space. A negative value gets none, because its
    // minus sign fills that place.
    return (v >= 0 ? " " : "") + fnFormat(v, "");
}

// Functions 13 and 14 get no limit set point write. Every other function does.
bool relayHasLimit() {
    const double f = value(runningRelay().Function);
    return f != 13 && f != 14;
}
// Hysteresis is written only when a limit exists, the mode is 0 or 1, and the function is not 16
// or 17. For example, function 5 with mode 2 gives false, so no hysteresis item is sent.
bool relayHasHysteresis() {
    const double f = value(runningRelay().Function);
    const double m = value(runningRelay().Mode);
    return relayHasLimit() && (m == 0 || m == 1) && f != 16 && f != 17;
}

// ---- network card --------------------------------------------------------------------
std::optional<std::string> emptyTo0(const std::string& w) { return w.empty() ? std::string("0") : w; }
// These defaults stand in when the instrument answers with empty text: 1 for the device ID and 5
// for the network baud rate.
std::optional<std::string> emptyTo1(const std::string& w) { return w.empty() ? std::string("1") : w; }
std::optional<std::string> emptyTo5(const std::string& w) { return w.empty() ? std::string("5") : w; }
// The network card option. It decides whether the download writes any network item, and the parity
// upload may switch it.
bool networkCard() { return flagSet(FLAG_NETWORK_CARD); }

// The option follows the instrument: a card that answers "INACTIVE ITEM" is
// not there, one that answers OK is.
void checkNetworkOption() {
    // The option button is pressed only when the option disagrees with the answer. Any other reply
    // status, or an answer that already agrees with the option, leaves the option and the notes
    // untouched.
    if (gReplyStatus == kReplyInactive && networkCard()) {
        templateService().pressOptionButton(OptionButton::NetworkCard);
        gUploadOptionsChanged = -1;
        gUploadDisabledItems += "\tNetwork Card\n";
    } else if (gReplyStatus == kReplyOk && !networkCard()) {
        templateService().pressOptionButton(OptionButton::NetworkCard);
        gUploadOptionsChanged = -1;
        gUploadEnabledItems += "Network Card\n";
    }
}

// Parity is read here rather than in the table because the option check that follows needs this
// very read's reply status.
void readParity() {
    std::string work = gSetup.gNetParity;
    const ReadOutcome out = readItem(work, "v15,05", "Network: Parity", 2, &gReadResult);
    // Only a value or an empty answer is stored, with empty turned into "0". Any other outcome
    // leaves the stored parity as it was.
    if (out == ReadOutcome::Value || out == ReadOutcome::Empty) gSetup.gNetParity = *emptyTo0(work);
    // Only an answer this upload really had may switch the option; a stopped
    // upload leaves it alone.
    if (out == ReadOutcome::Aborted || gCommAbort) return;
    // This must run right after readItem, because it judges the card by the gReplyStatus that this
    // read left behind.
    checkNetworkOption();
}

// ---- modem -------------------------------------------------------------------------
bool modemControl1() { return value(gSetup.gModemControl) == 1; }
// The modem writes in general follow modem control 1 alone. Only the call-out day write adds the
// not-LE condition.
bool modemControl1NotLE() { return modemControl1() && notLE(); }
bool fam1NotLE() { return family1() && notLE(); }
// The answer is trimmed, and then only its printable characters are kept.
std::optional<std::string> phoneNumber(const std::string& w) { return fnPrintableOnly(fnTrim(w)); }

// ---- printing ----------------------------------------------------------------------
bool vFormTimes() { return family1() || protocolVariant() != 1; }
bool mFormTimes() { return notFamily1() && protocolVariant() == 1; }
bool fam1Batcher() { return family1() && batcher(); }
// On the download, the other families send the time of day only when the initiate setting is 1,
// and the interval only when it is 2.
bool printAt(int initiate) { return notFamily1() && value(gSetup.gPrintInitiate) == initiate; }
bool timeOfDayV() { return printAt(1) && protocolVariant() != 1; }
bool timeOfDayM() { return printAt(1) && protocolVariant() == 1; }
bool intervalV() { return printAt(2) && protocolVariant() != 1; }
bool intervalM() { return printAt(2) && protocolVariant() == 1; }

// The V425 and ZR1LE variants keep only the short print list, which differs in both its bit layout
// and its text width.
bool shortPrintList() { return gTemplateV425 != 0 || gTemplateZR1LE != 0; }

// The entries the V425 and ZR1LE variants keep, and the bit of each.
struct EntryBit {
    int entry;
    int bit;
};
// The short list has eight entries. On the write, entry 2 sets bit 4 as well as bit 3, while the
// read takes entry 2 from bit 3 alone.
const EntryBit kShortList[] = {{2, 3}, {5, 15}, {6, 16}, {7, 17}, {8, 18}, {9, 22}, {10, 30}, {11, 31}};

// Entries 0..19 are bits 0..19; entries 35..37 ride on bits 20..22.
int entryOfBit(int k) { return k <= 19 ? k : k + 15; }

// A value of 1 or -1 counts as ticked. A value of 0, 2 or text with no number does not.
bool ticked(const std::string& entry) { return std::fabs(value(entry)) == 1; }

void readPrintList() {
    std::string answer;
    const ReadOutcome out = readItem(answer, "v16,00", "Print: Print List", 2, &gReadResult);
    // An aborted or failed read leaves the print list as it was and shows no message.
    if (out != ReadOutcome::Value && out != ReadOutcome::Empty) return;
    if (!printListFromHex(answer)) ShowErrorMessage("Error loading print list.");
}

} // namespace

bool printListFromHex(const std::string& answer) {
    std::string hex = answer;
    // The answer is padded on the left to ten characters, so "3F" becomes "000000003F". Only the
    // first ten characters of a longer answer are ever looked at.
    if (hex.size() < 10) hex.insert(0, 10 - hex.size(), '0');
    std::string bits;
    for (size_t i = 0; i < 10; ++i) {
        const char c = hex[i];
        int v = -1;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        // A character that is not a hexadecimal digit adds no bits. Two such characters among the
        // ten leave 32 bits instead of 40.
        if (v < 0) continue;
        // Each digit is written out most significant bit first. The whole text then reads as one
        // binary number whose rightmost character is bit 0.
        for (int b = 3; b >= 0; --b) bits.push_back((v >> b) & 1 ? '1' : '0');
    }
    // Bit k is the k-th character from the right; a bit past the text stops the list there.
    auto bit = [&](int k, char& out) {
        if (size_t(k) >= bits.size()) return false;
        out = bits[bits.size() - 1 - size_t(k)];
        return true;
    };
    auto& list = gSetup.gPrintList;
    char b = '0';
    // The short form needs bits up to 31, which means eight valid digits. It stores the bit
    // character itself, '0' or '1'.
    if (shortPrintList()) {
        for (const EntryBit& e : kShortList) {
            if (!bit(e.bit, b)) return false;
            list[size_t(e.entry)] = std::string(1, b);
        }
        return true;
    }
    // The full form needs 23 bits, which is six valid digits. It fills entries 0..19 and 35..37.
    for (int k = 0; k <= 22; ++k) {
        if (!bit(k, b)) return false;
        list[size_t(entryOfBit(k))] = b == '1' ? "1" : "0";
    }
    return true;
}

std::string printListToHex() {
    const auto& list = gSetup.gPrintList;
    char text[16];
    if (shortPrintList()) {
        // The short form builds a 32-bit mask and prints it as eight zero-padded digits. For
        // example, entries 2 and 5 set give bits 3, 4 and 15, which is 0x8018, written as
        // "00008018". Here any nonzero value counts as set, unlike ticked.
        uint32_t mask = 0;
        auto set = [&](int k, bool on) {
            if (on) mask |= uint32_t(1) << k;
        };
        for (const EntryBit& e : kShortList) set(e.bit, value(list[size_t(e.entry)]) != 0);
        set(4, value(list[2]) != 0);
        std::snprintf(text, sizeof text, "%08X", mask);
        return text;
    }
    uint64_t mask = 0;
    // The family is taken from the running download's flag, not from the upload's flag.
    if (gDownloadFamilyZR1) {
        for (int k = 0; k <= 22; ++k)
            if (ticked(list[size_t(entryOfBit(k))])) mask |= uint64_t(1) << k;
    } else {
        // Outside the ZR1 family, entry k maps straight to bit k, for k from 0 to 36.
        for (int k = 0; k <= 36; ++k)
            if (ticked(list[size_t(k)])) mask |= uint64_t(1) << k;
    }
    // Bits 0 and 3 and those above 21 are not the instrument's to take.
    mask &= 0x3FFFF6;
    // The masked value fits in 22 bits, so the cast drops nothing. This text has no padding:
    // entries 1 and 4 ticked give mask 0x12, written as "12".
    std::snprintf(text, sizeof text, "%X", unsigned(mask));
    return text;
}

namespace {
// The text is built at write time, so it always reflects the entries as they stand when the print
// list download runs.
void writePrintList() { WriteItemWithProgress("v16,00", printListToHex(), "Print : Print List"); }
} // namespace

// The pulse assignment is read and written first. On the write, endIf stops the table right after
// it when family 1 has pulse output off.
const std::vector<Row>& pulseOutputRows() {
    static const std::vector<Row> rows = {
        rd("v11,01", TEXT_FIELD(gAssignPulseOut), "Pulse: Assign Pulse Out"),
        rd("v11,02", TEXT_FIELD(gPulseType), "Pulse: Pulse Type", notFamily1),
        rd("v11,03", TEXT_FIELD(gPulseValue), "Pulse: Pulse Value"),
        rd("v11,04", TEXT_FIELD(gPulseWidth), "Pulse: Pulse Width"),
        wr("v11,01", TEXT_FIELD(gAssignPulseOut), "Pulse : Assgn pulse out"),
        endIf(W, pulseOff),
        wr("v11,02", TEXT_FIELD(gPulseType), "Pulse : Pulse Type", notFamily1),
        wr("v11,03", TEXT_FIELD(gPulseValue), "Pulse : Pulse Value"),
        wr("v11,04", TEXT_FIELD(gPulseWidth), "Pulse: Pulse Width"),
    };
    return rows;
}

// On the upload, the selector read runs first, except on family 1, and a failed selector ends the
// group. Family 1 reads and writes the current range at "v12,08", while the other families use
// "v12,02".
const std::vector<Row>& currentOutputRows() {
    static const std::vector<Row> rows = {
        withLabel(withItem(rdSelect(nullptr, "", notFamily1), outputSelector),
                  [](int n) { return "Select " + outputPrefix(n); }),
        endIf(R, outputSelectFailed),
        withLabel(rd("v12,01", OUT(AssignCurrentOut), ""), [](int n) { return outputPrefix(n) + " Assign Current Out"; }),
        withLabel(rd("v12,03", OUT(LowScale), ""), [](int n) { return outputPrefix(n) + ": Low Scale"; }),
        withLabel(rd("v12,04", OUT(FullScale), ""), [](int n) { return outputPrefix(n) + ": Full Scale"; }),
        withLabel(rd("v12,05", OUT(TimeConstant), ""), [](int n) { return outputPrefix(n) + ": Time Constant"; }),
        withLabel(rd("v12,02", OUT(CurrentRange), "", notFamily1),
                  [](int n) { return outputPrefix(n) + ": Current Range"; }),
        withLabel(rd("v12,08", OUT(CurrentRange), "", family1),
                  [](int n) { return outputPrefix(n) + ": Current Range"; }),

        // The writer sends the output number as the selector's value.
        withValue(withLabel(wr("v12,00", Field{}, "", notFamily1), [](int n) { return "Select " + outputPrefix(n); }),
                  [](int n) { return fnStr(n); }),
        endIf(W, outputSelectFailed),
        withLabel(wr("v12,01", OUT(AssignCurrentOut), ""), [](int n) { return outputPrefix(n) + ": Usage"; }),
        withLabel(wr("v12,03", OUT(LowScale), ""), [](int n) { return outputPrefix(n) + ": Low Scale"; }),
        withLabel(wr("v12,04", OUT(FullScale), ""), [](int n) { return outputPrefix(n) + ": Full Scale"; }),
        withLabel(wr("v12,05", OUT(TimeConstant), ""), [](int n) { return outputPrefix(n) + ": Time Constant"; }),
        withLabel(wr("v12,02", OUT(CurrentRange), "", notFamily1),
                  [](int n) { return outputPrefix(n) + ": Current Range"; }),
        withLabel(wr("v12,08", OUT(CurrentRange), "", family1),
                  [](int n) { return outputPrefix(n) + ": Current Range"; }),
    };
    return rows;
}

const std::vector<Row>& relayRows() {
    // The read order puts the limit before the width. The write order sends the width first, and
    // then sends the limit and hysteresis only as the function and mode held in the record allow.
    static const std::vector<Row> rows = {
        withLabel(withItem(rd(nullptr, RELAY(Function), ""), relayItem<Function>),
                  [](int n) { return relayPrefix(n) + ": Usage"; }),
        withLabel(withItem(rd(nullptr, RELAY(Mode), "", nullptr, signedForRelays12), relayItem<Mode>),
                  [](int n) { return relayPrefix(n) + ": Mode"; }),
        withLabel(withItem(rd(nullptr, RELAY(LimitSetpoint), ""), relayItem<Limit>),
                  [](int n) { return relayPrefix(n) + ": Limit Set Point"; }),
        withLabel(withItem(rd(nullptr, RELAY(PulseWidth), ""), relayItem<Width>),
                  [](int n) { return relayPrefix(n) + ": Pulse Width"; }),
        withLabel(withItem(rd(nullptr, RELAY(Hysterisis), "", nullptr, signedForRelays12), relayItem<Hysteresis>),
                  [](int n) { return relayPrefix(n) + ": Hysterisis"; }),
        withLabel(withItem(rd(nullptr, RELAY(RelayNDelay), ""), relayItem<Delay>),
                  [](int n) { return relayPrefix(n) + ": Relay Delay"; }),
        withLabel(withItem(rd(nullptr, RELAY(PresetLabel), "", leOrNj582), relayItem<Preset>),
                  [](int n) { return relayPrefix(n) + ": Preset Label"; }),

        withLabel(withItem(wr(nullptr, RELAY(Function), ""), relayItem<Function>),
                  [](int n) { return relayPrefix(n) + ": Usage"; }),
        withLabel(withItem(wr(nullptr, RELAY(Mode), ""), relayItem<Mode>),
                  [](int n) { return relayPrefix(n) + ": Mode"; }),
        withLabel(withItem(wr(nullptr, RELAY(PulseWidth), ""), relayItem<Width>),
                  [](int n) { return relayPrefix(n) + ": Width"; }),
        withLabel(withItem(wr(nullptr, RELAY(LimitSetpoint), "", relayHasLimit), relayItem<Limit>),
                  [](int n) { return relayPrefix(n) + ": Limit set point"; }),
        withLabel(withItem(wr(nullptr, RELAY(Hysterisis), "", relayHasHysteresis), relayItem<Hysteresis>),
                  [](int n) { return relayPrefix(n) + ": Hysterisis"; }),
        withLabel(withItem(wr(nullptr, RELAY(RelayNDelay), ""), relayItem<Delay>),
                  [](int n) { return relayPrefix(n) + ": Relay Delay"; }),
        withLabel(withItem(wr(nullptr, RELAY(PresetLabel), "", leOrNj582), relayItem<Preset>),
                  [](int n) { return relayPrefix(n) + ": Preset Label"; }),
    };
    return rows;
}

// The fixed "2" row is the one downloadSerialUsage runs in the driver's key pass, ahead of the
// group writers.
const std::vector<Row>& commRows() {
    static const std::vector<Row> rows = {
        rd("v14,04", TEXT_FIELD(gCommBaudRate), "Comm. Baud Rate"),
        rd("v14,01", TEXT_FIELD(gCommRS232Usage), "Comm. RS232 Usage"),
        rd("v14,08", TEXT_FIELD(gCommLineFeed), "Comm. LineFeed"),
        wrConst(WD, "v14,01", "2", "RS232 Usage"),
        wr("v14,04", TEXT_FIELD(gCommBaudRate), "Comm: Baud Rate"),
        wr("v14,01", TEXT_FIELD(gCommRS232Usage), "Comm: RS232"),
        wr("v14,08", TEXT_FIELD(gCommLineFeed), "Comm: Line Feed"),
    };
    return rows;
}

// The reads fill in defaults for empty answers, then readParity may switch the card option. Every
// write depends on that option, so after an upload changes the option, the next download follows
// it.
const std::vector<Row>& networkRows() {
    static const std::vector<Row> rows = {
        rd("v15,01", TEXT_FIELD(gNetProtocol), "Network: Protocol", nullptr, emptyTo0),
        rd("v15,03", TEXT_FIELD(gNetDeviceID), "Network: Device ID", nullptr, emptyTo1),
        rd("v15,04", TEXT_FIELD(gNetBaudRate), "Network: Baud Rate", nullptr, emptyTo5),
        call(R, readParity),
        wr("v15,01", TEXT_FIELD(gNetProtocol), "Network: Protocol", networkCard),
        wr("v15,03", TEXT_FIELD(gNetDeviceID), "Network: Device ID", networkCard),
        wr("v15,04", TEXT_FIELD(gNetBaudRate), "Network: Baud Rate", networkCard),
        wr("v15,05", TEXT_FIELD(gNetParity), "Network: Parity", networkCard),
    };
    return rows;
}

// The first row ends the read table on any family other than family 1. On the write, modem control
// goes last, and the other modem items are sent only when the record holds control 1.
const std::vector<Row>& modemRows() {
    static const std::vector<Row> rows = {
        endIf(R, notFamily1),
        rd("v17,00", TEXT_FIELD(gModemControl), "Modem: Modem Control"),
        rd("v17,01", TEXT_FIELD(gModemAutoAnswer), "Modem: Modem Auto-Answer"),
        startingEmpty(rd("v17,02", TEXT_FIELD(gModemPhoneNumber), "Modem: Phone Number", nullptr, phoneNumber)),
        rd("v17,03", TEXT_FIELD(gModemCallOutTime), "Modem: Call Out Time"),
        rd("v17,07", TEXT_FIELD(gModemCallOutDay), "Modem: Call Out Day", fam1NotLE),
        rd("v17,04", TEXT_FIELD(gModemCallOnError), "Modem: Call On Error/Alarm"),
        rd("v17,05", TEXT_FIELD(gModemRedials), "Modem: Redials"),
        rd("v17,06", TEXT_FIELD(gModemHangup), "Modem: Hangup If Inactive"),
        wr("v17,01", TEXT_FIELD(gModemAutoAnswer), "Modem: Modem Auto-Answer", modemControl1),
        wr("v17,02", TEXT_FIELD(gModemPhoneNumber), "Modem: Phone Number", modemControl1),
        wr("v17,03", TEXT_FIELD(gModemCallOutTime), "Modem: Call Out Time", modemControl1),
        wr("v17,07", TEXT_FIELD(gModemCallOutDay), "Modem: Call Out Day", modemControl1NotLE),
        wr("v17,04", TEXT_FIELD(gModemCallOnError), "Modem: Call On Error/Alarm", modemControl1),
        wr("v17,05", TEXT_FIELD(gModemRedials), "Modem: Redials", modemControl1),
        wr("v17,06", TEXT_FIELD(gModemHangup), "Modem: Hangup If Inactive", modemControl1),
        wr("v17,00", TEXT_FIELD(gModemControl), "Modem: Modem Control"),
    };
    return rows;
}

// The one WD row here is the print initiate that downloadPrintInitiate sends early. It is written
// again later among the ordinary writes.
const std::vector<Row>& printRows() {
    static const std::vector<Row> rows = {
        rd("v16,01", TEXT_FIELD(gPrintInitiate), "Print: Print Initiate", notFamily1),
        rd("v16,02", TEXT_FIELD(gPrintInterval), "Print: Print Interval", vFormTimes),
        rd("v16,03", TEXT_FIELD(gPrintTime), "Print: Print Time of day", vFormTimes),
        rd("m16,02", TEXT_FIELD(gPrintInterval), "Print: Print Interval", mFormTimes),
        rd("m16,03", TEXT_FIELD(gPrintTime), "Print: Print Time of day", mFormTimes),
        rd("v16,04", TEXT_FIELD(gEnablePrintKey), "Print : Enable print key", family1),
        rd("v16,05", TEXT_FIELD(gPrintEndOfBatch), "Print : Print end of batch", family1),
        rd("v16,12", TEXT_FIELD(gClearTotal), "Print : Clear Total After Print", family1),
        rd("v16,14", TEXT_FIELD(gDatalogOnly), "Print : Datalog Only", family1),
        rd("v14,01", TEXT_FIELD(gOutputFormat), "Print : Output Format", family1),
        rd("v16,06", TEXT_FIELD(gPageLength), "Print : Page Length", family1),
        rd("v16,07", TEXT_FIELD(gTopMargin), "Print : Top Margin", family1),
        call(R, readPrintList),

        wd("v16,01", TEXT_FIELD(gPrintInitiate), "Print Initiate", notFamily1),

        wr("v16,03", TEXT_FIELD(gPrintTime), "Print : Print time of day", family1, sixDigits),
        wr("v16,02", TEXT_FIELD(gPrintInterval), "Print : Print interval", family1, sixDigits),
        wr("v16,04", TEXT_FIELD(gEnablePrintKey), "Print : Enable print key", family1, absNumberText),
        wr("v16,05", TEXT_FIELD(gPrintEndOfBatch), "Print : Print end of batch", fam1Batcher, absNumberText),
        wr("v16,12", TEXT_FIELD(gClearTotal), "Print : Enable Clear Total After Print", family1, absNumberText),
        wr("v16,14", TEXT_FIELD(gDatalogOnly), "Print : Datalog Only", family1, absNumberText),
        wr("v14,01", TEXT_FIELD(gOutputFormat), "Print : Output Format", family1, absNumberText),
        wr("v16,06", TEXT_FIELD(gPageLength), "Print : Page Length", family1, absNumberText),
        wr("v16,07", TEXT_FIELD(gTopMargin), "Print : Top Margin", family1, absNumberText),
        wr("v16,01", TEXT_FIELD(gPrintInitiate), "Print : Print Inititate", notFamily1),
        wr("v16,03", TEXT_FIELD(gPrintTime), "Print : Print time of day", timeOfDayV, fourDigits),
        wr("m16,03", TEXT_FIELD(gPrintTime), "Print : Print time of day", timeOfDayM, fourDigits),
        wr("v16,02", TEXT_FIELD(gPrintInterval), "Print : Print interval", intervalV, fourDigits),
        wr("m16,02", TEXT_FIELD(gPrintInterval), "Print : Print interval", intervalM, fourDigits),
    };
    return rows;
}

// Both of these run only the WD rows of their tables, as the key items the driver writes before
// the group writers.
void downloadPrintInitiate() { runRows(printRows(), WD); }
void downloadSerialUsage() { runRows(commRows(), WD); }

namespace {
// The print list has its own writer table, so DownloadPrintList can send it apart from
// DownloadPrint. The upload reads it inside printRows.
const std::vector<Row>& printListRows() {
    static const std::vector<Row> rows = {call(W, writePrintList)};
    return rows;
}

// Registration happens during static initialisation. The lambda restores all three option notes to
// their start values.
const bool registered = plat::registerStateReset([] { state = {}; });
} // namespace

} // namespace xfer

using xfer::Dir;
using xfer::runRows;

namespace {
// Output 2 does not exist on family 1; there are three records at most.
bool outputExists(int n, int16_t family1Copy) { return n >= 0 && n <= 2 && (n == 0 || !family1Copy); }
// Only relay indexes 0..3 run the relay table. Any other index skips it, which keeps kRelayItems
// from being read outside its rows.
bool relayExists(int n) { return n >= 0 && n <= 3; }
} // namespace

void UploadPulseOutput() { runRows(xfer::pulseOutputRows(), Dir::R); }
// The upload judges family 1 by gUploadFamilyZR1, so on that family index 1 runs nothing.
void UploadCurrentOutput(int n) {
    if (outputExists(n, gUploadFamilyZR1)) runRows(xfer::currentOutputRows(), Dir::R, n);
}
void UploadRelay(int n) {
    if (relayExists(n)) runRows(xfer::relayRows(), Dir::R, n);
}
void UploadComm() { runRows(xfer::commRows(), Dir::R); }
void UploadNetwork() { runRows(xfer::networkRows(), Dir::R); }
void UploadPrint() { runRows(xfer::printRows(), Dir::R); }
void UploadModem() { runRows(xfer::modemRows(), Dir::R); }
void DownloadPulseOutput() { runRows(xfer::pulseOutputRows(), Dir::W); }
void DownloadCurrentOutput(int n) {
    // The download judges the family by gDownloadFamilyZR1 instead, the same flag that
    // printListToHex reads.
    if (outputExists(n, gDownloadFamilyZR1)) runRows(xfer::currentOutputRows(), Dir::W, n);
}
void DownloadRelay(int n) {
    if (relayExists(n)) runRows(xfer::relayRows(), Dir::W, n);
}
void DownloadComm() { runRows(xfer::commRows(), Dir::W); }
void DownloadNetwork() { runRows(xfer::networkRows(), Dir::W); }
void DownloadModem() { runRows(xfer::modemRows(), Dir::W); }
void DownloadPrint() { runRows(xfer::printRows(), Dir::W); }
// The print list is sent only through this call. DownloadPrint does not include it.
void DownloadPrintList() { runRows(xfer::printListRows(), Dir::W); }
