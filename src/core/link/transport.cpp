/*
 * Implements the serial settings parser and the three byte pipes behind the Transport interface.
 * Each concrete transport routes its device's events into the base class. Arriving data goes
 * through notifyData, which calls the data callback and then wakes the clock's waiters. Failures
 * go through notifyError, which stores the text, so failed() turns true, before telling the
 * listener. SerialTransport and TcpTransport own a Qt device through a unique_ptr and hook its
 * signals in their constructors. PipeTransport joins two ends through a shared block and delivers
 * each write later on the event loop. Serial open, TCP connect and TCP close clear the stored
 * error first, so failed() reflects only the current attempt.
 */
#include "link/transport.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSerialPort>
#include <QTcpSocket>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace comm {

Transport::~Transport() = default;

// The callback runs before the wake, so the listener has already seen the data when a woken waiter
// re-tests bytesAvailable.
void Transport::notifyData() {
    if (onData_) onData_();
    plat::wakeWaiters();
}

// SerialTransport stamps the time both when it queues a write and when Qt reports bytesWritten.
// TcpTransport and PipeTransport never call this, so their lastSentMs stays at the starting value
// far in the past.
void Transport::noteSent() { lastSent_ = plat::clock().nowMs(); }

// The text is stored before the callback runs, so a listener that asks errorText() or failed()
// already sees this failure.
void Transport::notifyError(const std::string& text) {
    error_ = text;
    if (onError_) onError_(text);
    plat::wakeWaiters();
}

// Splits on commas into four fields and drops spaces anywhere. Example: " 9600, E ,8,1" gives
// 9600, E, 8 and 1, hence baud 9600, parity 'e', 8 data bits and 1 stop bit. Results go into a
// local and are copied to *out only after every check passes, so a failed parse leaves *out
// unchanged. out may be null to validate only.
bool parseFraming(const std::string& settings, SerialFraming* out) {
    SerialFraming f;
    std::string parts[4];
    int n = 0;
    for (char c : settings) {
        if (c == ',') {
            // n counts commas. A fourth comma would index parts[4], so the function returns before
            // anything is written past the array.
            if (++n > 3) return false;
        } else if (c != ' ') {
            parts[n] += c;
        }
    }
    // Exactly three commas are required, so "9600,n,8" fails here.
    if (n != 3) return false;
    // The numeric fields must be 1 to 7 plain digits. The length cap keeps std::stoi within int
    // range (at most 9999999), and the digit check excludes signs, so stoi cannot throw below.
    for (int i : {0, 2, 3})
        if (parts[i].empty() || parts[i].size() > 7 || parts[i].find_first_not_of("0123456789") != std::string::npos)
            return false;
    // Parity must be a single character. Its letter is lowercased and checked below.
    if (parts[1].size() != 1) return false;
    f.baud = std::stoi(parts[0]);
    f.parity = static_cast<char>(std::tolower(static_cast<unsigned char>(parts[1][0])));
    f.dataBits = std::stoi(parts[2]);
    f.stopBits = std::stoi(parts[3]);
    // Range checks: baud above zero (so "0,n,8,1" fails), parity one of n, o, e, m or s, 5 to 8
    // data bits, and 1 or 2 stop bits.
    if (f.baud <= 0 || std::string("noems").find(f.parity) == std::string::npos || f.dataBits < 5 ||
        f.dataBits > 8 || (f.stopBits != 1 && f.stopBits != 2))
        return false;
    if (out) *out = f;
    return true;
}

// ---------------------------------------------------------------------------
// Serial

