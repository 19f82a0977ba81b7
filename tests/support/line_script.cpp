#include "support/line_script.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <vector>

#include "link/link.h"
#include "platform/clock.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "setup/flags.h"

namespace linescript {
namespace {

enum When { kNow = 0, kAnswer = 1, kDrop = 7 };
constexpr int64_t kDelayMs[] = {0, 0, 20, 60, 150, 1000, 6000, 0};

// However unlucky the line, one command ends within this much virtual time
// (three attempts, each with its deadlines, pauses and resynchronisation,
// take well under a minute) and this many waits.
constexpr int64_t kMaxCommandMs = 120000;
constexpr long kMaxWaits = 20000;

struct Chunk {
    int when = kNow;
    std::string bytes;
};

std::vector<Chunk> parse(const uint8_t* data, size_t size) {
    std::vector<Chunk> chunks;
    for (size_t i = 0; i < size;) {
        Chunk c;
        c.when = data[i] >> 5;
        const size_t len = std::min<size_t>(data[i] & 0x1F, size - i - 1);
        c.bytes.assign(reinterpret_cast<const char*>(data) + i + 1, len);
        i += 1 + len;
        chunks.push_back(std::move(c));
    }
    return chunks;
}

class Instrument;

// The program's end of the line: the pipe's end, with the program's writes
// noted for the instrument.
class ProgramLine : public comm::Transport {
public:
    ProgramLine(comm::PipeTransport& end, Instrument& instrument) : end_(end), instrument_(instrument) {}
    bool isOpen() const override { return end_.isOpen(); }
    void close() override { end_.close(); }
    bool write(const std::string& bytes) override;
    int64_t bytesAvailable() override { return end_.bytesAvailable(); }
    std::string readAll() override { return end_.readAll(); }
    int64_t bytesToWrite() override { return end_.bytesToWrite(); }
    void clearBuffers() override { end_.clearBuffers(); }
    bool reopen() override { return end_.reopen(); }

private:
    comm::PipeTransport& end_;
    Instrument& instrument_;
};

// The scripted instrument and the clock of the run: time moves only inside
// waits, and a wait that nothing can end jumps to its deadline.
class Instrument : public plat::Clock {
public:
    explicit Instrument(std::vector<Chunk> chunks) : chunks_(std::move(chunks)) {
        auto [a, b] = comm::PipeTransport::makePair();
        programEnd_ = std::move(a);
        ownEnd_ = std::move(b);
        line_ = std::make_unique<ProgramLine>(*programEnd_, *this);
        plat::setClock(this);
    }
    ~Instrument() override { plat::setClock(nullptr); }

    comm::Transport& line() { return *line_; }

    int64_t nowMs() override { return now_; }

    bool waitFor(int64_t ms, const std::function<bool()>& done) override {
        const int64_t deadline = now_ + std::max<int64_t>(0, ms);
        while (true) {
            QCoreApplication::processEvents();
            ownEnd_->readAll();  // what the program said has been counted already
            if (done && done()) return true;
            if (++waits_ > kMaxWaits) {
                runaway_ = true;
                return done ? done() : false;
            }
            if (next_ < chunks_.size() && due(chunks_[next_])) {
                send(chunks_[next_++]);
                continue;
            }
            if (now_ >= deadline) return false;
            int64_t to = deadline;
            if (next_ < chunks_.size() && chunks_[next_].when >= 2 && chunks_[next_].when < kDrop)
                to = std::min(to, std::max(now_, lastSent_ + kDelayMs[chunks_[next_].when]));
            now_ = to;
        }
    }

    void programWrote(const std::string& bytes) {
        ++writes_;
        // The CR that asks for the reply: what comes from now on is the reply.
        if (bytes == "\r") replyFrom_ = delivered_.size();
    }

    // Before each command: the line is up, and the bounds start again.
    void startCommand() {
        if (!line_->isOpen()) line_->reopen();
        waits_ = 0;
        commandStart_ = now_;
        replyFrom_ = std::string::npos;
    }
    bool runaway() const { return runaway_ || now_ - commandStart_ > kMaxCommandMs; }

    // What the line delivered after the program's last lone CR.
    bool reply(std::string& out) const {
        if (replyFrom_ == std::string::npos) return false;
        out = delivered_.substr(replyFrom_);
        return true;
    }

private:
    bool due(const Chunk& c) const {
        if (c.when == kNow || c.when == kDrop) return true;
        if (c.when == kAnswer) return writes_ > writesAtLastSend_;
        return now_ >= lastSent_ + kDelayMs[c.when];
    }

    void send(const Chunk& c) {
        lastSent_ = now_;
        writesAtLastSend_ = writes_;
        if (c.when == kDrop) {
            line_->close();
            return;
        }
        // Delivered before anything else runs, so the record matches what the program can read.
        if (!line_->isOpen()) return;
        delivered_ += c.bytes;
        ownEnd_->write(c.bytes);
        QCoreApplication::processEvents();
    }

