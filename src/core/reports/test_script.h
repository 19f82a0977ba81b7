#pragma once
// The test script: the setup in memory restated as the lines a technician
// types (or checks) on the instrument by hand: "Set <setting> to <value>",
// channel selections, and "// " comments for titles, units and settings that
// are only informative. It reads nothing but the setup, the feature flags and
// the choice lists; every line goes out through AppendReportLine, after the
// report window's commented header block.
//
// A stored index that lies outside its choice list never stops the script:
// the line is written with "*ERR*" as its value (the System Units and
// Indicators sections tell the person and write a "***" line instead).

// Writes the whole script for gModelNumber (nothing for an unknown model).
// gReportComplete is true afterwards unless the build broke off.
void BuildTestScript();

// The section writers, in the order BuildTestScript runs them for each model.
// The current output and relay writers take the 0-based channel index.
void WriteScriptSystemParamsZR1();
void WriteScriptSystemParamsZR2();
void WriteScriptIndicators();
void WriteScriptSystemDisplay();
void WriteScriptSystemUnits();
void WriteScriptFlowInputZR1();
void WriteScriptFlowInputZR2();
void WriteScriptLinearization();
void WriteScriptFluids();
void WriteScriptComp1();
void WriteScriptComp2();
void WriteScriptPulseOutput();
void WriteScriptCurrentOutput(int n);
void WriteScriptRelay(int n);
void WriteScriptControlInputs();
void WriteScriptPrinting();