namespace {

// The group that owns a device (the one whose members may open it).
std::string deviceGroup(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        if (const struct group* g = ::getgrgid(st.st_gid)) return g->gr_name;
    // Falls back to "dialout" when stat fails or the group id has no entry in the group database.
    return "dialout";
}

std::string openErrorText(const std::string& path, QSerialPort::SerialPortError e, const QString& detail) {
    std::string why;
    switch (e) {
    case QSerialPort::DeviceNotFoundError: why = "there is no such device"; break;
    case QSerialPort::PermissionError:
        // The group hint is given only when the device path exists. Otherwise the message is a
        // bare "permission denied".
        if (::access(path.c_str(), F_OK) == 0)
            why = "permission denied (the user must be a member of the group \"" + deviceGroup(path) +
                  "\", or another program is using the port)";
        else
            why = "permission denied";
        break;
    case QSerialPort::OpenError: why = "the port is already open"; break;
    case QSerialPort::UnsupportedOperationError: why = "the settings are not supported by the device"; break;
    // Any other error uses Qt's own description of it.
    default: why = detail.toStdString(); break;
    }
    return "Cannot open " + path + ": " + why;
}

} // namespace

SerialTransport::SerialTransport() : port_(std::make_unique<QSerialPort>()) {
    // These connections have no context object. They end when port_ is destroyed, which happens
    // together with this transport.
    QObject::connect(port_.get(), &QSerialPort::readyRead, [this] { notifyData(); });
    // bytesWritten re-stamps the send time when Qt hands bytes to the device, replacing the stamp
    // write() took when it queued them.
    QObject::connect(port_.get(), &QSerialPort::bytesWritten, [this](qint64) { noteSent(); });
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        // Errors are ignored while the port is closed, which includes a failed open. open()
        // reports those through its error argument instead.
        if (e == QSerialPort::NoError || !port_->isOpen()) return;
        // Qt repeats a read error for ever while the port stays open: close it
        // and let the link report the loss.
        const std::string text = path_ + ": " + port_->errorString().toStdString();
        port_->close();
        notifyError(text);
    });
}

SerialTransport::~SerialTransport() {
    if (port_->isOpen()) port_->close();
}

bool SerialTransport::open(const std::string& devicePath, const SerialFraming& framing, std::string* error) {
    // Opening again closes first and clears any earlier failure. The path and framing are stored
    // even if the open fails, so reopen() retries the same device.
    if (port_->isOpen()) port_->close();
    clearError();
    path_ = devicePath;
    framing_ = framing;
    port_->setPortName(QString::fromStdString(devicePath));
    // Framing first: a device opened with stale settings may see a garbage byte.
    port_->setBaudRate(framing.baud);
    // The cast relies on QSerialPort::DataBits values equalling the bit counts 5 to 8, the range
    // parseFraming enforces.
    port_->setDataBits(static_cast<QSerialPort::DataBits>(framing.dataBits));
    switch (framing.parity) {
    case 'o': port_->setParity(QSerialPort::OddParity); break;
    case 'e': port_->setParity(QSerialPort::EvenParity); break;
    case 'm': port_->setParity(QSerialPort::MarkParity); break;
    case 's': port_->setParity(QSerialPort::SpaceParity); break;
    // Any letter other than o, e, m or s, including 'n', means no parity.
    default: port_->setParity(QSerialPort::NoParity); break;
    }
    // Any stop-bit count other than 2 gives one stop bit.
    port_->setStopBits(framing.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!port_->open(QIODevice::ReadWrite)) {
        const std::string text = openErrorText(devicePath, port_->error(), port_->errorString());
        port_->clearError();
        if (error) *error = text;
        return false;
    }
    return true;
}

bool SerialTransport::isOpen() const { return port_->isOpen(); }

void SerialTransport::close() {
    if (port_->isOpen()) port_->close();
}

bool SerialTransport::write(const std::string& bytes) {
    if (!port_->isOpen()) return false;
    // The send time is stamped before the write, and bytesWritten stamps it again later. A write
    // that queues fewer bytes than given returns false.
    noteSent();
    return port_->write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

int64_t SerialTransport::bytesAvailable() { return port_->isOpen() ? port_->bytesAvailable() : 0; }

std::string SerialTransport::readAll() {
    if (!port_->isOpen()) return {};
    std::string bytes = port_->readAll().toStdString();
    // Only readAll reports to the read callback, and only when it actually took bytes.
    noteRead(bytes);
    return bytes;
}

int64_t SerialTransport::bytesToWrite() { return port_->isOpen() ? port_->bytesToWrite() : 0; }

void SerialTransport::clearBuffers() {
    if (!port_->isOpen()) return;
    port_->clear(QSerialPort::AllDirections);
    port_->readAll();  // what Qt had already fetched into its own buffer
}

void SerialTransport::flush() {
    if (port_->isOpen()) port_->flush();
}

bool SerialTransport::reopen() {
    // reopen needs an earlier open(). With no stored path it returns false without touching the
    // port.
    if (path_.empty()) return false;
    return open(path_, framing_, nullptr);
}

// ---------------------------------------------------------------------------
// TCP

TcpTransport::TcpTransport() : sock_(std::make_unique<QTcpSocket>()) {
    QObject::connect(sock_.get(), &QTcpSocket::readyRead, [this] { notifyData(); });
    // Each Qt state change is mapped to the numbering of state(). Waiters are woken on every
    // change, but the state callback fires only when the mapped number differs.
    QObject::connect(sock_.get(), &QTcpSocket::stateChanged, [this](QAbstractSocket::SocketState) {
        stateMayHaveChanged();
        plat::wakeWaiters();
    });
    // Small writes each wait for an echo: they must leave at once.
    QObject::connect(sock_.get(), &QTcpSocket::connected,
                     [this] { sock_->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    QObject::connect(sock_.get(), &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError e) {
        // A remote close sets peerClosed_, so state() reports 8 rather than 9. attemptFailed_ is
        // left alone because the connection had been made.
        if (e == QAbstractSocket::RemoteHostClosedError) {
            peerClosed_ = true;
            notifyError("the instrument closed the connection");
            stateMayHaveChanged();
            return;
        }
        // A timeout records no error text, so it neither sets failed() nor changes the mapped
        // state.
        if (e == QAbstractSocket::SocketTimeoutError) return;
        // An error before the connection was up, such as a refusal or an unreachable host, marks
        // the attempt as failed.
        if (sock_->state() != QAbstractSocket::ConnectedState) attemptFailed_ = true;
        notifyError(sock_->errorString().toStdString());
        stateMayHaveChanged();
    });
}

// lastState_ starts at 0, so a first mapped state of 0 is not reported. Each later distinct value
// fires the callback once.
void TcpTransport::stateMayHaveChanged() {
    const int16_t now = state();
    if (now == lastState_) return;
    lastState_ = now;
    if (onState_) onState_();
}

TcpTransport::~TcpTransport() { sock_->abort(); }

void TcpTransport::connectTo(const std::string& host, uint16_t port) {
    // abort drops any earlier connection or attempt at once. The error text and flags are then
    // cleared, so state() cannot show the old failure once the new attempt starts.
    sock_->abort();
    clearError();
    attemptFailed_ = peerClosed_ = false;
    sock_->connectToHost(QString::fromStdString(host), port);
    stateMayHaveChanged();
}

// A recorded error (failed()) turns an unconnected socket into 8 after a remote close and 9
// otherwise, and a connected socket into 8. Example: a refused connection is UnconnectedState with
// an error set and peerClosed_ false, which gives 9. The values 3 and 5 of the numbering are never
// returned.
int16_t TcpTransport::state() const {
    switch (sock_->state()) {
    case QAbstractSocket::UnconnectedState:
        if (!failed()) return 0;
        return peerClosed_ ? 8 : 9;
    case QAbstractSocket::HostLookupState: return 4;
    case QAbstractSocket::ConnectingState: return 6;
    case QAbstractSocket::ConnectedState: return failed() ? 8 : 7;
    case QAbstractSocket::BoundState: return 1;
    case QAbstractSocket::ListeningState: return 2;
    case QAbstractSocket::ClosingState: return 8;
    }
    // Reached only for a Qt state not listed above.
    return 9;
}

// Open means connected with no recorded error, so a connected socket that reported an error counts
// as closed.
bool TcpTransport::isOpen() const { return state() == 7; }

void TcpTransport::close() {
    // Clearing before abort makes the closed state map to 0, not to 8 or 9.
    clearError();
    attemptFailed_ = peerClosed_ = false;
    sock_->abort();
    stateMayHaveChanged();
}

bool TcpTransport::write(const std::string& bytes) {
    if (!isOpen()) return false;
    return sock_->write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// The reading methods test the QTcpSocket's own isOpen rather than state(), so they do not depend
// on a recorded error.
int64_t TcpTransport::bytesAvailable() { return sock_->isOpen() ? sock_->bytesAvailable() : 0; }

// A socket given up is not read: Qt would warn on every attempt.
std::string TcpTransport::readAll() { return sock_->isOpen() ? sock_->readAll().toStdString() : std::string(); }

int64_t TcpTransport::bytesToWrite() { return sock_->isOpen() ? sock_->bytesToWrite() : 0; }

// Only discards what Qt has buffered for reading. Unlike the serial side, nothing queued for
// sending is dropped.
void TcpTransport::clearBuffers() {
    if (sock_->isOpen()) sock_->readAll();
}

void TcpTransport::flush() {
    if (sock_->isOpen()) sock_->flush();
}

bool TcpTransport::reopen() { return false; }

// ---------------------------------------------------------------------------
// In-process pipe

struct PipeTransport::Shared {
    // Each end's pointer sits at its side's index. It is nulled when that end is destroyed, so a
    // queued delivery for it finds no target.
    PipeTransport* ends[2] = {nullptr, nullptr};
};

PipeTransport::~PipeTransport() {
    // Clears this end's slot, so deliveries still queued for it are dropped.
    if (shared_) shared_->ends[side_] = nullptr;
}

// Both ends share one Shared block. Each knows its side, 0 or 1, and reaches its peer at index 1 -
// side.
std::pair<std::unique_ptr<PipeTransport>, std::unique_ptr<PipeTransport>> PipeTransport::makePair() {
    auto shared = std::make_shared<Shared>();
    std::unique_ptr<PipeTransport> a(new PipeTransport), b(new PipeTransport);
    a->shared_ = shared;
    b->shared_ = shared;
    a->side_ = 0;
    b->side_ = 1;
    shared->ends[0] = a.get();
    shared->ends[1] = b.get();
    return {std::move(a), std::move(b)};
}

// A closed end refuses writes and drops deliveries, but input already buffered stays readable
// through readAll.
void PipeTransport::close() { open_ = false; }

// Always succeeds and discards any buffered input.
bool PipeTransport::reopen() {
    open_ = true;
    in_.clear();
    return true;
}

bool PipeTransport::write(const std::string& bytes) {
    if (!open_) return false;
    // The queued lambda holds a weak pointer and the peer's index, not the peer itself. If both
    // ends are gone the Shared block is freed and lock() fails; if only the peer is gone its slot
    // is null.
    std::weak_ptr<Shared> weak = shared_;
    const int peer = 1 - side_;
    // Delivered on the event loop, as bytes from a device would be.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak, peer, bytes] {
            if (auto s = weak.lock())
                if (PipeTransport* p = s->ends[peer]) p->deliver(bytes);
        },
        Qt::QueuedConnection);
    // Returns true once the bytes are queued. Whether the peer takes them, since it may be closed
    // or gone by then, is not known here.
    return true;
}

void PipeTransport::deliver(const std::string& bytes) {
    // Bytes arriving while this end is closed are dropped.
    if (!open_) return;
    in_ += bytes;
    notifyData();
}

std::string PipeTransport::readAll() {
    std::string s;
    // The swap hands over the buffer and leaves in_ empty in one step. Unlike the serial side,
    // this does not call the read callback.
    s.swap(in_);
    return s;
}

} // namespace comm
