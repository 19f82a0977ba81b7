// The item protocol: device id, echo of every character, reply words, retries
// and resynchronisation, over whichever line is selected.
#include "link/link.h"
#include "link/link_internal.h"
#include "link/modem.h"

#include "platform/clock.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/state.h"

#include <algorithm>

namespace {

constexpr int kAttempts = 3;
// No reply is longer than this; more means the line is babbling.
constexpr size_t kMaxReply = 4096;
// However long a reply keeps trickling in, it ends this long after its first deadline.
constexpr int64_t kMaxReplyExtension = 10000;
// Brings the instrument's command parser back to a known state, cutting off a half-sent command.
const std::string kResync = "\x1b\x1b\x1b\x1b\r\r";

struct ProtocolState {  // the protocol's globals, at their start values
    // A command begun on the line and neither finished (its CR sent) nor cut off
    // by a resynchronisation: nothing else may go out before one of the two.
    bool commandOpen = false;
    // The last exchange got a reply: its CR answered by a framed text, whatever
    // the text. An echo alone is no reply: a converter with local echo echoes
    // every byte in front of an instrument that is gone.
    bool replied = false;
    // Nothing is waited for beyond this point on the clock (-1: no limit).
    int64_t endLimit = -1;
};
ProtocolState state;
bool& gCommandOpen = state.commandOpen;
bool& gReplied = state.replied;
int64_t& gEndLimit = state.endLimit;

// No further attempt starts: Stop, the link given up, or the end limit passed.
// Inside an exchange none of them counts but the limit: a command once begun
// is finished.
bool aborted() { return comm::pastEndLimit() || gCommAbort != 0; }

// The end limit only: what may end a wait inside an exchange or a resync.
bool limitPassed() { return comm::pastEndLimit(); }

// A deadline brought forward to the end limit.
int64_t limited(int64_t deadline) { return gEndLimit >= 0 ? std::min(deadline, gEndLimit) : deadline; }

// Item codes are plain ASCII.
bool hasBadChar(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 32 || u > 126;
    });
}

// "d" and two digits: anything else would address no instrument or the wrong one.
bool validDeviceId(const std::string& id) {
    return id.size() == 3 && id[0] == 'd' && std::isdigit(static_cast<unsigned char>(id[1])) &&
           std::isdigit(static_cast<unsigned char>(id[2]));
}

void removeAll(std::string& s, char c) { s.erase(std::remove(s.begin(), s.end(), c), s.end()); }

// Waits on the line until cond() holds, the deadline or the end limit passes,
// or the line goes down. Returns cond().
template <class Cond>
bool waitLine(comm::Transport& line, int64_t deadline, Cond cond) {
    auto& clk = plat::clock();
    return clk.waitFor(std::max<int64_t>(0, limited(deadline) - clk.nowMs()),
                       [&] { return cond() || limitPassed() || !line.isOpen(); }) &&
           cond();
}

// A pause of the protocol, cut short only by the end limit.
void pause(int64_t ms) {
    if (gEndLimit >= 0) ms = std::min(ms, std::max<int64_t>(0, gEndLimit - plat::clock().nowMs()));
    fnWaitMs(ms, limitPassed);
}

// The pause after each exchange on the models of the second and RQV families.
void familyPause() {
    if (IsFlagClear(FLAG_FAMILY_ZR1)) pause(100);
}

bool echoPhase(comm::Transport& line, bool net, const std::string& text, std::string& reply, int64_t deadline) {
    // Collect until as many characters as were sent are there (a late LF of
    // the previous reply does not count), then take whatever else is pending.
    auto take = [&] {
        std::string got = line.readAll();
        if (net) removeAll(got, '\0');
        reply += got;
    };
    auto enough = [&] {
        if (line.bytesAvailable() > 0) take();
        return static_cast<size_t>(std::count_if(reply.begin(), reply.end(), [](char c) { return c != '\n'; })) >=
               text.size();
    };
    waitLine(line, deadline, enough);
    if (line.bytesAvailable() > 0) take();
    removeAll(reply, '\n');
    if (net) return fnTrim(reply) == fnTrim(text);
    return reply == text;
}

