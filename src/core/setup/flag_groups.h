#pragma once
// The selection flag groups. Each group derives its flags from one selection
// of the setup (Update*: clears the group first, then sets the flags of the
// code), and editor dialogs save the group when they open (Save*) and put it
// back on Cancel (Restore*). A code that matches no row of a group's table
// (any value outside 16 bits included) leaves the group clear.
#include <cstdint>
#include <string>

#include "setup/flags.h"

// Instrument kind: 42 batcher, 43 rate/totalizer (always the opposite of 42).
void SaveInstrumentFlag();
void RestoreInstrumentFlags();
void ClearInstrumentFlags();
void UpdateInstrumentFlags(long kind);

// Flow equation: 25, 17, 11, 12, 35, 9, 4, 13, 5, 3.
void SaveFlowEqnFlags();
void RestoreFlowEqnFlags();
void ClearFlowEqnFlags();
void UpdateFlowEqnFlags(long equation);

// Pulse input kind: 41 (quadrature), derived by the flow input editor only.
void SaveFlag41();
void RestoreFlag41();
void UpdateFlag41(long pulseInputType);

// Flow input signal: 0 analog, 6 pulse, 8 stacked.
void SaveSignalFlags();
void RestoreSignalFlags();
void ClearSignalFlags();
void UpdateSignalFlags(long signal);

// Flowmeter type: 14, 15, 22, 23, 24.
void SaveMeterFlags();
void RestoreMeterFlags();
void ClearMeterFlags();
void UpdateMeterFlags(long flowmeterType);

// Compensation inputs (input 0: 2, 27, 7; input 1: 1, 37, 18, 36, 7). Flag 7
// is shared and has one saved copy. Any other input index does nothing.
void SaveCompFlags(long input);
void RestoreCompFlags(long input);
void ClearCompFlags(long input);
void UpdateCompFlags(long input, long signal);

// Serial use: 33 printer, 29 modem, 34 computer or modem.
void ClearCommFlags();
void UpdateCommFlags(long rs232Usage);

// Print initiate: 30 none, 32 time of day, 31 interval.
void SavePrintFlags();
void RestorePrintFlags();
void ClearPrintFlags();
void UpdatePrintFlags(long printInitiate);

// Fluid flags 10, 21, 26: saved and restored only.
void SaveFluidFlags();
void RestoreFluidFlags();

// Derives every selection group from gSetup (not the fluid group, flag 41,
// the family or the option flags).
void RecomputeAllFlags();

// True (-1) when the flow equation computes heat (flag 35, 3, 5 or 11).
int16_t fnAnyHeatEquation();

// A stored setup value as a selection code: its leading number rounded half to
// even; a value outside 16 bits becomes a code that matches no table row.
long selectionCode(const std::string& storedValue);
