#pragma once
// The input side of the item map: the flow input with its two linearization
// tables, compensation inputs 1 and 2, the fluid table and the control inputs.
// Each Upload routine is the group's reader (every read's result lands in
// gReadResult), each Download routine its writer. Plain items are the tables in
// map_inputs.cpp; the linearization sweeps, the fluid loop and the code maps
// are the small functions beside them.
#include <functional>
#include <vector>

#include "transfer/item_map.h"

void UploadFlowInput();
void UploadFluids();
void UploadComp1();
void UploadComp2();
void UploadControlInputs();
void DownloadControlInputs();
void DownloadFlowInput();
void DownloadComp1();
void DownloadComp2();
void DownloadFluids();

namespace xfer {

// The key items the download driver writes itself before the group writers.
// Flow input: family 1 "v05,14" = "2", "v05,03", "v05,01"; the other models
// "v05,01", "v05,02", "v05,03". groupCheck (when given) runs where the driver
// checks for a stop: after "v05,03" and after "v05,01" on family 1, after
// "v05,02" and after "v05,03" otherwise.
void downloadFlowKeyItems(const std::function<void()>& groupCheck = {});
// Compensation input 1: the channel selector "v08,000" (not family 1) and the
// signal "v08,01" (not the ZR1LE variant).
void downloadComp1KeyItems();
// Compensation input 2 (models 2, 3, 4): the selector "v08,001" (not family 1)
// and the signal "v08,15", sent as its absolute-pressure code when the
// pressure unit option is absolute.
void downloadComp2KeyItems();

// The tables, for tests and for the drivers' progress counts. The per-fluid
// rows run once for each fluid with the fluid number as the group index.
const std::vector<Row>& flowInputRows();
const std::vector<Row>& comp1Rows();
const std::vector<Row>& comp2Rows();
const std::vector<Row>& fluidRows();
const std::vector<Row>& fluidEachRows();
const std::vector<Row>& controlInputRows();

// Codes as they travel: the compensation 2 signal read (absolute-pressure
// codes become gauge codes) and sent (gauge back to absolute when the pressure
// unit option is 0); control inputs read (instrument -> dialog code) and sent.
std::optional<std::string> comp2SignalIn(const std::string& work);
std::string comp2SignalOut(const std::string& field);
std::optional<std::string> controlInput1In(const std::string& work);
std::optional<std::string> controlInput2In(const std::string& work);
std::optional<std::string> controlInput3In(const std::string& work);
std::string controlInput2Out(const std::string& field);
std::string controlInput3Out(const std::string& field);

} // namespace xfer
