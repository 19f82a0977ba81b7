#pragma once
// The output and communication side of the item map: pulse output, current
// outputs, relays, the instrument's serial port, the network card, the
// instrument's modem and printing with the print list. Each Upload routine is
// the group's reader (every read's result lands in gReadResult), each Download
// routine its writer. Plain items are the tables in map_outputs.cpp; the relay
// item numbers, the network option check and the print list conversions are
// the small functions beside them.
//
// Owns the upload option notes: the upload driver empties them before its
// first group and shows them after its last; only the network card reader
// writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "transfer/item_map.h"

// An upload switched a main-window option to match the instrument (-1/0).
extern int16_t& gUploadOptionsChanged;
// Names of the options switched on, each line the name and a line feed.
extern std::string& gUploadEnabledItems;
// Names of the options switched off, each line a tab, the name and a line feed.
extern std::string& gUploadDisabledItems;

void UploadPulseOutput();
// n: 0 or 1 (output 1 or 2); on family 1 only output 1 exists and n 1 does nothing.
void UploadCurrentOutput(int n);
// n: 0..3 (relay 1..4); any other n does nothing.
void UploadRelay(int n);
void UploadComm();
void UploadNetwork();
void UploadPrint();
void UploadModem();
void DownloadPulseOutput();
void DownloadCurrentOutput(int n);
void DownloadRelay(int n);
void DownloadComm();
void DownloadNetwork();
void DownloadModem();
void DownloadPrint();
void DownloadPrintList();

namespace xfer {

// The items the download driver writes itself before the group writers: the
// print initiate "v16,01" (not family 1) and the RS232 usage "v14,01" = "2".
void downloadPrintInitiate();
void downloadSerialUsage();

// The tables, for tests and for the drivers' progress counts. The current
// output and relay rows take the output or relay number as the group index.
const std::vector<Row>& pulseOutputRows();
const std::vector<Row>& currentOutputRows();
const std::vector<Row>& relayRows();
const std::vector<Row>& commRows();
const std::vector<Row>& networkRows();
const std::vector<Row>& modemRows();
const std::vector<Row>& printRows();

// The print list as the instrument holds it, both ways: the hexadecimal answer
// of "v16,00" into the entries (false: the answer held too few hexadecimal
// digits; the entries reached before that are set), and the entries into the
// text a download writes (family as the running download took it).
bool printListFromHex(const std::string& answer);
std::string printListToHex();

} // namespace xfer
