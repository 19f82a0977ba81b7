/*
 * Tests that copy assignment and equality of SetupRecord cover every field. fill stamps one field
 * of each member group, array kind and integer with values derived from a tag, so two tags give
 * records that differ everywhere it writes.
 */
#include <gtest/gtest.h>

#include "platform/reset.h"
#include "setup/setup_record.h"

namespace {

// Gives one field of every member group, every array kind and every integer a
// distinct value derived from `tag`.
void fill(SetupRecord& r, const std::string& tag) {
    // The tag length feeds the integer fields, so tags of different length give different
    // integers.
    const int16_t n = static_cast<int16_t>(tag.size());
    r.gPrintHeader[4] = tag + "hdr";
    r.gTagNumber = tag + "tag";
    r.gAdminDownload = n;
    r.gNewErrorsOnly = -n;
    r.gFirmwareVersion = tag + "fw";
    r.gAverageOverrunValue = tag + "ovr";
    r.Indicators.gIndicatorDescriptor[5] = tag + "desc";
    r.Indicators.gIndicatorDecimals[3] = n;
    r.Indicators.gIndicatorPresScale = n;
    r.Indicators.gUnitLabelLength = tag + "len";
    r.gDisplayList[27] = tag + "1";
    r.gDisplayRow[28] = tag + "2nd";
    r.gUnitsSpEnthalpy = tag + "enth";
    r.gFluidName[9] = tag + "fluid";
    r.gViscCoeffB[10] = tag + "visc";
    r.gHighFull = tag + "hf";
    r.DPCalc.gInletPressure = tag + "inlet";
    r.gLinTableA[40][1] = tag + "A";
    r.gLinTableB[0][0] = tag + "B";
    r.gLinTableDiag[20][2] = tag + "D";
    r.gDiagErrDelay = tag + "dd";
    r.gCompInput[2].HighTempTotalLimit = tag + "comp";
    r.gPulseType = tag + "pt";
    r.gCurrentOut[1].AssignCurrentOut = tag + "cur";
    r.gRelay[4].PresetLabel = tag + "rly";
    r.gCommPort = n;
    r.gCommSerial = tag + "ser";
    r.gAMPM = tag + "pm";
    r.gPrintList[37] = tag + "pl";
    r.gTopMargin = tag + "tm";
    r.gCtrlInput[3] = n;
    // Odd-length tags set the changed flag, even-length ones clear it.
    r.gSetupChanged = tag.size() % 2 ? -1 : 0;
    r.gNetDeviceID = tag + "net";
    r.gModemCallOutDay = tag + "day";
}

TEST(SetupRecord, CopyAssignedBackRestoresEveryFieldAndTheChangedFlag) {
    plat::resetAllState();
    fill(gSetup, "before");  // 6 letters: changed flag clear
    const SetupRecord saved = gSetup;

    fill(gSetup, "meanwhile");  // 9 letters: changed flag set
    // Set only in the second state; after the restore it is empty again, so fields fill never
    // touches are copied too.
    gSetup.gLanguage = "2";
    // Ensures the two states really differ before the restore is checked.
    ASSERT_NE(gSetup, saved);
    ASSERT_EQ(gSetup.gSetupChanged, -1);

    gSetup = saved;
    EXPECT_EQ(gSetup, saved);
    EXPECT_EQ(gSetup.gSetupChanged, 0);
    EXPECT_EQ(gSetup.gLinTableA[40][1], "beforeA");
    EXPECT_EQ(gSetup.gRelay[4].PresetLabel, "beforerly");
    EXPECT_EQ(gSetup.gLanguage, "");
}

// Assigning only the Indicators member restores that sub-record and leaves the rest of gSetup as
// it is.
TEST(SetupRecord, IndicatorsCopyRestoresTheMemberRecord) {
    plat::resetAllState();
    fill(gSetup, "x");
    const IndicatorsRecord saved = gSetup.Indicators;
    fill(gSetup, "yy");
    gSetup.Indicators = saved;
    EXPECT_EQ(gSetup.Indicators.gIndicatorDescriptor[5], "xdesc");
    // The value is 1, the length of "x".
    EXPECT_EQ(gSetup.Indicators.gIndicatorDecimals[3], 1);
    EXPECT_EQ(gSetup.gTagNumber, "yytag");  // the rest of the record is untouched
}

} // namespace
