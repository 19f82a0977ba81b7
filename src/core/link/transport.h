#pragma once
// The byte pipe the item protocol talks through. The protocol code sees only
// this interface; the serial port, the TCP socket and an in-process pipe (for
// tests) implement it. Bytes are Windows-1252 text in std::string.
//
// Arriving data is reported through the data callback and by waking the
// clock's waiters (plat::wakeWaiters), so a plat::clock().waitFor() that tests
// bytesAvailable() ends as soon as the bytes are there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class QSerialPort;
class QTcpSocket;

namespace comm {

class Transport {
public:
    virtual ~Transport();

    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Queues bytes for sending; false when the line is not open or the write failed.
    virtual bool write(const std::string& bytes) = 0;
    // Bytes received and not yet taken.
    virtual int64_t bytesAvailable() = 0;
    // Takes everything received so far.
    virtual std::string readAll() = 0;
    // Bytes queued for sending and not yet gone.
    virtual int64_t bytesToWrite() = 0;
    // Discards pending input and output.
    virtual void clearBuffers() = 0;
    // Hands what is queued for sending to the device now, without waiting.
    virtual void flush() {}
    // Closes and opens again with the same parameters; false when it stays closed.
    virtual bool reopen() = 0;

    // The last failure that closed the line (empty while none).
    const std::string& errorText() const { return error_; }
    bool failed() const { return !error_.empty(); }

    // Called on the event loop when bytes arrived.
    void setOnData(std::function<void()> f) { onData_ = std::move(f); }
    // Called on the event loop when a failure closed the line.
    void setOnError(std::function<void(const std::string&)> f) { onError_ = std::move(f); }
    // Sees every byte taken from the line, whoever takes it.
    void setOnRead(std::function<void(const std::string&)> f) { onRead_ = std::move(f); }

    // When the last byte written left the program for the device (the clock's
    // time; far in the past before any write). A line that cannot tell counts
    // the moment of the write.
    int64_t lastSentMs() const { return lastSent_; }

protected:
    void notifyData();
    void noteRead(const std::string& bytes) {
        if (onRead_ && !bytes.empty()) onRead_(bytes);
    }
    void noteSent();
    // Records the failure, closes nothing itself (the caller does), tells the listener.
    void notifyError(const std::string& text);
    void clearError() { error_.clear(); }

private:
    std::string error_;
    std::function<void()> onData_;
    std::function<void(const std::string&)> onError_;
    std::function<void(const std::string&)> onRead_;
    int64_t lastSent_ = INT64_MIN / 2;
};

// Framing of a serial line, as the settings text "9600,n,8,1" gives it.
struct SerialFraming {
    int32_t baud = 9600;
    char parity = 'n';   // 'n', 'o', 'e' (also 'm', 's' are understood)
    int dataBits = 8;    // 5..8
    int stopBits = 1;    // 1 or 2
};
// Parses "baud,parity,data,stop" (parity letter in either case); false when malformed.
bool parseFraming(const std::string& settings, SerialFraming* out);

// A serial device (a real port or a pseudo-terminal) through QSerialPort.
class SerialTransport : public Transport {
public:
    SerialTransport();
    ~SerialTransport() override;

    // Sets the framing first, then opens the device for reading and writing.
    // On failure *error says which device and why (permission: the group that grants access).
    bool open(const std::string& devicePath, const SerialFraming& framing, std::string* error = nullptr);
    const std::string& devicePath() const { return path_; }
    const SerialFraming& framing() const { return framing_; }

    bool isOpen() const override;
    void close() override;
    bool write(const std::string& bytes) override;
    int64_t bytesAvailable() override;
    std::string readAll() override;
    int64_t bytesToWrite() override;
    void clearBuffers() override;
    void flush() override;
    bool reopen() override;

private:
    std::unique_ptr<QSerialPort> port_;
    std::string path_;
    SerialFraming framing_;
};

// A TCP client through QTcpSocket.
class TcpTransport : public Transport {
public:
    TcpTransport();
    ~TcpTransport() override;

    // Starts connecting (the result arrives on the event loop: see state()).
    void connectTo(const std::string& host, uint16_t port);
    // The connection state in the old numbering: 0 closed, 1 open, 2 listening,
    // 3 connection pending, 4 resolving host, 5 host resolved, 6 connecting,
    // 7 connected, 8 peer closing connection, 9 error.
    int16_t state() const;
    // The last attempt was refused or the host is unreachable: no point waiting on.
    bool attemptFailed() const { return attemptFailed_; }
    // Called on the event loop whenever state() changes (connected, the peer
    // closed, closed by us, an error).
    void setOnStateChange(std::function<void()> f) { onState_ = std::move(f); }

    bool isOpen() const override;  // connected
    void close() override;
    bool write(const std::string& bytes) override;
    int64_t bytesAvailable() override;
    std::string readAll() override;
    int64_t bytesToWrite() override;
    void clearBuffers() override;
    void flush() override;
    bool reopen() override;  // a socket is not reopened: false

private:
    void stateMayHaveChanged();

    std::unique_ptr<QTcpSocket> sock_;
    bool attemptFailed_ = false;
    bool peerClosed_ = false;
    int16_t lastState_ = 0;
    std::function<void()> onState_;
};

// One end of an in-process byte pipe. What one end writes the other reads,
// delivered through the event loop like real data.
class PipeTransport : public Transport {
public:
    ~PipeTransport() override;
    static std::pair<std::unique_ptr<PipeTransport>, std::unique_ptr<PipeTransport>> makePair();

    bool isOpen() const override { return open_; }
    void close() override;
    bool write(const std::string& bytes) override;
    int64_t bytesAvailable() override { return static_cast<int64_t>(in_.size()); }
    std::string readAll() override;
    int64_t bytesToWrite() override { return 0; }
    void clearBuffers() override { in_.clear(); }
    bool reopen() override;

private:
    PipeTransport() = default;
    void deliver(const std::string& bytes);
    struct Shared;
    std::shared_ptr<Shared> shared_;
    int side_ = 0;
    bool open_ = true;
    std::string in_;
};

} // namespace comm