    std::vector<Chunk> chunks_;
    size_t next_ = 0;
    std::unique_ptr<comm::PipeTransport> programEnd_, ownEnd_;
    std::unique_ptr<ProgramLine> line_;
    int64_t now_ = 1000000;
    int64_t lastSent_ = 1000000;
    unsigned long writes_ = 0, writesAtLastSend_ = 0;
    std::string delivered_;
    size_t replyFrom_ = std::string::npos;
    long waits_ = 0;
    int64_t commandStart_ = 0;
    bool runaway_ = false;
};

bool ProgramLine::write(const std::string& bytes) {
    if (!end_.write(bytes)) return false;
    instrument_.programWrote(bytes);
    return true;
}

void removeAll(std::string& s, char c) { s.erase(std::remove(s.begin(), s.end(), c), s.end()); }

bool isReplyWord(const std::string& word) {
    return word == "READ ONLY ITEM" || word == "COMMAND NOT FOUND" || word == "INVALID COMMAND" ||
           word == "INACTIVE ITEM" || word == "BAD VALUE";
}

// The reply text as the line delivered it: from after the echo of the CR up
// to the next CR, line feeds dropped (on the network also NULs and, at both
// ends, blanks). False when the delivered bytes hold no such frame.
bool framedReply(const Instrument& inst, bool net, std::string& text) {
    std::string after;
    if (!inst.reply(after)) return false;
    removeAll(after, '\n');
    if (net) removeAll(after, '\0');
    const size_t echo = after.find('\r');
    if (echo == std::string::npos) return false;
    const size_t end = after.find('\r', echo + 1);
    if (end == std::string::npos) return false;
    text = after.substr(echo + 1, end - echo - 1);
    if (net) text = fnTrim(text);
    return true;
}

std::string checkRead(const Instrument& inst, bool net, bool ok, const std::string& value) {
    if (!ok) return value.empty() ? "" : "a failed read gave a value";
    std::string framed;
    if (!framedReply(inst, net, framed)) return "a read worked without a framed reply on the line";
    if (firstControlChar(framed) >= 0) return "a read worked on a reply holding a control character";
    const std::string word = fnUCase(fnTrim(framed));
    if (word == "COMMAND NOT FOUND" || word == "INVALID COMMAND") return "a read answered \"" + word + "\" worked";
    if (gReplyStatus == kReplyInactive) {
        if (word != "INACTIVE ITEM") return "status INACTIVE ITEM for the reply \"" + framed + "\"";
        return value.empty() ? "" : "an inactive item gave a value";
    }
    // The value is the framed text; the network link may trim its blanks.
    if (net ? fnTrim(value) != framed : value != framed)
        return "read \"" + value + "\" where the line delivered \"" + framed + "\"";
    const std::string got = fnUCase(fnTrim(value));
    if (gReplyStatus == kReplyOk && isReplyWord(got)) return "the reply word \"" + got + "\" came back as a value";
    if (gReplyStatus != fnReplyCode(got)) return "status " + std::to_string(gReplyStatus) + " for \"" + got + "\"";
    return "";
}

std::string checkModify(const Instrument& inst, bool net, bool ok) {
    if (!ok) return "";
    std::string framed;
    if (!framedReply(inst, net, framed)) return "a modify worked without a framed reply on the line";
    const std::string word = fnTrim(fnPrintableOnly(framed));
    if (word != "OK" && word != "INACTIVE ITEM") return "a modify answered \"" + framed + "\" worked";
    if (gReplyStatus != fnReplyCode(word)) return "status " + std::to_string(gReplyStatus) + " for \"" + word + "\"";
    return "";
}

std::string runForm(const std::vector<Chunk>& chunks, bool net, std::vector<Outcome>* outcomes) {
    plat::resetAllState();
    Instrument inst(chunks);
    if (net) {
        comm::setNetworkLine(&inst.line());
        gConnectType = kConnectNetwork;
        ClearFlag(FLAG_FAMILY_ZR1);  // the pause after each exchange
    } else {
        comm::setSerialLine(&inst.line());
        gConnectType = kConnectSerial;
        SetFlag(FLAG_FAMILY_ZR1);
    }
    gReplyTimeout = 500;
    std::string broken;
    for (const Command& c : kSeries) {
        inst.startCommand();
        fnResetCommState();
        gMaxPortResets = 2;  // as after establishing communication
        std::string value;
        bool ok = false;
        if (c.value) {
            ok = fnModifyItem(kDeviceId, c.item, c.value);
            broken = checkModify(inst, net, ok);
        } else {
            ok = fnReadItem(kDeviceId, c.item, value);
            broken = checkRead(inst, net, ok, value);
        }
        if (outcomes) outcomes->push_back({net, c.item, ok, value, gReplyStatus});
        if (broken.empty() && inst.runaway()) broken = "a wait did not end";
        if (!broken.empty()) {
            broken = std::string(net ? "network" : "serial") + ", " + (c.value ? "modify " : "read ") + c.item +
                     ": " + broken;
            break;
        }
    }
    comm::setSerialLine(nullptr);
    comm::setNetworkLine(nullptr);
    return broken;
}

} // namespace

std::string run(const uint8_t* data, size_t size, std::vector<Outcome>* outcomes) {
    const std::vector<Chunk> chunks = parse(data, size);
    std::string broken = runForm(chunks, false, outcomes);
    if (broken.empty()) broken = runForm(chunks, true, outcomes);
    plat::resetAllState();
    return broken;
}

} // namespace linescript
