// The section readers: buffer sizes and cleaning, defaults, integer keys, and
// which keys each model and variant reads.
#include <gtest/gtest.h>

#include <functional>

#include "setup/flags.h"
#include "setup/template_file.h"
#include "setup/template_keys.h"
#include "support/fake_ui.h"
#include "template_test.h"

using namespace tpltest;

namespace {

// Each test starts with model 1 chosen, and the fake UI and scratch folder live for the whole
// test. Tests that loop over cases call startProgram again for each case, since it resets all
// program state before filling the lists and flags.
class TemplateRead : public ::testing::Test {
protected:
    void SetUp() override { startProgram(1); }
    // Makes a file of these lines (CRLF added) the current template.
    void useFile(const std::string& lines) {
        // The string is written as it stands to t.tpl in the scratch folder, replacing any earlier
        // file of that name. Its path becomes gTemplateFile, which the section readers open
        // because they take no path of their own.
        gTemplateFile = scratch.file("t.tpl", lines);
    }
    // Records the message boxes the code under test shows and answers them from a queue, so tests
    // can count the boxes and read their text.
    FakeUi ui;
    Scratch scratch;
};

// Runs every section reader over the current template, as a load does, so one case can check any
// field.
void readAll() { tpl::readAllSections(); }

// Each case is a one-section file and a getter. The expected value shows the cut, padding or
// cleaning for that section, or the default when the key is missing or unusable.
TEST_F(TemplateRead, ValuesAreCutAndCleanedBySection) {
    struct Case {
        std::string lines;
        std::function<std::string()> field;
        std::string expected;
    };
    // Twenty-five letters, so TagNumber's cut to 19 shows. The 45 h's overrun the 40-character
    // header by five.
    const std::string long25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    const std::string long45 = std::string(45, 'h');
    // Worked examples. Header1 "ABC" is padded with 37 spaces to 40. An unquoted value keeps only
    // what lies inside the quotes ("ABCD"). Quoted KFactor loses its leading spaces but keeps its
    // trailing ones. Control bytes and a byte above 127 are dropped. DeviceID 5 becomes "05", and
    // empty, non-numeric or 99999 become "00". Decimals 2.5 gives 2 and 3.5 gives 4, so halves go
    // to the even number. Point 0's Y of zero, or of anything below float range, becomes "1.0";
    // point 1 keeps "0".
    const Case cases[] = {
        {"[Print Header]\r\nHeader1=\"ABC\"", [] { return gSetup.gPrintHeader[0]; }, "ABC" + std::string(37, ' ')},
        {"[Print Header]\r\nHeader2=\"" + long45 + "\"", [] { return gSetup.gPrintHeader[1]; }, std::string(40, 'h')},
        {"[Print Header]\r\nHeader3=AB\"CD\"EF", [] { return gSetup.gPrintHeader[2]; }, "ABCD"},
        {"[Print Header]\r\nHeader4=\"\"", [] { return gSetup.gPrintHeader[3]; }, ""},
        {"", [] { return gSetup.gPrintHeader[4]; }, ""},
        {"[Administrative]\r\nTagNumber=" + long25, [] { return gSetup.gTagNumber; }, long25.substr(0, 19)},
        {"[administrative]\r\ntagnumber = FT\x01" "7\t", [] { return gSetup.gTagNumber; }, "FT7"},
        {"[SystemInputFlow]\r\nKFactor=\"  2.5  \"", [] { return gSetup.gKFactor; }, "2.5  "},
        {"[SystemInputFlow]\r\nKFactor=" + std::string(90, '9'), [] { return gSetup.gKFactor; }, std::string(79, '9')},
        {"[Modem]\r\nPhoneNumber=555\xB0" "12", [] { return gSetup.gModemPhoneNumber; }, "55512"},
        {"[SystemComm]\r\nDeviceID=5", [] { return gSetup.gCommDeviceID; }, "05"},
        {"[SystemComm]\r\nDeviceID=", [] { return gSetup.gCommDeviceID; }, "00"},
        {"[SystemComm]\r\nDeviceID=abc", [] { return gSetup.gCommDeviceID; }, "00"},
        {"[SystemComm]\r\nDeviceID=123", [] { return gSetup.gCommDeviceID; }, "123"},
        {"[SystemComm]\r\nDeviceID=12.5", [] { return gSetup.gCommDeviceID; }, "12"},
        {"[SystemComm]\r\nDeviceID=99999", [] { return gSetup.gCommDeviceID; }, "00"},
        {"[SystemComm]\r\nPort=70000", [] { return std::to_string(gSetup.gCommPort); }, "1"},
        {"[SystemComm]\r\nPort=3", [] { return std::to_string(gSetup.gCommPort); }, "3"},
        {"[Indicators]\r\nDecimals_2=2.5", [] { return std::to_string(gSetup.Indicators.gIndicatorDecimals[1]); }, "2"},
        {"[Indicators]\r\nDecimals_2=3.5", [] { return std::to_string(gSetup.Indicators.gIndicatorDecimals[1]); }, "4"},
        {"[Indicators]\r\nDecimals_2=x", [] { return std::to_string(gSetup.Indicators.gIndicatorDecimals[1]); }, "0"},
        {"[Indicators]\r\nDecimals_2=-40000", [] { return std::to_string(gSetup.Indicators.gIndicatorDecimals[1]); }, "3"},
        {"[Linearization]\r\nLinearPt_Y_0=0.000", [] { return gSetup.gLinTableA[0][1]; }, "1.0"},
        {"", [] { return gSetup.gLinTableA[0][1]; }, "1.0"},
        {"[Linearization]\r\nLinearPt_Y_0=abc", [] { return gSetup.gLinTableA[0][1]; }, "1.0"},
        {"[Linearization]\r\nLinearPt_Y_0=1e-50", [] { return gSetup.gLinTableA[0][1]; }, "1.0"},
        {"[Linearization]\r\nLinearPt_Y_0=0.5", [] { return gSetup.gLinTableA[0][1]; }, "0.5"},
        {"[Linearization]\r\nLinearPt_Y_0=1e39", [] { return gSetup.gLinTableA[0][1]; }, "1e39"},
        {"[LinearizationB]\r\nLinearPt_Y_0=0", [] { return gSetup.gLinTableB[0][1]; }, "1.0"},
        {"[LinearizationB]\r\nLinearPt_Y_1=0", [] { return gSetup.gLinTableB[1][1]; }, "0"},
        {"[SystemInputCompensation2]\r\nLowScale=1", [] { return gSetup.gCompInput[1].InputSignal; }, "6"},
        {"", [] { return gSetup.gCompInput[1].BarometricPressure; }, "14.696"},
        {"", [] { return gSetup.gCompInput[0].InputSignal; }, "0"},
        {"", [] { return gSetup.gRelay[3].Function; }, "7"},
        {"", [] { return gSetup.gRelay[2].RelayNDelay; }, "0.00"},
        {"", [] { return gSetup.gOrderCode; }, "ZR1"},
        {"", [] { return gSetup.gPrivateCode; }, "7361"},
    };
    // startProgram for each case, so a value left by an earlier case cannot pass for a default.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        startProgram(1);
        // The appended CRLF ends the last line. For an empty case it makes a file holding only a
        // line end, so every key falls to its default.
        useFile(c.lines + "\r\n");
        readAll();
        EXPECT_EQ(c.field(), c.expected);
    }
}

