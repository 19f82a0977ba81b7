#pragma once
// Points the program's instrument link at an InstrumentSim: over a
// pseudo-terminal opened as COM1 (serial cable), or over TCP on 127.0.0.1
// (network link). The program's per-user settings and data folder go to a
// temporary folder for the life of the object.
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <string>

#include "support/instrument_sim.h"

enum class Wire { Serial, Tcp };

inline const char* wireName(Wire w) { return w == Wire::Serial ? "Serial" : "Tcp"; }

class SimLink {
public:
    // Starts the instrument (model 1..5, unit address), sets the model and its
    // family flag, the setup's unit address, and selects and prepares the link:
    // serial: COM1 opened at "9600,n,8,1"; TCP: the address set (connected by
    // fnEstablishComm or fnNetConnect).
    explicit SimLink(Wire wire, int model = 1, int unit = 1);
    ~SimLink();

    sim::InstrumentSim sim;
    Wire wire;
    std::string devicePath;  // serial: the pseudo-terminal
    std::string address;     // TCP: "127.0.0.1P" & port
    bool ready = false;      // the line could be set up

    // Connects the TCP link now (nothing to do on the serial link). True when ready.
    bool connect();
    // The folder standing in for the per-user data folder.
    std::string dataFolder() const;

private:
    QTemporaryDir tmp_;
};
