#pragma once
// A flow computer on the far end of the line, for tests and benchmarks. It
// speaks the item protocol: every character echoed, a command addressed by
// "d" and the unit number, ended by CR, answered by LF, the reply and CR LF;
// ESC drops a half-received command. Items live in a table per model; reply
// words, actions on modify and scripted answers are set by the test. Named
// faults make it misbehave the ways a real line does.
//
// It runs on a thread of its own behind a pseudo-terminal (the PC side opens
// the device path like a serial port) or a TCP listener on 127.0.0.1, so the
// program's event loop sees real device and socket events and pacing at a
// baud rate is timed to the microsecond.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

// One command the instrument received, up to its CR.
struct Command {
    std::string deviceId;  // "d01"
    std::string item;      // "v03,08" ("" when it could not be parsed)
    std::string value;     // the text after the item ("" for a read)
    bool modify = false;
    std::string reply;     // the reply text sent ("" when none was sent)
};

struct Faults {
    bool silent = false;      // echoes nothing and answers nothing
    int wrongEcho = 0;        // the next N commands get a wrong echo of their first character
    int silentCommands = 0;   // the next N commands get no echo and no answer
    int noReply = 0;          // the next N commands are echoed but never answered
    int garbage = 0;          // the next N answers are line noise without a CR
    int noiseFirst = 0;       // the next N commands get a noise byte ahead of the echo of their CR
    char noiseByte = '#';     // the byte noiseFirst puts there
    int replyDelayMs = 0;     // turnaround: pause between the CR and the answer
    int splitReplyMs = 0;     // the answer leaves one byte at a time, this far apart
    int chatterMs = 0;        // a noise byte on the line every N ms (0: quiet line)
    int chatterBytes = -1;    // how many noise bytes before the line calms down (-1: no end)
    int baud = 0;             // paces every byte both ways at this baud rate, 10 bits a character
    int dropAfter = -1;       // TCP: the connection drops on the N-th command from now (-1: never)
    // Once the bytes of a command received so far would make this text
    // ("d01m1010" holds the echo of the command's 8th character), the
    // instrument stops taking bytes, so nothing more is echoed or answered,
    // until releaseEcho(). Once only; meanwhile holding() is true.
    std::string holdEchoAt;
    int silentAfter = -1;     // answers the next N commands, then echoes and answers nothing for good (-1: never)
    // Once: the next command's CR is answered this late, its echo and the
    // reply behind it; everything the instrument sends meanwhile queues behind
    // them, and all of it comes out in one go, as from a converter's buffer.
    int lateReplyMs = 0;
    // Once: the echo of the next command, from its first character on, comes
    // this late, the same way.
    int lateEchoMs = 0;
};

// What is on the line at a moment, for a clock that runs the program in virtual time.
struct LineState {
    // Bytes on their way either way, or the instrument has work due now: this
    // takes machine time, however long, and no line time.
    bool busy = false;
    // Otherwise: the instrument holds something back for this long (a reply
    // delay, pacing, noise to come). Neither: the line is quiet until the PC sends.
    int64_t holdUs = 0;
    // A late answer (Faults::lateReplyMs, lateEchoMs) is held back this much
    // longer on the test's clock, which passes it with passTime().
    int64_t lateMs = 0;
};

class InstrumentSim {
public:
    // An instrument of the given model (1..5) answering to unit address `unit`.
    explicit InstrumentSim(int model = 1, int unit = 1);
    ~InstrumentSim();
    InstrumentSim(const InstrumentSim&) = delete;
    InstrumentSim& operator=(const InstrumentSim&) = delete;

    // Endpoints; one at a time. A pseudo-terminal returns the PC side's device
    // path ("" on failure), TCP the port on 127.0.0.1 (0 on failure).
    std::string openPty();
    uint16_t listenTcp();
    void stop();
    // TCP: closes the PC's connection now.
    void dropConnection();

    // The state of the line. pcReads: the PC has its end open, so bytes
    // waiting there will be taken (a closed port leaves them lying).
    LineState lineState(bool pcReads) const;
    // Late answers are timed by the test's clock (a clock that knows the
    // instrument tells it how much of its time passed) instead of real time.
    void setLateOnClock(bool on);
    void passTime(int64_t ms);

    // Feeds bytes as if they came from the PC and returns what the instrument
    // sends at once (delays and pacing do not apply). For bridges such as a
    // modem emulator that carry the line themselves.
    std::string process(const std::string& bytes);

    // Item table. A read returns the value; a modify stores it and answers "OK".
    // A fresh instrument holds its model's items (support/sim_items.cpp).
    //
    // Some items exist once per selection, chosen by the last value written to
    // a selector item: the function key "v04,01" by "v04,00" (written as
    // "v04,00" & d), the linearization point items "v06,02/03/05/06" by
    // "v06,01", the compensation channel items "v08,xx" by "v08,00", the fluid
    // items "v10,02/03/06/07/09/10/11/19" and "v08,09" by "v10,17", the current
    // output items "v12,xx" by "v12,00", and the messages "M0001".. by
    // "v07,06" (scope "0" English, "7" Other). setItem sets the value every
    // selection starts from; setScopedItem / scopedItem address one selection
    // (its selector value, "/"-joined when there are several).
    void setItem(const std::string& code, const std::string& value);
    void setScopedItem(const std::string& code, const std::string& scope, const std::string& value);
    std::string scopedItem(const std::string& code, const std::string& scope) const;
    void removeItem(const std::string& code);
    std::string item(const std::string& code) const;
    bool hasItem(const std::string& code) const;
    void setReadOnly(const std::string& code, bool on = true);  // a modify answers "READ ONLY ITEM"
    void setInactive(const std::string& code, bool on = true);  // both answer "INACTIVE ITEM"
    // The next answers to commands on this item, before the table is asked.
    void scriptReplies(const std::string& code, std::vector<std::string> replies);
    // An action: a modify of the item runs it; it returns the answer.
    void onModify(const std::string& code, std::function<std::string(const std::string& value)> action);
    void setUnit(int unit);
    // Models 2 and 4: which form of the version item the firmware answers (1 m-form, 2 v-form).
    void setGeneration(int generation);

    // Faults take effect at once.
    Faults faults() const;
    void setFaults(const Faults& f);
    void changeFaults(const std::function<void(Faults&)>& change);

    // The echo held by Faults::holdEchoAt: true while held; release lets it
    // and everything behind it go on.
    bool holding() const;
    void releaseEcho();

    // What the instrument was left with: the flow calculations run ("v03,11"
    // is "0"), its serial settings are held ("v14,09" is "1"), the display
    // language ("v07,06"), and every item's value, each selection of a scoped
    // item under "code@selection".
    bool calculationsRunning() const;
    bool serialSettingsHeld() const;
    std::string displayLanguage() const;
    std::map<std::string, std::string> itemValues() const;

    // What the instrument saw and said.
    std::vector<Command> commands() const;
    std::string received() const;  // every byte from the PC
    std::string sent() const;      // every byte to the PC
    void clearLog();
    // Bytes of the answers (LF, text, CR LF) for a reply text.
    static std::string framed(const std::string& text);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace sim