bool replyPhase(comm::Transport& line, bool net, std::string& reply, int64_t deadline) {
    auto& clk = plat::clock();
    const int64_t hardEnd = deadline + kMaxReplyExtension;
    size_t end = std::string::npos;
    while (end == std::string::npos && clk.nowMs() < limited(deadline)) {
        if (!waitLine(line, deadline, [&] { return line.bytesAvailable() > 0; })) break;
        std::string got = line.readAll();
        if (net) removeAll(got, '\0');
        removeAll(got, '\n');
        reply += got;
        // Network replies are trimmed before the frame is looked for: a blank of
        // line noise ahead of the CR's echo would otherwise make that echo look
        // like the closing CR of an empty reply. Only the front: a blank at the
        // end of a chunk may be inside the value still on its way.
        if (net) reply = fnLTrim(reply);
        if (reply.size() > kMaxReply) return false;
        end = reply.find('\r', 1);
        if (end == std::string::npos) deadline = std::min(deadline + 100, hardEnd);
    }
    if (end == std::string::npos) return false;
    // The reply ends at its CR: noise that came in the same read after it is no part of the value.
    reply.erase(end + 1);
    if (net) reply = fnTrim(reply);
    // The instrument echoes the CR before it answers; anything else first is line noise
    // that would otherwise pass for the value.
    if (reply.empty() || reply.front() != '\r') return false;
    reply.erase(0, 1);
    if (!reply.empty() && reply.back() == '\r') reply.pop_back();
    return true;
}

// Discards what is pending before an exchange. Nothing is waited for: what
// comes later is either no part of an echo (a late LF) or fails it, and the
// attempt is retried.
void drainLine() { comm::currentLine().readAll(); }

} // namespace

std::string fnDeviceId() { return "d" + fnFormat(fnVal(gSetup.gCommDeviceID), "00"); }

int16_t fnReplyCode(const std::string& word) {
    if (word == "OK") return kReplyOk;
    if (word == "READ ONLY ITEM") return kReplyReadOnly;
    if (word == "COMMAND NOT FOUND") return kReplyNotFound;
    if (word == "INVALID COMMAND") return kReplyInvalid;
    if (word == "INACTIVE ITEM") return kReplyInactive;
    if (word == "BAD VALUE") return kReplyBadValue;
    return kReplyOk;
}

bool fnCommWriteRead(const std::string& text, std::string& reply, bool echoMode) {
    reply.clear();
    comm::Transport& line = comm::currentLine();
    const bool net = comm::networkLine();
    if (!line.isOpen() || limitPassed()) return false;
    if (!line.write(text)) return false;
    // The device id and the item begin a command; the CR (the one text sent
    // in reply mode) completes it for the instrument, answered or not.
    gCommandOpen = echoMode;
    const int64_t deadline = plat::clock().nowMs() + 2 * (static_cast<int64_t>(gReplyTimeout) + 100);
    return echoMode ? echoPhase(line, net, text, reply, deadline) : replyPhase(line, net, reply, deadline);
}

namespace {

// One exchange: device id and item (with its value) each echoed, then CR and the reply.
// Once begun, it runs to its end whatever Stop says: an abort takes effect
// between exchanges. A command left half-sent (a wrong or missing echo) is cut
// off by a resynchronisation before the next one begins.
// A value read never holds a control character (the link refuses to send one),
// so a reply to a read that holds one is line noise and fails the attempt.
bool exchange(const std::string& deviceId, const std::string& command, std::string& reply, bool readsValue) {
    const ModemExchangeGuard overTheCall;
    if (gCommandOpen) fnResyncComm();
    drainLine();
    const bool echoed = fnCommWriteRead(deviceId, reply, true) && fnCommWriteRead(command, reply, true);
    gReplied = echoed && fnCommWriteRead("\r", reply, false);
    if (gReplied && !(readsValue && firstControlChar(reply) >= 0)) return true;
    fnResetCommPort();
    reply.clear();
    return false;
}

} // namespace

bool fnReadExchange(const std::string& deviceId, const std::string& item, std::string& reply) {
    if (!exchange(deviceId, item, reply, true)) return false;
    fnCommTrace("recvd   <" + item + "> : = " + (fnIsSecretItem(item) ? comm::kSecretMask : reply));
    return true;
}

bool fnModifyExchange(const std::string& deviceId, const std::string& item, const std::string& value,
                      std::string& reply) {
    if (!exchange(deviceId, item + value, reply, false)) return false;
    reply = fnPrintableOnly(reply);
    fnCommTrace("sent   <" + item + "> = " + (fnIsSecretItem(item) ? comm::kSecretMask : value) + "\tRcvd: " + reply);
    return true;
}

bool fnReadItem(const std::string& deviceId, const std::string& item, std::string& reply) {
    reply.clear();
    gNoAnswer = 0;
    if (!validDeviceId(deviceId) || hasBadChar(item)) {
        gReplyStatus = kReplyNone;
        gReadFailed = -1;
        return false;
    }
    // Unanswered only when an attempt went out and none got a reply.
    bool tried = false, replied = false;
    for (int attempt = 1; attempt <= kAttempts && !aborted(); ++attempt) {
        const bool ok = fnReadExchange(deviceId, item, reply);
        tried = true;
        replied = replied || gReplied;
        familyPause();
        const std::string word = fnUCase(fnTrim(reply));
        gReplyStatus = ok ? fnReplyCode(word) : static_cast<int16_t>(kReplyNone);
        if (ok && (gReplyStatus == kReplyInvalid || gReplyStatus == kReplyNotFound)) break;
        if (ok) {
            gPortResetCount = 0;
            if (gReplyStatus == kReplyInactive) reply.clear();
            return true;
        }
        fnResyncComm();
    }
    reply.clear();
    gReadFailed = -1;
    gNoAnswer = tried && !replied ? -1 : 0;
    return false;
}

bool fnModifyItem(const std::string& deviceId, const std::string& item, const std::string& value) {
    gNoAnswer = 0;
    // A control character would end or cut off the command on the line; letters
    // and signs of 128..255 go out as they are.
    if (!validDeviceId(deviceId) || hasBadChar(item) || firstControlChar(value) >= 0) {
        gReplyStatus = kReplyNone;
        gWriteFailed = -1;
        return false;
    }
    std::string reply;
    // Unanswered only when an attempt went out and none got a reply.
    bool tried = false, replied = false;
    for (int attempt = 1; attempt <= kAttempts && !aborted(); ++attempt) {
        const bool ok = fnModifyExchange(deviceId, item, value, reply);
        tried = true;
        replied = replied || gReplied;
        familyPause();
        reply = fnTrim(reply);
        gReplyStatus = fnReplyCode(reply);
        if (ok && (reply == "OK" || reply == "INACTIVE ITEM")) {
            gPortResetCount = 0;
            return true;
        }
        if (reply == "READ ONLY ITEM") {
            gPortResetCount = 0;
            return false;
        }
        fnResyncComm();
    }
    gWriteFailed = -1;
    gNoAnswer = tried && !replied ? -1 : 0;
    return false;
}

void fnResyncComm() {
    // Sent whatever Stop says: it is what cuts off a half-sent command before
    // anything else goes out. Only the end limit shortens its waits.
    comm::Transport& line = comm::currentLine();
    if (line.isOpen() && line.write(kResync)) gCommandOpen = false;
    pause(200);
    // A chattering line would keep this going for ever: give up after 2 s.
    const int64_t end = limited(plat::clock().nowMs() + 2000);
    while (line.isOpen() && line.bytesAvailable() > 0 && !limitPassed() && plat::clock().nowMs() < end) {
        line.readAll();
        pause(50);
    }
}

namespace comm {

bool commandOpen() { return gCommandOpen; }

void cutOpenCommand() {
    if (!gCommandOpen) return;
    Transport& line = currentLine();
    if (line.isOpen() && line.write(kResync)) {
        line.flush();
        gCommandOpen = false;
    }
}

void setEndLimit(int64_t atMs) { gEndLimit = atMs; }

bool pastEndLimit() { return gEndLimit >= 0 && plat::clock().nowMs() >= gEndLimit; }

} // namespace comm

namespace {
const bool registered = plat::registerStateReset([] { state = {}; });
} // namespace