// Models 1, 3 and 5 share both access codes, while 2 and 4 each have their own. The order code
// differs per model, and model 5 gets "ZR1LE".
TEST_F(TemplateRead, FamilyDefaultsOfTheAccessCodesAndOrderCode) {
    struct Case {
        int model;
        const char* privateCode;
        const char* serviceCode;
        const char* orderCode;
    };
    const Case cases[] = {{1, "7361", "3749", "ZR1"},
                          {2, "6428", "3749", "VK2XXXXXXX"},
                          {3, "7361", "3749", "ZR3"},
                          {4, "8073", "9152", "RQV9K1XXXX"},
                          {5, "7361", "3749", "ZR1LE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        startProgram(c.model);
        useFile("");
        // An empty file makes every key missing. These two readers alone are enough to set all
        // three fields to the family defaults.
        ReadTplSystemParam();
        ReadTplAdministrative();
        EXPECT_EQ(gSetup.gPrivateCode, c.privateCode);
        EXPECT_EQ(gSetup.gServiceCode, c.serviceCode);
        EXPECT_EQ(gSetup.gOrderCode, c.orderCode);
    }
}

// Each case seeds its field with "PREV" and offers "NEW" in the file. "NEW" means this model and
// variant read the key; "PREV" means the reader skipped it and left the field untouched.
TEST_F(TemplateRead, EachModelAndVariantReadsItsOwnKeys) {
    struct Case {
        int model;
        // A variant switch to turn on for the case; nullptr means the model alone decides.
        int16_t* variant;
        std::string section, key;
        std::function<Text&()> field;
        bool read;
    };
    // Turns a member pointer into a getter that returns a reference into gSetup. The same getter
    // can then seed the field before the read and inspect it after.
    auto param = [](Text SetupRecord::*f) { return [f]() -> Text& { return gSetup.*f; }; };
    const Case cases[] = {
        {1, nullptr, "SystemParam", "PresetType", param(&SetupRecord::gPresetType), true},
        {1, nullptr, "SystemParam", "AutoBatchRestart", param(&SetupRecord::gAutoBatchRestart), false},
        {1, nullptr, "SystemParam", "NoTotalForBatchDelay", param(&SetupRecord::gNoTotalForBatchDelay), false},
        {1, nullptr, "SystemParam", "TimeDelay", param(&SetupRecord::gTimeDelay), false},
        {1, nullptr, "SystemInputFlow", "MeterExpCoeff", param(&SetupRecord::gMeterExpCoeff), false},
        {3, nullptr, "SystemParam", "PresetType", param(&SetupRecord::gPresetType), false},
        {3, nullptr, "SystemParam", "AutoBatchRestart", param(&SetupRecord::gAutoBatchRestart), true},
        {3, nullptr, "SystemParam", "TimeDelay", param(&SetupRecord::gTimeDelay), true},
        {3, nullptr, "SystemParam", "InhibitStartStopKey", param(&SetupRecord::gInhibitStartStopKey), false},
        {3, &gTemplateLH4092, "SystemParam", "InhibitStartStopKey", param(&SetupRecord::gInhibitStartStopKey), true},
        {3, nullptr, "SystemInputFlow", "MeterExpCoeff", param(&SetupRecord::gMeterExpCoeff), true},
        {2, nullptr, "SystemParam", "Instrument", param(&SetupRecord::gInstrument), false},
        {2, nullptr, "SystemParam", "MaxBatchPreset", param(&SetupRecord::gMaxBatchPreset), false},
        {2, nullptr, "SystemInputFlow", "KFactorB", param(&SetupRecord::gKFactorB), false},
        {2, nullptr, "SystemInputMedium", "CalibDensity", param(&SetupRecord::gCalibDensity), false},
        {5, nullptr, "SystemInputMedium", "CalibDensity", param(&SetupRecord::gCalibDensity), true},
        {4, nullptr, "SystemInputMedium", "BarPressure", param(&SetupRecord::gBarPressure), true},
        {1, nullptr, "SystemParam", "SlowFillRate", param(&SetupRecord::gSlowFillRate), false},
        {1, &gTemplateV425, "SystemParam", "SlowFillRate", param(&SetupRecord::gSlowFillRate), true},
        {4, &gTemplateV425, "SystemParam", "SlowFillRate", param(&SetupRecord::gSlowFillRate), false},
        {1, nullptr, "SystemRelay2", "PresetLabel", [] () -> Text& { return gSetup.gRelay[1].PresetLabel; }, false},
        {1, &gTemplateNJ582, "SystemRelay2", "PresetLabel", [] () -> Text& { return gSetup.gRelay[1].PresetLabel; }, true},
        {5, &gTemplateZR1LE, "SystemRelay4", "PresetLabel", [] () -> Text& { return gSetup.gRelay[3].PresetLabel; }, true},
        {1, nullptr, "SystemInputCompensation1", "Calibration", [] () -> Text& { return gSetup.gCompInput[0].Calibration; }, false},
        {2, nullptr, "SystemInputCompensation1", "Calibration", [] () -> Text& { return gSetup.gCompInput[0].Calibration; }, true},
        {1, nullptr, "SystemInputCompensation1", "LowTempTotalLimit", [] () -> Text& { return gSetup.gCompInput[0].LowTempTotalLimit; }, false},
        {1, &gTemplateLH4092, "SystemInputCompensation1", "LowTempTotalLimit", [] () -> Text& { return gSetup.gCompInput[0].LowTempTotalLimit; }, true},
        {1, &gTemplateLH4092, "SystemInputCompensation1", "LowAlarm", [] () -> Text& { return gSetup.gCompInput[0].LowAlarm; }, true},
        {1, &gTemplateLH4092, "SystemInputCompensation2", "HighTempTotalLimit", [] () -> Text& { return gSetup.gCompInput[1].HighTempTotalLimit; }, false},
        {1, nullptr, "Indicators", "UnitLabel_Pres", [] () -> Text& { return gSetup.Indicators.gUnitLabelPres; }, false},
        {3, &gTemplateLH4092, "Indicators", "UnitLabel_Pres", [] () -> Text& { return gSetup.Indicators.gUnitLabelPres; }, true},
        {2, nullptr, "Indicators", "RateAvg", [] () -> Text& { return gSetup.Indicators.gRateAvg; }, false},
        {2, nullptr, "SystemPrint", "TopMargin", param(&SetupRecord::gTopMargin), false},
        {5, nullptr, "SystemPrint", "TopMargin", param(&SetupRecord::gTopMargin), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + c.key + (c.variant ? " with variant" : ""));
        startProgram(c.model);
        // Set after startProgram, which resets all state, so the variant holds during the read.
        if (c.variant) *c.variant = -1;
        c.field() = "PREV";
        useFile("[" + c.section + "]\r\n" + c.key + "=NEW\r\n");
        readAll();
        EXPECT_EQ(c.field(), c.read ? "NEW" : "PREV");
    }
}

// With the ZR1LE variant on, the flow equation is fixed at "13" whatever the file holds; here the
// file says 4.
TEST_F(TemplateRead, LightVariantTakesItsFixedEquation) {
    gTemplateZR1LE = -1;
    useFile("[SystemParam]\r\nFlowEquation=4\r\n");
    ReadTplSystemParam();
    EXPECT_EQ(gSetup.gFlowEquation, "13");
}

// Only "-1", surrounding spaces allowed, turns an option on; "1", "true" and "0" turn it off. Each
// read presses the network card button once. The three-relays button is pressed once only in model
// 2, whatever key the file holds.
TEST_F(TemplateRead, OptionsReachTheirFlagsThroughOneClickEach) {
    struct Case {
        int model;
        std::string key, value;
        int16_t flag;
        bool on;
        int presses;  // of that option's button
    };
    const Case cases[] = {
        {1, "NetworkOption", "-1", FLAG_NETWORK_CARD, true, 1},
        {1, "NetworkOption", "1", FLAG_NETWORK_CARD, false, 1},
        {1, "NetworkOption", "true", FLAG_NETWORK_CARD, false, 1},
        {4, "StackingOption", " -1 ", FLAG_STACKING, true, 1},
        {2, "NX19Option", "0", FLAG_NX19, false, 1},
        {2, "PeakDemandOption", "-1", FLAG_PEAK_DEMAND, true, 1},
        {2, "3RelaysOption", "-1", FLAG_THREE_RELAYS, true, 1},
        {2, "3RelaysOption", "0", FLAG_THREE_RELAYS, false, 1},
        // Outside family ZR2 the button does nothing: the flag takes the file's value.
        {1, "3RelaysOption", "-1", FLAG_THREE_RELAYS, true, 0},
        {4, "3RelaysOption", "0", FLAG_THREE_RELAYS, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + c.key + "=" + c.value);
        startProgram(c.model);
        // Starting from the opposite state proves the reader wrote the flag rather than leaving it
        // as it was.
        SetFlagTo(c.flag, c.on ? 0 : 1);  // the opposite of the file
        std::map<OptionButton, int> presses;
        // A Qt connection ends when its context object is destroyed. `heard` dies at the end of
        // each iteration, so handlers do not pile up on the shared service.
        QObject heard;
        QObject::connect(&templateService(), &TemplateService::optionButtonPressed, &heard,
                         [&](OptionButton b) { ++presses[b]; });
        useFile("[SystemParam]\r\n" + c.key + "=" + c.value + "\r\n");
        ReadTplSystemParam();
        EXPECT_EQ(IsFlagSet(c.flag) != 0, c.on);
        // For a three-relays case the count comes from the table. For any other key, one press is
        // expected in model 2 (true converts to 1) and none elsewhere.
        EXPECT_EQ(presses[OptionButton::ThreeRelays], c.flag == FLAG_THREE_RELAYS ? c.presses : c.model == 2);
        EXPECT_EQ(presses[OptionButton::NetworkCard], 1);
    }
}

// fnIsBuiltInTemplate with -1 ignores the model, while with 1 the file's Model must match model 1
// exactly. "zr1" in lower case does not, and it brings up one box when the section is read.
// BuiltIn is trimmed and unquoted and must be the whole word yes in any case; "Y" does not count.
TEST_F(TemplateRead, TemplateControlTellsBuiltInTemplatesOfThisModel) {
    struct Case {
        std::string lines;
        bool builtInAnyModel, builtInThisModel;
        std::string description;
    };
    const Case cases[] = {
        {"", false, false, ""},
        {"[Template Control]\r\nBuiltIn=\" yes \"\r\nDescription= Default \t\r\n[Setup Diskette Version]\r\nModel=ZR1",
         true, true, "Default"},
        {"[Template Control]\r\nBuiltIn=Y\r\n[Setup Diskette Version]\r\nModel=ZR1", false, false, ""},
        {"[Template Control]\r\nBuiltIn=YES\r\n[Setup Diskette Version]\r\nModel=zr1", true, false, ""},
        {"[Template Control]\r\nBuiltIn=No\r\nDescription=Mine", false, false, "Mine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // No restart between cases. The "Y" case following a true one expects false, which shows
        // the reader rewrites gBuiltInTemplate and the description itself.
        useFile(c.lines + "\r\n");
        EXPECT_EQ(fnIsBuiltInTemplate(-1, gTemplateFile), c.builtInAnyModel);
        EXPECT_EQ(fnIsBuiltInTemplate(1, gTemplateFile), c.builtInThisModel);
        // Clearing first leaves only the boxes that ReadTplTemplateControl itself shows to be
        // counted.
        ui.boxes.clear();
        ReadTplTemplateControl();
        EXPECT_EQ(gBuiltInTemplate != 0, c.builtInAnyModel);
        EXPECT_EQ(ui.boxes.size(), c.builtInAnyModel && !c.builtInThisModel ? 1u : 0u);
        EXPECT_EQ(gTemplateDescription, c.description);
    }
}

// Family ZR1 resets indicators from a file without the section: "OLD" becomes "" and decimals 7
// become the default 3. Model 2 leaves its indicators alone even when the file holds the key.
TEST_F(TemplateRead, SectionsAModelDoesNotKeepAreLeftAsTheyWere) {
    // Indicators: family ZR1 takes the defaults of a missing section; model 2
    // leaves the part alone.
    useFile("");
    gSetup.Indicators.gIndicatorDescriptor[0] = "OLD";
    gSetup.Indicators.gIndicatorDecimals[5] = 7;
    ReadTplIndicators();
    EXPECT_EQ(gSetup.Indicators.gIndicatorDescriptor[0], "");
    EXPECT_EQ(gSetup.Indicators.gIndicatorDecimals[5], 3);
    EXPECT_EQ(gSetup.Indicators.gIndicatorDefault[2], "1");
    EXPECT_EQ(gSetup.Indicators.gQuickPctChg, "0");

    startProgram(2);
    gSetup.Indicators.gIndicatorDescriptor[0] = "OLD";
    useFile("[Indicators]\r\nDescriptor_1=NEW\r\n");
    ReadTplIndicators();
    EXPECT_EQ(gSetup.Indicators.gIndicatorDescriptor[0], "OLD");

    // A model-1 file read for model 2: the fluid sections are missing.
    useFile(readBytes(fixturePath("default_model1.tpl")));
    ReadTplSystemInputMedium();
    // All ten fluids, numbered 0 to 9, are checked. Each of the nine keys per fluid must hold its
    // default, since the model-1 file lacks the model-2 fluid sections.
    for (int i = 0; i <= 9; ++i) {
        const Text got[] = {gSetup.gFluidName[i], gSetup.gRefDensity[i], gSetup.gCFactor[i],
                            gSetup.gFlowZFactor[i], gSetup.gRefZFactor[i], gSetup.gRefTemperature[i],
                            gSetup.gViscCoeffA[i], gSetup.gViscCoeffB[i], gSetup.gRefPressure[i]};
        const Text want[] = {"2", "1.000", "0.0", "1.0", "1.0", "0", "0", "0", "0"};
        for (int k = 0; k < 9; ++k) EXPECT_EQ(got[k], want[k]) << "fluid " << i << " key " << k;
    }
}

// With 16 points, rows 0 to 15 are read. Row 16 keeps its old value even though the file holds
// LinearPt_X_16.
TEST_F(TemplateRead, SixteenPointTablesIgnoreTheUpperRows) {
    gNumLinearPoints = 16;
    gSetup.gLinTableA[16][0] = "KEEP";
    useFile("[Linearization]\r\nLinearPt_X_15=15.5\r\nLinearPt_X_16=16.5\r\n");
    ReadTplLinearization();
    EXPECT_EQ(gSetup.gLinTableA[15][0], "15.5");
    EXPECT_EQ(gSetup.gLinTableA[16][0], "KEEP");
}

// Reading the PC phone number reports it with link kind 0 for this address-and-port value, and the
// hang-up delay is parsed to an integer.
TEST_F(TemplateRead, PcLinkKeysSelectTheLinkKindWhenRead) {
    std::vector<std::string> shown;
    QObject heard;
    QObject::connect(&templateService(), &TemplateService::connectTypeSelected, &heard,
                     [&](const std::string& a, int16_t k) { shown.push_back(a + "/" + std::to_string(k)); });
    useFile("[SystemComm]\r\nModemPCPhoneNum=192.168.1.9P10001\r\nModemPCHangUpDelay=30\r\n");
    ReadTplSystemComm();
    EXPECT_EQ(shown, std::vector<std::string>{"192.168.1.9P10001/0"});
    EXPECT_EQ(gModemPCHangUpDelay, 30);

    // With the remote link off (startProgram set it to -1), the reader skips both keys: the number
    // keeps "KEEP" and no second selection is reported.
    gRemoteLinkEnabled = 0;
    gModemPCPhoneNum = "KEEP";
    ReadTplSystemComm();
    EXPECT_EQ(gModemPCPhoneNum, "KEEP");
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace
