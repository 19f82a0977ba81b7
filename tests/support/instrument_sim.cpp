/*
 * Simulates an instrument for tests, on a pseudo-terminal or on a loopback TCP port. A background
 * thread reads the PC's bytes and paces them at the configured baud. It echoes each byte and
 * parses commands of the form d, a two-digit unit, an item code and an optional value. It queues
 * framed replies with their timing. Items hold a value per model, and some hold a copy per
 * selection of a selector item. Faults inject misbehaviour such as silence, wrong echoes, drops,
 * late, split or garbled replies and chatter. lineState tells a test clock whether anything is
 * still moving. One recursive mutex guards all shared state.
 */
#include "support/instrument_sim.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "support/sim_items.h"

namespace sim {
namespace {

// Monotonic microseconds. Every timestamp in the queues uses this clock.
int64_t nowUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// A non-empty script answers ahead of every other rule. An action answers a modify instead of
// storing the value. value is the copy used when no scoped copy applies.
struct Item {
    std::string value;
    bool readOnly = false;
    bool inactive = false;
    std::function<std::string(const std::string&)> action;
    std::deque<std::string> script;
    // Values per selection, for an item that a selector scopes (see scopeOf).
    std::map<std::string, std::string> scoped;
};

// Bytes the instrument sends: released after delayUs, one byte every gapUs.
// A segment with lateMs holds back everything sent from there on that long.
struct Segment {
    // Counted from the arrival time of the byte that caused the segment (see schedule).
    int64_t delayUs = 0;
    std::string bytes;
    // Added to the earliest start of each following byte, on top of the character time.
    int64_t gapUs = 0;
    // schedule ignores the bytes of a segment that has lateMs; only the wait counts.
    int64_t lateMs = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// O_NONBLOCK is added to the flags already set, leaving the rest as they were.
void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

} // namespace

struct InstrumentSim::Impl {
    // Recursive because closeClient takes the lock again while run already holds it.
    mutable std::recursive_mutex mu;
    int model = 1;
    // The two-digit device number a command must carry to get an answer.
    int unit = 1;
    std::map<std::string, Item> items;
    Faults faults;
    // One entry for each command to this unit that has the d-and-digits form, including ones
    // dropped or left unanswered.
    std::vector<Command> log;
    // rx gets every byte received, even while silent; tx gets every byte sent.
    std::string rx, tx;
    // Parser
    std::string cmd;
    bool ignoring = false;  // a silenced command: no echo up to its CR or ESC

    // I/O (the thread's own)
    std::thread thread;
    std::atomic<bool> quit{false};
    // Set from the test thread by dropConnection and consumed by the I/O thread.
    std::atomic<bool> dropRequest{false};
    // An eventfd that wakes ppoll when a test changes something.
    int wakeFd = -1;
    int ptyMaster = -1, ptySlave = -1;
    int listenFd = -1, clientFd = -1;
    // Bytes from the PC, each with the time it counts as arrived. outQ holds bytes for the PC,
    // each with the time it is due.
    std::deque<std::pair<int64_t, char>> inQ;
    std::deque<std::pair<int64_t, char>> outQ;
    // lastIn and lastOut are when the last byte in each direction finishes on the wire, so bytes
    // queue one after another. A nextChatter of 0 means no chatter is scheduled.
    int64_t lastIn = 0, lastOut = 0, nextChatter = 0;
    // Set by answer when the dropAfter count runs out; run then closes the TCP client.
    bool dropNow = false;
    bool writing = false;  // the thread is handing bytes to the line
    bool holding = false;  // Faults::holdEchoAt reached: no byte is taken until released
    // A late answer (Faults::lateReplyMs, lateEchoMs): the entries of outQ from
    // latePos on wait, for lateLeftMs on the test's clock when lateOnClock,
    // else until lateUntilUs in real time (-1: nothing held).
    long latePos = -1;
    int64_t lateLeftMs = 0;
    int64_t lateUntilUs = 0;
    bool lateOnClock = false;
    // TCP: the PC's end, by the address the instrument sees it at.
    sockaddr_storage pcAddr{};
    socklen_t pcAddrLen = 0;
    // A cached descriptor found by pcSocket, checked again before each use.
    int pcFd = -1;

    // The pseudo-terminal wins over TCP. The result is -1 when neither a terminal nor a client is
    // connected.
    int dataFd() const { return ptyMaster >= 0 ? ptyMaster : clientFd; }

    // ---- the instrument ------------------------------------------------

    // True while the echo is held; reaching the hold point starts holding.
    bool holdHere(char c) {
        // Once holding, every later byte waits too, not just the one that matched.
        if (holding) return true;
        // The match is on the whole command text so far. For example, holdEchoAt "d01" holds when
        // '1' follows "d0". ESC, silenced and ignored bytes are never held.
        if (faults.holdEchoAt.empty() || faults.silent || ignoring || c == '\x1b' || cmd + c != faults.holdEchoAt)
            return false;
        // One-shot: the hold point is cleared as it is reached.
        faults.holdEchoAt.clear();
        holding = true;
        return true;
    }

    // One byte from the PC; what to send goes into out.
    void onByte(char c, std::vector<Segment>& out) {
        // Recorded before the silent check, so received() shows bytes a silent instrument ignored.
        rx += c;
        if (faults.silent) return;
        // ESC drops the command being typed and ends a silenced one. It is echoed even then.
        if (c == '\x1b') {
            cmd.clear();
            ignoring = false;
            out.push_back({0, std::string(1, c), 0});
            return;
        }
        // A silenced command's bytes are neither echoed nor parsed until its CR.
        if (ignoring) {
            if (c == '\r') {
                ignoring = false;
                cmd.clear();
            }
            return;
        }
        // These faults count commands, so they act on the first byte only. A bare CR starts no
        // command.
        if (cmd.empty() && c != '\r') {
            if (faults.silentCommands > 0) {
                --faults.silentCommands;
                ignoring = true;
                return;
            }
            if (faults.wrongEcho > 0) {
                --faults.wrongEcho;
                cmd += c;
                // Flipping bit 0x20 turns 'd' into 'D'. The true byte still goes into cmd, so the
                // command parses and is answered normally.
                out.push_back({0, std::string(1, static_cast<char>(c ^ 0x20)), 0});
                return;
            }
        }
        // The late marker goes before the first echo, so that echo and everything after it wait.
        if (cmd.empty() && c != '\r' && faults.lateEchoMs > 0) {
            out.push_back({0, "", 0, faults.lateEchoMs});
            faults.lateEchoMs = 0;
        }
        // The marker goes before the CR's echo, so the CR echo, any noise byte and the reply all
        // wait.
        if (c == '\r' && !cmd.empty() && faults.lateReplyMs > 0) {
            out.push_back({0, "", 0, faults.lateReplyMs});
            faults.lateReplyMs = 0;
        }
        // The noise byte goes out just ahead of the CR's echo.
        if (c == '\r' && !cmd.empty() && faults.noiseFirst > 0) {
            --faults.noiseFirst;
            out.push_back({0, std::string(1, faults.noiseByte), 0});
        }
        out.push_back({0, std::string(1, c), 0});
        if (c != '\r') {
            cmd += c;
            return;
        }
        std::string text;
        // swap hands the text over and leaves cmd empty for the next command.
        text.swap(cmd);
        answer(text, out);
    }

    void answer(const std::string& text, std::vector<Segment>& out) {
        // Nothing but the echo goes out for a line that does not start with d and two digits.
        // "d01M0001" is addressed to unit 1.
        if (text.size() < 3 || text[0] != 'd' || !isDigit(text[1]) || !isDigit(text[2])) return;
        if ((text[1] - '0') * 10 + (text[2] - '0') != unit) return;  // another instrument's command
        Command c;
        c.deviceId = text.substr(0, 3);
        const std::string rest = text.substr(3);
        // dropAfter counts down commands still to be answered; -1 is off. With 0 the next command
        // drops the connection, and with 2 the third one does. The post-decrement then leaves it
        // at -1, so the drop happens once.
        if (faults.dropAfter >= 0 && faults.dropAfter-- == 0) {
            dropNow = true;
            log.push_back(c);
            return;
        }
        // The reply is worked out even when noReply is set, so a modify still changes the item.
        std::string reply = reply_(rest, c);
        if (faults.noReply > 0) {
            --faults.noReply;
            log.push_back(c);
            return;
        }
        c.reply = reply;
        log.push_back(c);
        // With silentAfter 1, this reply still goes out, and every byte after it is ignored.
        if (faults.silentAfter > 0 && --faults.silentAfter == 0) faults.silent = true;
        Segment s;
        // The delay is counted from the CR's arrival, not from when the thread runs.
        s.delayUs = int64_t(faults.replyDelayMs) * 1000;
        s.gapUs = int64_t(faults.splitReplyMs) * 1000;
        if (faults.garbage > 0) {
            --faults.garbage;
            // The garbage bytes replace the framed reply on the wire. The log keeps the real
            // reply.
            s.bytes = "\x7f#\x15~\xfe\x01";
        } else {
            s.bytes = framed(reply);
        }
        out.push_back(s);
    }

    // Parses item and value and decides the answer.
    std::string reply_(const std::string& rest, Command& c) {
        std::string code;
        // Two code forms are accepted. One is M or m plus four digits. The other is a letter, two
        // digits, a comma and two digits.
        if (rest.size() >= 5 && (rest[0] == 'M' || rest[0] == 'm') && isDigit(rest[1]) && isDigit(rest[2]) && isDigit(rest[3]) &&
            isDigit(rest[4])) {
            code = rest.substr(0, 5);
        } else if (rest.size() >= 6 && std::isalpha(static_cast<unsigned char>(rest[0])) && isDigit(rest[1]) &&
                   isDigit(rest[2]) && rest[3] == ',' && isDigit(rest[4]) && isDigit(rest[5])) {
            code = rest.substr(0, 6);
            // A channel item has a third index digit; an unknown one is a value.
            if (rest.size() >= 7 && isDigit(rest[6]) && items.count(rest.substr(0, 7))) code = rest.substr(0, 7);
        } else {
            // Logged with an empty item and value.
            return "INVALID COMMAND";
        }
        c.item = code;
        c.value = rest.substr(code.size());
        // A seven-character code counts as a modify even when no value follows it.
        c.modify = !c.value.empty() || code.size() == 7;
        auto it = items.find(code);
        // The item is still logged, so the test sees which code was asked for.
        if (it == items.end()) return "COMMAND NOT FOUND";
        Item& item = it->second;
        // Scripted replies answer reads and modifies alike, one per command, before the inactive
        // and read-only checks.
        if (!item.script.empty()) {
            std::string r = item.script.front();
            item.script.pop_front();
            return r;
        }
        if (item.inactive) return "INACTIVE ITEM";
        const std::string scope = scopeKey(code);
        // A read returns the copy under the current selection, or the unscoped value when that
        // copy is missing.
        if (!c.modify) {
            if (!scope.empty()) {
                auto v = item.scoped.find(scope);
                return v == item.scoped.end() ? item.value : v->second;
            }
            return item.value;
        }
        if (item.readOnly) return "READ ONLY ITEM";
        // The action's return is the reply. The value is not stored.
        if (item.action) return item.action(c.value);
        // A write goes to the copy of the current selection only.
        if (!scope.empty())
            item.scoped[scope] = c.value;
        else
            item.value = c.value;
        return "OK";
    }

    // The selectors whose current values choose which copy of an item is
    // addressed: the function key, the linearization point, the compensation
    // channel, the fluid, the current output, and the message language.
    static std::vector<std::string> scopeOf(const std::string& code) {
        // Only an upper-case M code is scoped by the message language; a lower-case m code is not.
        if (code.size() == 5 && code[0] == 'M') return {"v07,06"};
        if (code == "v04,01") return {"v04,00"};
        if (code == "v06,02" || code == "v06,03" || code == "v06,05" || code == "v06,06") return {"v06,01"};
        if (code == "v08,09") return {"v10,17"};
        // Every v08 item except the selector v08,00 itself.
        if (code.compare(0, 4, "v08,") == 0 && code != "v08,00") return {"v08,00"};
        static const char* const fluid[] = {"v10,19", "v10,02", "v10,03", "v10,06",
                                            "v10,07", "v10,11", "v10,09", "v10,10"};
        for (const char* f : fluid)
            if (code == f) return {"v10,17"};
        if (code.compare(0, 4, "v12,") == 0 && code != "v12,00") return {"v12,00"};
        return {};
    }

    // The selection an item is addressed under now ("" for an unscoped item).
    // The message language is "7" (Other) or "0" (English), whatever form the value had.
    std::string scopeKey(const std::string& code) const {
        std::string key;
        for (const std::string& sel : scopeOf(code)) {
            auto s = items.find(sel);
            // A missing selector counts as "0".
            std::string v = s == items.end() ? std::string("0") : s->second.value;
            // Compared as a number, so "7", "7.0" and "07" all give "7". Any other value, empty
            // included, gives "0".
            if (sel == "v07,06") v = std::atof(v.c_str()) == 7 ? "7" : "0";
            if (v.empty()) v = "0";
            // The keys of several selectors would be joined with "/"; each list here holds one
            // selector.
            key += (key.empty() ? "" : "/") + v;
        }
        return key;
    }

    void defaults() {
        static const char* const kName[] = {"", "ZR1", "ZR2", "ZR2000", "RQV 9K1", "ZR1LE"};
        // A model outside 1 to 5 is treated as model 1.
        const std::string name = kName[(model >= 1 && model <= 5) ? model : 1];
        items.clear();
        for (const ItemRow& row : modelItems()) {
            // A null entry means the item does not exist on this model.
            const char* v = row.byModel[size_t((model >= 1 && model <= 5) ? model - 1 : 0)];
            if (v) items[row.code].value = v;
        }
        for (const MessageRow& m : modelMessages()) {
            // Message items read English by default and keep both copies, under "0" and "7".
            Item& item = items[m.code];
            item.value = m.english;
            item.scoped["0"] = m.english;
            item.scoped["7"] = m.other;
        }
        // These fixed values override whatever the model table set.
        items["v00,11"].value = "121224";       // date
        items["v00,12"].value = "101530";       // time
        items["v19,01"].value = name + " 2.10";  // software version
        items["v19,02"].value = "A";
        items["v03,08"].value = "0";  // reset totalizers
        items["v03,09"].value = "0";  // reset grand totals
        items["v03,11"].value = "0";  // flow calculations running
        items["v03,13"].value = "0";
        items["v20,06"].value = "";
        items["v03,02"].value = "1234";  // operator access code
        items["v03,03"].value = "4321";  // supervisor access code
        for (const char* v : {"v00,00", "v00,01", "v00,02", "v00,03", "v00,04", "v00,05"}) items[v].value = "0.000";
    }

    // ---- the line ------------------------------------------------------

    int64_t charUs() const { return faults.baud > 0 ? 10000000 / faults.baud : 0; }

    // at is the arrival time of the byte that caused the segments. At 9600 baud charUs is 1041 us.
    // Two bytes both due at 0, with lastOut 0, are stamped 1041 and 2082.
    void schedule(const std::vector<Segment>& segs, int64_t at) {
        const int64_t ct = charUs();
        for (const Segment& s : segs) {
            if (s.lateMs > 0) {
                // The first marker records where in outQ holding starts. Later markers add to the
                // same wait. Both the clock and the real-time amount are kept, so setLateOnClock
                // can switch between them.
                if (latePos < 0) {
                    latePos = long(outQ.size());
                    lateLeftMs = 0;
                    lateUntilUs = at;
                }
                lateLeftMs += s.lateMs;
                lateUntilUs += s.lateMs * 1000;
                continue;
            }
            int64_t t = at + s.delayUs;
            for (char ch : s.bytes) {
                // Bytes leave in order, each taking its character time on the wire.
                const int64_t start = std::max(t, lastOut);
                lastOut = start + ct;
                outQ.emplace_back(lastOut, ch);
                t += s.gapUs;
            }
        }
    }

    // What a late answer held back comes out now in one go, paced at the baud
    // rate, after whatever was due before it.
    void releaseLate(int64_t now) {
        // Nothing is held.
        if (latePos < 0) return;
        const int64_t ct = charUs();
        int64_t t = now;
        // The held bytes restart from now, or from after the byte just ahead of them if that is
        // later, at one character time each. At baud 0 they are all due together.
        if (latePos > 0) t = std::max(t, outQ[size_t(latePos) - 1].first);
        for (size_t i = size_t(latePos); i < outQ.size(); ++i) {
            t += ct;
            outQ[i].first = t;
        }
        // Bytes scheduled later line up after the released ones.
        lastOut = std::max(lastOut, t);
        latePos = -1;
    }

    // The front of outQ is free to go (not held back by a late answer).
    bool frontFree() const { return !outQ.empty() && latePos != 0; }

    void closeClient() {
        // Takes the lock itself, because it is also called from run while the lock is held.
        std::lock_guard<std::recursive_mutex> g(mu);
        // Only the accepted client closes. The listening socket stays open, so the PC can connect
        // again.
        if (clientFd >= 0) ::close(clientFd);
        clientFd = -1;
        // Everything in flight and the half-typed command are discarded with the connection.
        inQ.clear();
        outQ.clear();
        cmd.clear();
        ignoring = false;
        holding = false;
        latePos = -1;
    }

    // The thread changes the queues and descriptors only under the lock, and
    // marks a write in progress, so lineState() sees every byte somewhere.
    void run() {
        // Paced bytes are due to the microsecond: no timer slack on this thread.
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        // Up to 4096 bytes are read per wake.
        std::vector<char> buf(4096);
        while (!quit) {
            int64_t now = nowUs();
            std::string due;
            int fd = -1;
            {
                std::lock_guard<std::recursive_mutex> g(mu);
                // A late answer on real time is released once its deadline passes.
                if (latePos >= 0 && !lateOnClock && now >= lateUntilUs) releaseLate(now);
                // A byte is handled only once its arrival time has passed. A held byte stays at
                // the front and stops the loop, so order is kept.
                while (!inQ.empty() && inQ.front().first <= now && !holdHere(inQ.front().second)) {
                    std::vector<Segment> out;
                    onByte(inQ.front().second, out);
                    // Replies are scheduled from the byte's arrival time, not from now, so a
                    // thread that woke late keeps the timing.
                    const int64_t at = inQ.front().first;
                    inQ.pop_front();
                    schedule(out, at);
                }
                // A negative chatterBytes chatters without end; a positive one counts down.
                // Chatter needs a connection.
                if (faults.chatterMs > 0 && faults.chatterBytes != 0 && dataFd() >= 0) {
                    const int64_t period = int64_t(faults.chatterMs) * 1000;
                    if (nextChatter == 0) nextChatter = now + period;
                    // On a fixed beat: a thread that woke late sends what fell due meanwhile,
                    // so a burst lasts as long as it says however busy the machine is.
                    while (now >= nextChatter && faults.chatterBytes != 0) {
                        // Each '#' is stamped at its own beat, not at now.
                        schedule({{0, "#", 0}}, nextChatter);
                        if (faults.chatterBytes > 0) --faults.chatterBytes;
                        nextChatter += period;
                    }
                    // Reset so the next burst starts a full period after the faults are set again.
                    if (faults.chatterBytes == 0) nextChatter = 0;
                } else {
                    nextChatter = 0;
                }
                if (dropNow || dropRequest.exchange(false)) {
                    dropNow = false;
                    // Only a TCP client is closed. On a pseudo-terminal the request is just
                    // consumed.
                    if (ptyMaster < 0) closeClient();
                }
                // Send what is due.
                while (frontFree() && outQ.front().first <= now) {
                    due += outQ.front().second;
                    outQ.pop_front();
                    if (latePos > 0) --latePos;
                }
                fd = dataFd();
                if (!due.empty() && fd >= 0) {
                    // Logged before it leaves, so the log is complete once the PC has the bytes.
                    tx += due;
                    // lineState reports busy while these bytes are outside the lock and not yet in
                    // the kernel.
                    writing = true;
                }
            }
            // The write runs outside the lock, so the test thread can query and change the
            // simulator meanwhile.
            if (!due.empty() && fd >= 0) {
                size_t off = 0;
                while (off < due.size()) {
                    // A program that ended mid-reply has closed its connection: a
                    // plain write would then end the test process by SIGPIPE.
                    const ssize_t n = fd == ptyMaster ? ::write(fd, due.data() + off, due.size() - off)
                                                      : ::send(fd, due.data() + off, due.size() - off, MSG_NOSIGNAL);
                    if (n > 0) {
                        off += size_t(n);
                    } else if (n < 0 && errno == EAGAIN) {
                        pollfd p{fd, POLLOUT, 0};
                        ::poll(&p, 1, 100);
                    } else {
                        // On any other error the rest of due is not retried; it is already in tx.
                        break;
                    }
                }
                std::lock_guard<std::recursive_mutex> g(mu);
                writing = false;
            }
            // Sleep until the next thing to do.
            pollfd fds[3];
            // The wake descriptor always sits at index 0; the other two are added only when
            // present.
            int n = 0;
            int dataIdx = -1, listenIdx = -1;
            int64_t next = INT64_MAX;
            {
                std::lock_guard<std::recursive_mutex> g(mu);
                if (!inQ.empty()) next = std::min(next, inQ.front().first);
                if (frontFree()) next = std::min(next, outQ.front().first);
                // A late answer on the test's clock waits for passTime, not for a timer.
                if (latePos >= 0 && !lateOnClock) next = std::min(next, lateUntilUs);
                if (nextChatter) next = std::min(next, nextChatter);
                fds[n++] = {wakeFd, POLLIN, 0};
                if (dataFd() >= 0) {
                    dataIdx = n;
                    fds[n++] = {dataFd(), POLLIN, 0};
                }
                // The listener is polled only while there is no client; a second connection waits
                // in the backlog.
                if (listenFd >= 0 && clientFd < 0) {
                    listenIdx = n;
                    fds[n++] = {listenFd, POLLIN, 0};
                }
            }
            now = nowUs();
            timespec ts{};
            timespec* tp = nullptr;
            // With no deadline, ppoll sleeps until a descriptor or the wake fd fires.
            if (next != INT64_MAX) {
                const int64_t wait = std::max<int64_t>(0, next - now);
                ts.tv_sec = wait / 1000000;
                ts.tv_nsec = (wait % 1000000) * 1000;
                tp = &ts;
            }
            // On a timeout or an interrupt, loop back and look at the queues again.
            if (::ppoll(fds, nfds_t(n), tp, nullptr) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                uint64_t v;
                // Reading resets the eventfd counter, so the next wake fires again.
                [[maybe_unused]] ssize_t r = ::read(wakeFd, &v, sizeof v);
            }
            if (dataIdx >= 0 && fds[dataIdx].revents) {
                std::lock_guard<std::recursive_mutex> g(mu);
                // The read happens under the lock, so lineState never finds the bytes neither in
                // the kernel nor in inQ.
                const ssize_t got = ::read(fds[dataIdx].fd, buf.data(), buf.size());
                if (got > 0) {
                    const int64_t t = nowUs();
                    const int64_t ct = charUs();
                    for (ssize_t i = 0; i < got; ++i) {
                        // Each byte is there once its character time on the wire has passed.
                        const int64_t arrive = ct ? std::max(t, lastIn) + ct : t;
                        lastIn = arrive;
                        inQ.emplace_back(arrive, buf[size_t(i)]);
                    }
                } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                    // An end of stream or a hard error closes a TCP client. A pseudo-terminal is
                    // left open.
                    if (ptyMaster < 0) closeClient();
                }
            }
            if (listenIdx >= 0 && (fds[listenIdx].revents & POLLIN)) {
                std::lock_guard<std::recursive_mutex> g(mu);
                const int fd = ::accept(listenFd, nullptr, nullptr);
                if (fd >= 0) {
                    int one = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    // Non-blocking, so a full send buffer gives EAGAIN in the write loop instead
                    // of blocking.
                    setNonBlocking(fd);
                    clientFd = fd;
                    // Wire timing starts again for a new connection.
                    lastIn = lastOut = 0;
                    pcAddrLen = sizeof pcAddr;
                    // The PC's address is kept so pcSocket can find the PC's socket; 0 when it is
                    // unknown.
                    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&pcAddr), &pcAddrLen) != 0) pcAddrLen = 0;
                    pcFd = -1;
                }
            }
        }
    }

    // ---- what is on the line, for a clock ---------------------------------

    static bool readable(int fd) {
        // POLLRDHUP makes a peer's close count as something to read.
        pollfd p{fd, POLLIN | POLLRDHUP, 0};
        // For a terminal, poll also pushes bytes still on their way into the
        // queue it reports on (a plain FIONREAD would miss them).
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR));
    }

    // Zeroed first, so a failed call leaves no stale fields.
    static bool tcpInfo(int fd, tcp_info& out) {
        out = tcp_info{};
        socklen_t len = sizeof out;
        return ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &out, &len) == 0;
    }

    // TCP: bytes that left one end and are not yet in the other's queue.
    static bool inFlight(int from, int to) {
        tcp_info a, b;
        // If either end cannot be read, the bytes are taken as still in flight.
        if (!tcpInfo(from, a) || !tcpInfo(to, b)) return true;
        // Bytes are in flight while the sender still holds unsent bytes, or while its sent count
        // minus retransmits differs from the receiver's received count.
        return a.tcpi_notsent_bytes != 0 || a.tcpi_bytes_sent - a.tcpi_bytes_retrans != b.tcpi_bytes_received;
    }

    // TCP: the PC's end of the connection, the socket of this process bound to
    // the address the instrument sees as its peer (-1 once it is closed).
    int pcSocket() {
        // No peer address is known, or the PC's end was found closed earlier.
        if (pcAddrLen == 0) return -1;
        auto matches = [&](int fd) {
            sockaddr_storage a{};
            socklen_t len = sizeof a;
            return ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0 && len == pcAddrLen &&
                   std::memcmp(&a, &pcAddr, len) == 0;
        };
        // The cached descriptor is checked again, because descriptors can be closed and their
        // numbers reused.
        if (pcFd >= 0 && pcFd != clientFd && matches(pcFd)) return pcFd;
        pcFd = -1;
        // Scans this process's own open descriptors for a socket whose local address equals the
        // peer the instrument saw. This finds the PC's end only when the PC runs in this process.
        if (DIR* dir = ::opendir("/proc/self/fd")) {
            while (const dirent* e = ::readdir(dir)) {
                const int fd = std::atoi(e->d_name);
                struct stat st {};
                // Skips ".", "..", the directory's own descriptor and the instrument's own
                // sockets.
                if (e->d_name[0] == '.' || fd == ::dirfd(dir) || fd == clientFd || fd == listenFd) continue;
                if (::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode) && matches(fd)) {
                    pcFd = fd;
                    break;
                }
            }
            ::closedir(dir);
        }
        // Forgetting the address makes later calls return -1 at once.
        if (pcFd < 0) pcAddrLen = 0;  // gone: the PC closed its end
        return pcFd;
    }

    // Called under the lock. busy means something will change without the clock moving. holdUs is
    // the wait until the next timed event. lateMs is what remains of a wait on the test's clock,
    // at least 1.
    LineState lineState(bool pcReads) {
        LineState st;
        // Without a running thread nothing moves, so the default state is returned.
        if (!thread.joinable()) return st;
        const int64_t now = nowUs();
        int64_t next = INT64_MAX;
        if (!inQ.empty()) next = std::min(next, inQ.front().first);
        if (frontFree()) next = std::min(next, outQ.front().first);
        if (latePos >= 0) {
            if (lateOnClock)
                st.lateMs = std::max<int64_t>(1, lateLeftMs);
            else
                next = std::min(next, lateUntilUs);
        }
        if (faults.chatterMs > 0 && faults.chatterBytes != 0 && dataFd() >= 0) next = std::min(next, nextChatter);
        // A held echo is on its way: time stands still until it is released.
        st.busy = writing || holding || dropNow || dropRequest || next <= now;
        // Bytes either side wrote may still sit in the terminal. The slave is checked only when
        // the PC reads, since otherwise bytes waiting for it would keep the line busy for ever.
        if (!st.busy && ptyMaster >= 0) st.busy = readable(ptyMaster) || (pcReads && readable(ptySlave));
        // A connection waiting to be accepted.
        if (!st.busy && listenFd >= 0 && clientFd < 0) st.busy = readable(listenFd);
        if (!st.busy && clientFd >= 0) st.busy = readable(clientFd);
        if (!st.busy && listenFd >= 0) {
            const int pc = pcSocket();
            // TCP: data waiting at the PC's end, or bytes still in flight in either direction.
            if (pc >= 0) st.busy = readable(pc) || (clientFd >= 0 && (inFlight(pc, clientFd) || inFlight(clientFd, pc)));
        }
        // holdUs is reported only when the line is idle.
        if (!st.busy && next != INT64_MAX) st.holdUs = next - now;
        return st;
    }

    void start() {
        quit = false;
        // The thread uses this, so stop must join it before Impl goes; the destructor calls stop
        // first.
        thread = std::thread([this] { run(); });
    }

    void wake() {
        if (wakeFd < 0) return;
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t r = ::write(wakeFd, &one, sizeof one);
    }
};

