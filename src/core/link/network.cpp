// The network link: link kind from the address, TCP connect with its time-out, state texts.
#include "link/link.h"
#include "link/link_internal.h"

#include "platform/clock.h"

namespace {

constexpr int64_t kConnectTimeout = 10000;
// The connect timer: running while the clock is before this.
int64_t gConnectDeadline = -1;

bool connectTimerRunning() { return gConnectDeadline >= 0 && plat::clock().nowMs() < gConnectDeadline; }

// The TCP port after "P": 1..65535 in decimal digits, else 0.
uint16_t parsePort(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    const long n = std::stol(text);
    return n >= 1 && n <= 65535 ? static_cast<uint16_t>(n) : 0;
}

// Connects the socket to "host" & "P" & port. With `stopped`, each of its
// waits ends as soon as the run is stopped, and the run then gets no
// connection: nothing is to be sent on it, and a stop is no failure to report.
int16_t connectLine(const std::string& address, const std::function<void(const std::string&)>& statusLabel,
                    const std::function<bool()>& stopped) {
    auto label = [&](const std::string& text) {
        if (statusLabel)
            statusLabel(text);
        else
            comm::showStatus(text);
    };
    auto isStopped = [&] { return stopped && stopped(); };
    comm::TcpTransport& sock = comm::netLine();
    auto giveUp = [&] {
        sock.close();
        label(fnNetStateText());
        return int16_t{0};
    };
    if (isStopped()) return giveUp();
    const size_t p = address.find('P');
    if (p != std::string::npos) {
        if (sock.state() != 0) {
            label(fnNetStateText());
            fnNetClose();
            fnWaitMs(1000, isStopped);
            if (isStopped()) return giveUp();
        }
        const uint16_t port = parsePort(address.substr(p + 1));
        if (sock.state() != 0 || port == 0) {
            gConnectDeadline = -1;  // no attempt
        } else {
            sock.connectTo(address.substr(0, p), port);
            gConnectDeadline = plat::clock().nowMs() + kConnectTimeout;
        }
    }
    while (sock.state() != 7) {
        if (!connectTimerRunning() || sock.attemptFailed() || isStopped()) break;
        plat::clock().waitFor(100, [&] { return sock.state() == 7 || sock.attemptFailed() || isStopped(); });
        label(fnNetStateText() + " 0");
    }
    if (isStopped()) return giveUp();
    label(fnNetStateText());
    if (sock.state() == 7 && connectTimerRunning()) {
        fnWaitMs(300, isStopped);
        if (isStopped()) return giveUp();
        return 1;
    }
    // Closed first: the closing shows its state, this says why.
    sock.close();
    label("Not responding, unable to connect");
    return 0;
}

} // namespace

void fnSetConnectType(const std::string& address, int16_t kind) {
    if (kind == 0) {
        if (address.empty())
            kind = kConnectSerial;
        else if (address.find('.') != std::string::npos)
            kind = kConnectNetwork;
        else
            kind = kConnectModem;
    } else if (kind != kConnectNetwork && kind != kConnectSerial) {
        kind = -1;
    }
    gConnectType = kind;
    emit comm::linkStatus().connectTypeShown(kind);
}

bool fnNetworkSelected() { return comm::networkLine(); }

std::string fnNetStateText() {
    static const char* const kText[] = {"Closed",         "Open",          "Listening",  "Connection pending",
                                        "Resolving host", "Host resolved", "Connecting", "Connected",
                                        "Peer closing connection", "Error"};
    const int16_t s = comm::netLine().state();
    return s >= 0 && s <= 9 ? kText[s] : "";
}

int16_t fnNetConnect(const std::string& address, const std::function<void(const std::string&)>& statusLabel,
                     int16_t mode) {
    return connectLine(address, statusLabel, nullptr);
}

int16_t comm::netConnectForRun(const std::string& address) {
    return connectLine(address, nullptr, [] { return gUserStop != 0; });
}

void fnNetClose() {
    comm::netLine().close();
    comm::showStatus(fnNetStateText());
    fnWaitMs(300);
}
