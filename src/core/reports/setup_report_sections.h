#pragma once
// The section writers of the system setup report, one per section; only
// BuildSetupReport (and the tests) call them. Each reads the setup record, the
// feature flags and the choice lists and writes its lines with
// AppendReportLine. The output writers take the zero-based output or relay
// number.
#include "reports/setup_report_values.h"

namespace rpt {

// General settings
void WriteAdministrative();
void WriteSystemParamsZR1();
void WriteSystemParamsZR2();
void WriteIndicators();
void WriteSystemDisplay();
void WriteSystemUnits();
void WriteSystemComm();
void WriteModemSetup();
void WriteNetworkCard();
void WriteControlInput();

// Inputs and fluids
void WriteFlowInputZR1();
void WriteFlowInputZR2();
void WriteLinearizationTables();
void WriteOtherInput1();
void WriteOtherInput2();
void WriteFluidData();

// Outputs and printing
void WritePulseOutput();
void WriteCurrentOutput(int n);
void WriteRelay(int n);
void WriteDatalogPrint();

// Lines shared by the writers: an empty line, the title and its underline.
void writeTitle(const char* title, const char* underline);

// Units of models 2 and 4 shared by the writers, each followed by the units
// section's time base where it is a rate ("m3/hr"); empty when a stored
// choice lies outside its list.
Value unitsTimeBase();
Value volumeFlowUnit();
Value heatFlowUnit();
} // namespace rpt