InstrumentSim::InstrumentSim(int model, int unit) : d(std::make_unique<Impl>()) {
    d->model = model;
    d->unit = unit;
    // Non-blocking, so a wake write or read never blocks.
    d->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Loads the model's items before any line is opened.
    d->defaults();
}

InstrumentSim::~InstrumentSim() {
    // stop comes before closing wakeFd, because it needs that descriptor to wake the thread.
    stop();
    if (d->wakeFd >= 0) ::close(d->wakeFd);
}

std::string InstrumentSim::openPty() {
    // Any earlier line is closed first. Items, faults and the log are kept.
    stop();
    char name[256] = {};
    int master = -1, slave = -1;
    // An empty name means no terminal; the thread is not started.
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return "";
    // Raw from the start, so nothing echoes or rewrites bytes before the PC side opens it.
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    setNonBlocking(master);
    // Our own slave descriptor stays open, so the master never sees a hang-up
    // while the PC side closes and reopens the device.
    d->ptyMaster = master;
    d->ptySlave = slave;
    d->start();
    // The device path the PC side opens.
    return name;
}

uint16_t InstrumentSim::listenTcp() {
    stop();
    // Port 0 lets the kernel choose a free loopback port. The chosen port is returned, or 0 on
    // failure.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    // Any failure closes the socket and starts no thread.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return 0;
    }
    setNonBlocking(fd);
    d->listenFd = fd;
    d->start();
    return ntohs(a.sin_port);
}

// Joins the thread, then closes every line descriptor and clears the queues and the late and peer
// state. Items, faults and the logs are kept.
void InstrumentSim::stop() {
    if (d->thread.joinable()) {
        d->quit = true;
        d->wake();
        d->thread.join();
    }
    for (int* fd : {&d->ptyMaster, &d->ptySlave, &d->listenFd, &d->clientFd}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    d->inQ.clear();
    d->outQ.clear();
    d->holding = false;
    d->latePos = -1;
    d->pcAddrLen = 0;
    d->pcFd = -1;
}

// A locking wrapper around Impl::lineState.
LineState InstrumentSim::lineState(bool pcReads) const {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    return d->lineState(pcReads);
}

// Converts the remaining wait between the two clocks. Going to the clock rounds the real time left
// up to whole ms, so 1500 us gives 2 ms, and a deadline already past gives 0. Going back sets the
// deadline to now plus the ms left.
void InstrumentSim::setLateOnClock(bool on) {
    {
        std::lock_guard<std::recursive_mutex> g(d->mu);
        if (on == d->lateOnClock) return;
        const int64_t now = nowUs();
        if (on)
            d->lateLeftMs = std::max<int64_t>(0, (d->lateUntilUs - now + 999) / 1000);
        else
            d->lateUntilUs = now + d->lateLeftMs * 1000;
        d->lateOnClock = on;
    }
    // Wakes the thread so it recomputes its deadline.
    d->wake();
}

// Acts only on a late answer tied to the clock. With lateLeftMs 300, passTime(200) leaves 100, and
// passTime(100) then releases the bytes.
void InstrumentSim::passTime(int64_t ms) {
    {
        std::lock_guard<std::recursive_mutex> g(d->mu);
        if (d->latePos < 0 || !d->lateOnClock || ms <= 0) return;
        d->lateLeftMs -= ms;
        if (d->lateLeftMs > 0) return;
        d->releaseLate(nowUs());
    }
    d->wake();
}

// Only a flag: the thread closes the connection at its next turn.
void InstrumentSim::dropConnection() {
    d->dropRequest = true;
    d->wake();
}

// Feeds bytes straight into the parser, with no line or thread. All segment bytes come back at
// once; delays, gaps and late waits are ignored. The bytes are also added to tx.
std::string InstrumentSim::process(const std::string& bytes) {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    std::string out;
    for (char c : bytes) {
        std::vector<Segment> segs;
        d->onByte(c, segs);
        for (const auto& s : segs) out += s.bytes;
    }
    d->tx += out;
    return out;
}

void InstrumentSim::setItem(const std::string& code, const std::string& value) {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    // Creates the item when it is missing. Only the unscoped value is set.
    d->items[code].value = value;
}

void InstrumentSim::setScopedItem(const std::string& code, const std::string& scope, const std::string& value) {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    // The scope takes the form scopeKey builds, such as "0" or "7" for a message item.
    d->items[code].scoped[scope] = value;
}

std::string InstrumentSim::scopedItem(const std::string& code, const std::string& scope) const {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    auto it = d->items.find(code);
    if (it == d->items.end()) return "";
    auto v = it->second.scoped.find(scope);
    // Falls back to the unscoped value when that copy is missing.
    return v == it->second.scoped.end() ? it->second.value : v->second;
}

void InstrumentSim::removeItem(const std::string& code) {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    d->items.erase(code);
}

std::string InstrumentSim::item(const std::string& code) const {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    auto it = d->items.find(code);
    // A missing item reads as "", the same as an empty value; hasItem tells the two apart.
    return it == d->items.end() ? "" : it->second.value;
}

bool InstrumentSim::hasItem(const std::string& code) const {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    return d->items.count(code) != 0;
}

void InstrumentSim::setReadOnly(const std::string& code, bool on) {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    d->items[code].readOnly = on;
}

void InstrumentSim::setInactive(const std::string& code, bool on) {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    d->items[code].inactive = on;
}

void InstrumentSim::scriptReplies(const std::string& code, std::vector<std::string> replies) {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    auto& s = d->items[code].script;
    // Appended after any replies still waiting.
    for (auto& r : replies) s.push_back(std::move(r));
}

void InstrumentSim::onModify(const std::string& code, std::function<std::string(const std::string&)> action) {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    // Replaces any earlier action for the item.
    d->items[code].action = std::move(action);
}

void InstrumentSim::setUnit(int unit) {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    d->unit = unit;
}

void InstrumentSim::setGeneration(int generation) {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    // The version is read from whichever code exists, then moved: generation 1 keeps it under
    // m19,01 and any other under v19,01.
    const std::string version = d->items.count("v19,01") ? d->items["v19,01"].value
                                                         : d->items["m19,01"].value;
    d->items.erase(generation == 1 ? "v19,01" : "m19,01");
    d->items[generation == 1 ? "m19,01" : "v19,01"].value = version;
}

Faults InstrumentSim::faults() const {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    return d->faults;
}

void InstrumentSim::setFaults(const Faults& f) {
    {
        std::lock_guard<std::recursive_mutex> g(d->mu);
        // The whole set is replaced, so every counter starts again from the new values.
        d->faults = f;
    }
    d->wake();
}

void InstrumentSim::changeFaults(const std::function<void(Faults&)>& change) {
    {
        std::lock_guard<std::recursive_mutex> g(d->mu);
        // Applied under the lock, so counters the thread is counting down are edited in place and
        // not overwritten from a stale copy.
        change(d->faults);
    }
    d->wake();
}

bool InstrumentSim::holding() const {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    return d->holding;
}

void InstrumentSim::releaseEcho() {
    {
        std::lock_guard<std::recursive_mutex> g(d->mu);
        // The held bytes are handled at the thread's next turn.
        d->holding = false;
    }
    d->wake();
}

// Running when v03,11 is "0", the value defaults sets.
bool InstrumentSim::calculationsRunning() const { return item("v03,11") == "0"; }

bool InstrumentSim::serialSettingsHeld() const { return item("v14,09") == "1"; }

std::string InstrumentSim::displayLanguage() const { return item("v07,06"); }

std::map<std::string, std::string> InstrumentSim::itemValues() const {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    std::map<std::string, std::string> out;
    for (const auto& [code, it] : d->items) {
        out[code] = it.value;
        // Scoped copies are listed as code@scope next to the plain value.
        for (const auto& [scope, value] : it.scoped) out[code + "@" + scope] = value;
    }
    return out;
}

std::vector<Command> InstrumentSim::commands() const {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    return d->log;
}

std::string InstrumentSim::received() const {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    return d->rx;
}

std::string InstrumentSim::sent() const {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    return d->tx;
}

void InstrumentSim::clearLog() {
    std::lock_guard<std::recursive_mutex> g(d->mu);
    d->log.clear();
    d->rx.clear();
    d->tx.clear();
}

// A line feed, the text, then CR LF: "OK" goes out as "\nOK\r\n".
std::string InstrumentSim::framed(const std::string& text) { return "\n" + text + "\r\n"; }

} // namespace sim
