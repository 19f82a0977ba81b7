// The output, communication and printing groups of the item map against the
// simulated instrument: the exact commands each model gets, in order, worked
// out by hand from the group tables, and the conversions at their edges.
#include "platform/text.h"
#include "document/showrpt.h"
#include "transfer/map_cases.h"
#include "transfer/map_outputs.h"

namespace {

using xfer::downloadView;
using xfer::uploadView;
using namespace map_cases;

// The transfer lines of the report (not the link's trace), for labels.
Lines transferLines() {
    // Keeps only report lines that begin with "Reading " or "Writing ", so the label tests compare
    // transfer steps and nothing else the report holds.
    Lines out;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; a
    // line with "Reading " further in is dropped.
    for (const auto& l : reportLines())
        if (l.rfind("Reading ", 0) == 0 || l.rfind("Writing ", 0) == 0) out.push_back(l);
    return out;
}

// ---- pulse and current outputs --------------------------------------------------------

void outputFields() {
    // Gives every pulse and current output field a distinct value, so each written item can be
    // traced back to the field it came from; the pulse width's leading blank shows that text is
    // sent as stored.
    auto& s = gSetup;
    s.gAssignPulseOut = "1";
    s.gPulseType = "2";
    s.gPulseValue = "0.5";
    s.gPulseWidth = " 1";
    for (int n = 0; n < 2; ++n) {
        auto& o = s.gCurrentOut[size_t(n)];
        // The channel number is the first character, so channel 1 holds "11" to "15" and channel 2
        // holds "21" to "25"; a written "22" can only be channel 2's low scale.
        const std::string p = fnStr(n + 1);
        o.AssignCurrentOut = p + "1";
        o.LowScale = p + "2";
        o.FullScale = p + "3";
        o.TimeConstant = p + "4";
        o.CurrentRange = p + "5";
    }
}

TEST(Outputs, ReadersAskForTheirItemsInOrder) {
    // Models 1, 3 and 5 read current range from v12,08 and use no selector. Models 2 and 4 first
    // write the channel index to v12,00 and read range from v12,02. Only models 2 and 4 are asked
    // for pulse type v11,02. Channel 2 on model 3 and channel 4 on model 2 cause no traffic at
    // all.
    const Seq output1Fam1 = Seq().r({"v12,01", "v12,03", "v12,04", "v12,05", "v12,08"});
    runCases({
        {"pulse, model 1", 1, nullptr, UploadPulseOutput, Seq().r({"v11,01", "v11,03", "v11,04"}).items},
        {"pulse, model 3", 3, nullptr, UploadPulseOutput, Seq().r({"v11,01", "v11,03", "v11,04"}).items},
        {"pulse, model 2", 2, nullptr, UploadPulseOutput, Seq().r({"v11,01", "v11,02", "v11,03", "v11,04"}).items},
        {"pulse, model 4", 4, nullptr, UploadPulseOutput, Seq().r({"v11,01", "v11,02", "v11,03", "v11,04"}).items},
        {"current 1, model 1", 1, nullptr, [] { UploadCurrentOutput(0); }, output1Fam1.items},
        {"current 1, model 5", 5, nullptr, [] { UploadCurrentOutput(0); }, output1Fam1.items},
        {"current 2, model 3", 3, nullptr, [] { UploadCurrentOutput(1); }, {}},
        {"current 1, model 2", 2, nullptr, [] { UploadCurrentOutput(0); },
         Seq().w("v12,00", "0").r({"v12,01", "v12,03", "v12,04", "v12,05", "v12,02"}).items},
        {"current 2, model 4", 4, nullptr, [] { UploadCurrentOutput(1); },
         Seq().w("v12,00", "1").r({"v12,01", "v12,03", "v12,04", "v12,05", "v12,02"}).items},
        {"current 4, model 2", 2, nullptr, [] { UploadCurrentOutput(3); }, {}},
    });
}

TEST(Outputs, WritersSendTheirItemsInOrder) {
    // A pulse assign of "4" cuts models 1 and 3 down to the assign item alone, while model 2 still
    // sends all four pulse items. The selector is "0" for channel 1 and "1" for channel 2, and on
    // models 2 and 4 the range goes to v12,02 instead of v12,08.
    runCases({
        {"pulse, model 1", 1, outputFields, DownloadPulseOutput,
         Seq().w("v11,01", "1").w("v11,03", "0.5").w("v11,04", " 1").items},
        {"pulse off, model 1", 1,
         [] {
             outputFields();
             // The leading blank shows that the off value is still recognised with blanks around
             // it and is sent unchanged.
             gSetup.gAssignPulseOut = " 4";
         },
         DownloadPulseOutput, Seq().w("v11,01", " 4").items},
        {"pulse off, model 3", 3,
         [] {
             outputFields();
             gSetup.gAssignPulseOut = "4";
         },
         DownloadPulseOutput, Seq().w("v11,01", "4").items},
        {"pulse off, model 2", 2,
         [] {
             outputFields();
             gSetup.gAssignPulseOut = "4";
         },
         DownloadPulseOutput, Seq().w("v11,01", "4").w("v11,02", "2").w("v11,03", "0.5").w("v11,04", " 1").items},
        {"pulse, model 4", 4, outputFields, DownloadPulseOutput,
         Seq().w("v11,01", "1").w("v11,02", "2").w("v11,03", "0.5").w("v11,04", " 1").items},
        {"current 1, model 1", 1, outputFields, [] { DownloadCurrentOutput(0); },
         Seq().w("v12,01", "11").w("v12,03", "12").w("v12,04", "13").w("v12,05", "14").w("v12,08", "15").items},
        {"current 2, model 5", 5, outputFields, [] { DownloadCurrentOutput(1); }, {}},
        {"current 1, model 2", 2, outputFields, [] { DownloadCurrentOutput(0); },
         Seq()
             .w("v12,00", "0")
             .w("v12,01", "11")
             .w("v12,03", "12")
             .w("v12,04", "13")
             .w("v12,05", "14")
             .w("v12,02", "15")
             .items},
        {"current 2, model 4", 4, outputFields, [] { DownloadCurrentOutput(1); },
         Seq()
             .w("v12,00", "1")
             .w("v12,01", "21")
             .w("v12,03", "22")
             .w("v12,04", "23")
             .w("v12,05", "24")
             .w("v12,02", "25")
             .items},
    });
}

TEST(Outputs, CurrentOutputLabelsAndChannels) {
    {
        // Family 1 reads without a number in the prefix and writes with it.
        Instrument ins(1);
        // Model 1 has one current channel, so its read labels carry no channel number while its
        // write labels do.
        outputFields();
        UploadCurrentOutput(0);
        DownloadCurrentOutput(0);
        const Lines lines = transferLines();
        // Five reads from the upload, then five writes from the download, in that order.
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[0], "Reading Current  Assign Current Out    from: v12,01");
        EXPECT_EQ(lines[4], "Reading Current : Current Range    from: v12,08");
        EXPECT_EQ(lines[5], "Writing Current 1: Usage = 0      at: v12,01");
        EXPECT_EQ(lines[9], "Writing Current 1: Current Range = 0      at: v12,08");
    }
    {
        Instrument ins(2);
        outputFields();
        // setScopedItem holds a value seen only while selector v12,00 is "1", so reading 4.5 back
        // proves the selector was written before the low scale was read.
        ins.link.sim.setScopedItem("v12,03", "1", "4.5");
        UploadCurrentOutput(1);
        EXPECT_EQ(gSetup.gCurrentOut[1].LowScale, "4.5");
        // Channel 1 keeps outputFields's "12": uploading channel 2 writes only index 1 of
        // gCurrentOut.
        EXPECT_EQ(gSetup.gCurrentOut[0].LowScale, "12");
        outputFields();
        DownloadCurrentOutput(1);
        EXPECT_EQ(ins.link.sim.scopedItem("v12,01", "1"), "21");
        // Under selector "0" the item keeps its simulated "0", so the download's write landed only
        // in channel 2's scope.
        EXPECT_EQ(ins.link.sim.scopedItem("v12,01", "0"), "0");
        const Lines lines = transferLines();
        EXPECT_EQ(lines[0], "Writing Select Current 2      to: v12,001");
        EXPECT_EQ(lines[1], "Reading Current 2 Assign Current Out    from: v12,01");
        EXPECT_EQ(lines[6], "Writing Select Current 2 = 1      at: v12,00");
        EXPECT_EQ(lines[7], "Writing Current 2: Usage = 21      at: v12,01");
    }
}

TEST(Outputs, ARefusedSelectorEndsTheOutput) {
    // Runs the same refusal once for each direction.
    for (bool upload : {true, false}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        Instrument ins(4);
        outputFields();
        // Three refusals queued for the selector item, one for each attempt the test expects.
        ins.link.sim.scriptReplies("v12,00", {"BAD VALUE", "BAD VALUE", "BAD VALUE"});
        if (upload)
            UploadCurrentOutput(1);
        else
            DownloadCurrentOutput(1);
        // Writes(3, ...) builds three identical entries: the selector is sent three times with "1"
        // and no output item is written after it.
        EXPECT_EQ(ins.written(), (Writes(3, {"v12,00", "1"})));
        // Nothing is read once the selector is refused, and channel 2's low scale keeps
        // outputFields's "22".
        EXPECT_TRUE(ins.read().empty());
        EXPECT_EQ(gSetup.gCurrentOut[1].LowScale, "22");
    }
}

// ---- relays -------------------------------------------------------------------------

void relayFields(int n, const char* function, const char* mode) {
    // Only function and mode vary between relays; the other values are shared, so the writer cases
    // differ only in which items appear.
    auto& r = gSetup.gRelay[size_t(n)];
    r.Function = function;
    r.Mode = mode;
    r.LimitSetpoint = "100";
    r.PulseWidth = "0.1";
    r.Hysterisis = "2";
    r.RelayNDelay = "5";
    r.PresetLabel = "BATCH";
}

TEST(Relays, ReadersAskForTheirItemsInOrder) {
    // Relay n (counted from 0) reads v13 items 6n+7 to 6n+11, then its delay at 31+n; relay 1
    // gives 07 to 11 and 31. The preset label h13 at 35+n is added only under the NJ582 or ZR1LE
    // template. Indexes 4 and -1 read nothing.
    runCases({
        {"relay 1", 1, nullptr, [] { UploadRelay(0); },
         Seq().r({"v13,07", "v13,08", "v13,09", "v13,10", "v13,11", "v13,31"}).items},
        {"relay 2", 2, nullptr, [] { UploadRelay(1); },
         Seq().r({"v13,13", "v13,14", "v13,15", "v13,16", "v13,17", "v13,32"}).items},
        {"relay 3", 3, nullptr, [] { UploadRelay(2); },
         Seq().r({"v13,19", "v13,20", "v13,21", "v13,22", "v13,23", "v13,33"}).items},
        {"relay 4 ZR1LE", 5, [] { gTemplateZR1LE = -1; }, [] { UploadRelay(3); },
         Seq().r({"v13,25", "v13,26", "v13,27", "v13,28", "v13,29", "v13,34", "h13,38"}).items},
        {"relay 1 NJ582", 4, [] { gTemplateNJ582 = -1; }, [] { UploadRelay(0); },
         Seq().r({"v13,07", "v13,08", "v13,09", "v13,10", "v13,11", "v13,31", "h13,35"}).items},
        {"relay 5", 1, nullptr, [] { UploadRelay(4); }, {}},
        {"relay -1", 1, nullptr, [] { UploadRelay(-1); }, {}},
    });
}

TEST(Relays, WritersLeaveOutWhatTheFunctionAndModeExclude) {
    // Items go out as function, mode, pulse width, set point, hysteresis, delay. Malfunction (14)
    // and wet steam alarm (13) leave out set point and hysteresis. Latched mode " 2" and functions
    // 16 and 17 keep the set point but leave out hysteresis. The blanks in " 13" and " 0" still
    // match, and the values are sent unchanged.
    runCases({
        {"relay 1 limit alarm", 1, [] { relayFields(0, "3", "0"); }, [] { DownloadRelay(0); },
         Seq()
             .w("v13,07", "3")
             .w("v13,08", "0")
             .w("v13,10", "0.1")
             .w("v13,09", "100")
             .w("v13,11", "2")
             .w("v13,31", "5")
             .items},
        {"relay 2 malfunction", 2, [] { relayFields(1, "14", "1"); }, [] { DownloadRelay(1); },
         Seq().w("v13,13", "14").w("v13,14", "1").w("v13,16", "0.1").w("v13,32", "5").items},
        {"relay 3 wet steam alarm", 3, [] { relayFields(2, " 13", " 0"); }, [] { DownloadRelay(2); },
         Seq().w("v13,19", " 13").w("v13,20", " 0").w("v13,22", "0.1").w("v13,33", "5").items},
        {"relay 1 latched", 4, [] { relayFields(0, "3", " 2"); }, [] { DownloadRelay(0); },
         Seq().w("v13,07", "3").w("v13,08", " 2").w("v13,10", "0.1").w("v13,09", "100").w("v13,31", "5").items},
        {"relay 2 preset", 1, [] { relayFields(1, "16", "0"); }, [] { DownloadRelay(1); },
         Seq().w("v13,13", "16").w("v13,14", "0").w("v13,16", "0.1").w("v13,15", "100").w("v13,32", "5").items},
        {"relay 3 prewarn", 1, [] { relayFields(2, "17", "1"); }, [] { DownloadRelay(2); },
         Seq().w("v13,19", "17").w("v13,20", "1").w("v13,22", "0.1").w("v13,21", "100").w("v13,33", "5").items},
        {"relay 4 NJ582", 3,
         [] {
             // Under NJ582, relay 4 on model 3 also sends its preset label, to h13,38 and last of
             // all.
             gTemplateNJ582 = -1;
             relayFields(3, "1", "1");
         },
         [] { DownloadRelay(3); },
         Seq()
             .w("v13,25", "1")
             .w("v13,26", "1")
             .w("v13,28", "0.1")
             .w("v13,27", "100")
             .w("v13,29", "2")
             .w("v13,34", "5")
             .w("h13,38", "BATCH")
             .items},
        {"relay 5", 1, [] { relayFields(0, "3", "0"); }, [] { DownloadRelay(4); }, {}},
    });
}

TEST(Relays, ModeAndHysteresisOfRelays1And2AreSigned) {
    // Uploading relays 1 and 2 (indexes 0 and 1) rewrites mode and hysteresis as signed numbers.
    // Values that are not negative gain a leading blank and lose surplus zeros, so "02" becomes "
    // 2" and "3.50" becomes " 3.5", while "-1.5" stays. Relays 3 and 4 keep the text exactly as
    // read.
    struct Case {
        int relay;
        const char* mode;
        const char* hysteresis;
        const char* storedMode;
        const char* storedHysteresis;
    } cases[] = {
        {0, "2", "0.5", " 2", " 0.5"},     {1, "0", "-1.5", " 0", "-1.5"}, {1, "02", "3.50", " 2", " 3.5"},
        {2, "2", "0.5", "2", "0.5"},       {3, "02", "-1", "02", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relay);
        Instrument ins(1);
        // Relay 0 starts at item 7, which puts mode at v13,08 and hysteresis at v13,11; relay 3
        // starts at 25, which gives v13,26 and v13,29.
        const int first = c.relay * 6 + 7;
        // The "00" format pads to two digits, so 8 becomes "08".
        ins.link.sim.setItem("v13," + fnFormat(first + 1, "00"), c.mode);
        ins.link.sim.setItem("v13," + fnFormat(first + 4, "00"), c.hysteresis);
        UploadRelay(c.relay);
        EXPECT_EQ(gSetup.gRelay[size_t(c.relay)].Mode, c.storedMode);
        EXPECT_EQ(gSetup.gRelay[size_t(c.relay)].Hysterisis, c.storedHysteresis);
    }
    // A failed read leaves the stored text as it was.
    Instrument ins(1);
    // removeItem makes the read fail, unlike setInactive, which yields an empty answer.
    ins.link.sim.removeItem("v13,08");
    gSetup.gRelay[0].Mode = "1";
    UploadRelay(0);
    EXPECT_EQ(gSetup.gRelay[0].Mode, "1");
}

TEST(Relays, Labels) {
    // Model 5 under ZR1LE reads relay 2's preset label from h13,36, the 35+n slot.
    Instrument ins(5);
    gTemplateZR1LE = -1;
    relayFields(1, "3", "0");
    UploadRelay(1);
    DownloadRelay(1);
    const Lines lines = transferLines();
    // Mode and hysteresis show with a leading blank in the write labels, and width comes before
    // the limit set point, as in the writer test's order.
    const Lines expected = {
        "Reading Relay 2: Usage    from: v13,13",       "Reading Relay 2: Mode    from: v13,14",
        "Reading Relay 2: Limit Set Point    from: v13,15", "Reading Relay 2: Pulse Width    from: v13,16",
        "Reading Relay 2: Hysterisis    from: v13,17",  "Reading Relay 2: Relay Delay    from: v13,32",
        "Reading Relay 2: Preset Label    from: h13,36",
        "Writing Relay 2: Usage = 0      at: v13,13",   "Writing Relay 2: Mode =  0      at: v13,14",
        "Writing Relay 2: Width = 0      at: v13,16",   "Writing Relay 2: Limit set point = 0      at: v13,15",
        "Writing Relay 2: Hysterisis =  0      at: v13,17", "Writing Relay 2: Relay Delay = 0      at: v13,32",
        "Writing Relay 2: Preset Label = 0      at: h13,36",
    };
    EXPECT_EQ(lines, expected);
}

// ---- serial communication, network card, modem ------------------------------------------

void commFields() {
    // A modem control of "1" is the value that sends the whole modem group; the other values are
    // distinct so each can be traced.
    auto& s = gSetup;
    s.gCommBaudRate = "4";
    s.gCommRS232Usage = "1";
    s.gCommLineFeed = "-1";
    s.gNetProtocol = "1";
    s.gNetDeviceID = "12";
    s.gNetBaudRate = "3";
    s.gNetParity = "2";
    s.gModemControl = "1";
    s.gModemAutoAnswer = "1";
    s.gModemPhoneNumber = "5551234";
    s.gModemCallOutTime = "0800";
    s.gModemCallOutDay = "2";
    s.gModemCallOnError = "1";
    s.gModemRedials = "3";
    s.gModemHangup = "10";
}

TEST(Communication, ReadersAskForTheirItemsInOrder) {
    // The modem reads v17,07 between 03 and 04. The ZR1LE template on model 5 leaves 07 out, and
    // models 2 and 4 read no modem items.
    const Seq modem = Seq().r({"v17,00", "v17,01", "v17,02", "v17,03", "v17,07", "v17,04", "v17,05", "v17,06"});
    const Seq network = Seq().r({"v15,01", "v15,03", "v15,04", "v15,05"});
    runCases({
        {"comm, model 1", 1, nullptr, UploadComm, Seq().r({"v14,04", "v14,01", "v14,08"}).items},
        {"comm, model 4", 4, nullptr, UploadComm, Seq().r({"v14,04", "v14,01", "v14,08"}).items},
        {"network, model 1", 1, [] { SetFlag(FLAG_NETWORK_CARD); }, UploadNetwork, network.items},
        {"network, model 2", 2, [] { SetFlag(FLAG_NETWORK_CARD); }, UploadNetwork, network.items},
        {"modem, model 1", 1, nullptr, UploadModem, modem.items},
        {"modem, model 3", 3, nullptr, UploadModem, modem.items},
        {"modem, model 5 LE", 5, [] { gTemplateZR1LE = -1; }, UploadModem,
         Seq().r({"v17,00", "v17,01", "v17,02", "v17,03", "v17,04", "v17,05", "v17,06"}).items},
        {"modem, model 2", 2, nullptr, UploadModem, {}},
        {"modem, model 4", 4, nullptr, UploadModem, {}},
    });
}

TEST(Communication, WritersSendTheirItemsInOrder) {
    // downloadSerialUsage writes "2" to v14,01 even though gCommRS232Usage is "1", while
    // DownloadComm sends the stored "1". The network group is sent only with FLAG_NETWORK_CARD
    // set.
    runCases({
        {"serial use, any model", 3, commFields, xfer::downloadSerialUsage, Seq().w("v14,01", "2").items},
        {"comm, model 2", 2, commFields, DownloadComm,
         Seq().w("v14,04", "4").w("v14,01", "1").w("v14,08", "-1").items},
        {"network card", 4,
         [] {
             commFields();
             SetFlag(FLAG_NETWORK_CARD);
         },
         DownloadNetwork, Seq().w("v15,01", "1").w("v15,03", "12").w("v15,04", "3").w("v15,05", "2").items},
        {"no network card", 1, commFields, DownloadNetwork, {}},
        {"modem control 1", 1, commFields, DownloadModem,
         Seq()
             .w("v17,01", "1")
             .w("v17,02", "5551234")
             .w("v17,03", "0800")
             .w("v17,07", "2")
             .w("v17,04", "1")
             .w("v17,05", "3")
             .w("v17,06", "10")
             .w("v17,00", "1")
             .items},
        {"modem control 1, ZR1LE", 5,
         [] {
             // Under ZR1LE the day item v17,07 is left out. The control item v17,00 is still
             // written last, after the settings.
             commFields();
             gTemplateZR1LE = -1;
         },
         DownloadModem,
         Seq()
             .w("v17,01", "1")
             .w("v17,02", "5551234")
             .w("v17,03", "0800")
             .w("v17,04", "1")
             .w("v17,05", "3")
             .w("v17,06", "10")
             .w("v17,00", "1")
             .items},
        {"modem control 0", 3,
         [] {
             commFields();
             // Any modem control but "1" ("0" here, " 2" below) sends only the control item.
             gSetup.gModemControl = "0";
         },
         DownloadModem, Seq().w("v17,00", "0").items},
        {"modem control 2", 1,
         [] {
             commFields();
             gSetup.gModemControl = " 2";
         },
         DownloadModem, Seq().w("v17,00", " 2").items},
    });
}

TEST(NetworkCard, TheOptionFollowsTheInstrument) {
    // Whether the option is on after the upload follows the parity item v15,05. An empty answer
    // means no card and an answer means a card. A failed read or refused replies leave the option
    // as it was.
    struct Case {
        const char* name;
        bool optionBefore;
        std::function<void(Instrument&)> answer;
        bool optionAfter;
        const char* enabled;
        const char* disabled;
    } cases[] = {
        {"no card, option on", true, [](Instrument& i) { i.link.sim.setInactive("v15,05"); }, false, "",
         "\tNetwork Card\n"},
        {"card answers, option off", false, [](Instrument&) {}, true, "Network Card\n", ""},
        {"card answers, option on", true, [](Instrument&) {}, true, "", ""},
        {"no card, option off", false, [](Instrument& i) { i.link.sim.setInactive("v15,05"); }, false, "", ""},
        {"parity fails, option on", true, [](Instrument& i) { i.link.sim.removeItem("v15,05"); }, true, "", ""},
        {"parity refused, option off", false,
         [](Instrument& i) { i.link.sim.scriptReplies("v15,05", {"BAD VALUE", "BAD VALUE"}); }, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Instrument ins(2);
        // Sets the option as 0 or 1 before the upload, so each case sees one starting state.
        SetFlagTo(FLAG_NETWORK_CARD, c.optionBefore ? 1 : 0);
        c.answer(ins);
        UploadNetwork();
        EXPECT_EQ(IsFlagSet(FLAG_NETWORK_CARD) != 0, c.optionAfter);
        // gUploadOptionsChanged is set only when the flag flips. The flip is named in the enabled
        // text, or in the disabled text with a leading tab.
        EXPECT_EQ(gUploadOptionsChanged != 0, c.optionAfter != c.optionBefore);
        EXPECT_EQ(gUploadEnabledItems, c.enabled);
        EXPECT_EQ(gUploadDisabledItems, c.disabled);
    }
}

TEST(NetworkCard, AStoppedUploadSwitchesNothing) {
    Instrument ins(2);
    ClearFlag(FLAG_NETWORK_CARD);
    // Runs UploadComm first so that gReplyStatus is OK; only the stop flags then differ from a
    // normal upload.
    UploadComm();  // leaves an OK reply status behind
    ASSERT_EQ(gReplyStatus, kReplyOk);
    // With both abort and user stop set, the upload turns the card on in neither way nor reports a
    // change, though the last reply was OK.
    gCommAbort = -1;
    gUserStop = -1;
    UploadNetwork();
    EXPECT_FALSE(IsFlagSet(FLAG_NETWORK_CARD));
    EXPECT_EQ(gUploadOptionsChanged, 0);
    EXPECT_EQ(gUploadEnabledItems, "");
}

TEST(NetworkCard, EmptyAnswersBringTheDefaults) {
    {
        Instrument ins(1);
        // Inactive items answer empty, and an empty answer brings protocol 0, device ID 1, baud
        // rate 5 and parity 0.
        for (const char* item : {"v15,01", "v15,03", "v15,04", "v15,05"}) ins.link.sim.setInactive(item);
        gSetup.gNetProtocol = gSetup.gNetDeviceID = gSetup.gNetBaudRate = gSetup.gNetParity = "";
        UploadNetwork();
        EXPECT_EQ(gSetup.gNetProtocol, "0");
        EXPECT_EQ(gSetup.gNetDeviceID, "1");
        EXPECT_EQ(gSetup.gNetBaudRate, "5");
        EXPECT_EQ(gSetup.gNetParity, "0");
    }
    {
        // A failed read is no answer: the fields stay as they were.
        Instrument ins(1);
        // Four failed reads leave all four fields untouched and record one upload error each.
        for (const char* item : {"v15,01", "v15,03", "v15,04", "v15,05"}) ins.link.sim.removeItem(item);
        gSetup.gNetProtocol = gSetup.gNetDeviceID = "";
        gSetup.gNetBaudRate = "2";
        UploadNetwork();
        EXPECT_EQ(gSetup.gNetProtocol, "");
        EXPECT_EQ(gSetup.gNetDeviceID, "");
        EXPECT_EQ(gSetup.gNetBaudRate, "2");
        EXPECT_EQ(uploadView().errors().size(), 4u);
    }
    {
        Instrument ins(3);
        // Only the device ID is set here; model 3 stores the answer as given.
        ins.link.sim.setItem("v15,03", "7");
        UploadNetwork();
        EXPECT_EQ(gSetup.gNetDeviceID, "7");
    }
}

TEST(Modem, PhoneNumberIsTrimmedAndAFailedReadKeepsIt) {
    struct Case {
        const char* answer;  // nullptr: fails; "INACTIVE ITEM": empty answer
        const char* after;
    } cases[] = {{" 555 1234 ", "555 1234"}, {"INACTIVE ITEM", ""}, {nullptr, "old"}, {"9,5551234", "9,5551234"}};
    // Outer blanks are trimmed, but inner blanks and commas are kept. An empty answer clears the
    // number, and a failed read keeps "old".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "fails");
        Instrument ins(1);
        if (!c.answer)
            ins.link.sim.removeItem("v17,02");
        else if (std::string(c.answer) == "INACTIVE ITEM")
            ins.link.sim.setInactive("v17,02");
        else
            ins.link.sim.setItem("v17,02", c.answer);
        // Reset after the simulation is set up, so each case starts from the same stored number.
        gSetup.gModemPhoneNumber = "old";
        UploadModem();
        EXPECT_EQ(gSetup.gModemPhoneNumber, c.after);
    }
}

// ---- printing -------------------------------------------------------------------------

void printFields() {
    // Stored flags use "-1" for on, and the output format is "-2", so the writers must convert
    // both.
    auto& s = gSetup;
    s.gPrintInitiate = "1";
    s.gPrintInterval = "15";
    s.gPrintTime = "1230";
    s.gEnablePrintKey = "-1";
    s.gPrintEndOfBatch = "-1";
    s.gClearTotal = "0";
    s.gDatalogOnly = "-1";
    s.gOutputFormat = "-2";
    s.gPageLength = "66";
    s.gTopMargin = "3";
}

TEST(Printing, ReadersAskForTheirItemsInOrder) {
    // On models 1, 3 and 5 the serial item v14,01 is read between v16,14 and v16,06, and the list
    // v16,00 comes last. Models 2 and 4 read initiate v16,01 first. Variant 1 switches interval
    // and time to the m16 forms, variants 0 and 2 use v16, and models 1 and 3 ignore the variant.
    const Seq fam1 = Seq().r({"v16,02", "v16,03", "v16,04", "v16,05", "v16,12", "v16,14", "v14,01", "v16,06",
                              "v16,07", "v16,00"});
    runCases({
        {"model 1", 1, nullptr, UploadPrint, fam1.items},
        {"model 3", 3, nullptr, UploadPrint, fam1.items},
        {"model 5", 5, nullptr, UploadPrint, fam1.items},
        {"model 2 v-forms", 2, [] { gProtocolVariant = 2; }, UploadPrint,
         Seq().r({"v16,01", "v16,02", "v16,03", "v16,00"}).items},
        {"model 4 undetermined", 4, [] { gProtocolVariant = 0; }, UploadPrint,
         Seq().r({"v16,01", "v16,02", "v16,03", "v16,00"}).items},
        {"model 4 m-forms", 4, [] { gProtocolVariant = 1; }, UploadPrint,
         Seq().r({"v16,01", "m16,02", "m16,03", "v16,00"}).items},
        {"model 3 with a variant left over", 3, [] { gProtocolVariant = 1; }, UploadPrint, fam1.items},
    });
}

TEST(Printing, WritersSendTheirItemsInOrder) {
    // Models 1, 3 and 5 pad time and interval to six digits ("1230" to "001230", "15" to "000015")
    // and send time first. Stored "-1" flags go out as "1", and the output format "-2" goes to
    // v14,01 as "2".
    const Seq fam1 = Seq()
                         .w("v16,03", "001230")
                         .w("v16,02", "000015")
                         .w("v16,04", "1")
                         .w("v16,05", "1")
                         .w("v16,12", "0")
                         .w("v16,14", "1")
                         .w("v14,01", "2")
                         .w("v16,06", "66")
                         .w("v16,07", "3");
    Seq fam1NoBatch = fam1;
    // Index 3 is the end-of-batch item v16,05, which is sent only with FLAG_BATCHER set.
    fam1NoBatch.items.erase(fam1NoBatch.items.begin() + 3);
    runCases({
        {"model 1 batcher", 1,
         [] {
             printFields();
             SetFlag(FLAG_BATCHER);
         },
         DownloadPrint, fam1.items},
        {"model 3 rate totalizer", 3, printFields, DownloadPrint, fam1NoBatch.items},
        {"model 2 none", 2,
         [] {
             printFields();
             // Models 2 and 4 send initiate and then only the item it selects. "0" selects
             // nothing, "1" time of day and "2" interval, each padded to four digits ("45" to
             // "0045", "15" to "0015"), with m-forms under variant 1.
             gSetup.gPrintInitiate = "0";
         },
         DownloadPrint, Seq().w("v16,01", "0").items},
        {"model 2 time of day", 2,
         [] {
             printFields();
             gProtocolVariant = 2;
         },
         DownloadPrint, Seq().w("v16,01", "1").w("v16,03", "1230").items},
        {"model 4 time of day, m-forms", 4,
         [] {
             printFields();
             gSetup.gPrintTime = "45";
             gProtocolVariant = 1;
         },
         DownloadPrint, Seq().w("v16,01", "1").w("m16,03", "0045").items},
        {"model 2 interval, m-forms", 2,
         [] {
             printFields();
             gSetup.gPrintInitiate = " 2";
             gProtocolVariant = 1;
         },
         DownloadPrint, Seq().w("v16,01", " 2").w("m16,02", "0015").items},
        {"model 4 interval", 4,
         [] {
             printFields();
             gSetup.gPrintInitiate = "2";
         },
         DownloadPrint, Seq().w("v16,01", "2").w("v16,02", "0015").items},
        {"print initiate key item, model 2", 2, printFields, xfer::downloadPrintInitiate, Seq().w("v16,01", "1").items},
        {"print initiate key item, model 1", 1, printFields, xfer::downloadPrintInitiate, {}},
    });
}

TEST(Printing, LabelsOfTheSecondInitiateAndTheLists) {
    Instrument ins(2);
    printFields();
    // On model 2, with initiate "1", DownloadPrint sends initiate and time of day only, and
    // DownloadPrintList adds the list item, giving three transfer lines.
    DownloadPrint();
    DownloadPrintList();
    EXPECT_EQ(transferLines(), (Lines{"Writing Print : Print Inititate = 1      at: v16,01",
                                      "Writing Print : Print time of day = 1230      at: v16,03",
                                      "Writing Print : Print List = 0      at: v16,00"}));
}

TEST(PrintList, FamilyOneRoundTripOf3FFFF6) {
    Instrument ins(1);
    // 3FFFF6 has bits 1, 2 and 4 to 21 set and bits 0, 3 and 22 clear.
    ins.link.sim.setItem("v16,00", "3FFFF6");
    gSetup.gPrintList.fill("-1");
    // Entries 0, 3 and 37 start at "1" so the read must clear them; the rest start at "-1".
    gSetup.gPrintList[0] = gSetup.gPrintList[3] = gSetup.gPrintList[37] = "1";
    UploadPrint();
    for (int i = 0; i < 38; ++i) {
        // Bits 0 to 19 go to entries 0 to 19, and bits 20 to 22 go to entries 35 to 37, so 37
        // reads "0". Entries 20 to 34 are not touched and keep "-1".
        const char* expected = (i == 0 || i == 3 || i == 37) ? "0" : (i >= 20 && i <= 34) ? "-1" : "1";
        EXPECT_EQ(gSetup.gPrintList[size_t(i)], expected) << i;
    }
    ins.link.sim.clearLog();
    DownloadPrintList();
    // Entries 35 to 37 go back to bits 20 to 22 and the "-1" in entries 20 to 34 is ignored,
    // giving the same 3FFFF6 that was read.
    EXPECT_EQ(ins.written(), (Writes{{"v16,00", "3FFFF6"}}));
}

TEST(PrintList, ModelsTwoAndFourWriteEntries20To22WhereTheyReadEntries35To37) {
    Instrument ins(2);
    // Lowercase hex digits are accepted.
    ins.link.sim.setItem("v16,00", "3ffff6");
    gSetup.gPrintList.fill("0");
    UploadPrint();
    EXPECT_EQ(gSetup.gPrintList[35], "1");
    EXPECT_EQ(gSetup.gPrintList[36], "1");
    // On reading, bits 20 and 21 still land in entries 35 and 36 and leave entry 20 alone.
    EXPECT_EQ(gSetup.gPrintList[20], "0");
    ins.link.sim.clearLog();
    DownloadPrintList();
    // Bits 20 and 21 come from entries 20 and 21 on the way out.
    EXPECT_EQ(ins.written(), (Writes{{"v16,00", "FFFF6"}}));

    // Entries 1, 2 and 4 to 21 map straight to bits 1, 2 and 4 to 21. Entries 0, 3 and 22 onward
    // add nothing. Both "1" and "-1" set a bit, while "0" and "2" set none.
    struct Out {
        std::function<void()> fill;
        const char* sent;
    } writes[] = {
        {[] { gSetup.gPrintList.fill("-1"); }, "3FFFF6"},
        {[] { gSetup.gPrintList.fill("0"); }, "0"},
        {[] { gSetup.gPrintList.fill("2"); }, "0"},
        {[] {
             gSetup.gPrintList.fill("0");
             // Entries 0, 3, 22 and 36 add no bit, so only entry 1 (bit 1) and entry 21 (bit 21)
             // remain, giving 200002.
             gSetup.gPrintList[0] = gSetup.gPrintList[3] = gSetup.gPrintList[22] = gSetup.gPrintList[36] = "1";
             gSetup.gPrintList[1] = "-1";
             gSetup.gPrintList[21] = "1";
         },
         "200002"},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.sent);
        // A fresh model 4 instrument per case keeps each written list on its own.
        Instrument i4(4);
        c.fill();
        DownloadPrintList();
        EXPECT_EQ(i4.written(), (Writes{{"v16,00", c.sent}}));
    }
}

TEST(PrintList, ShortListOfTheV425AndZR1LEVariants) {
    struct In {
        int16_t* variant;
        const char* answer;
        Lines entries;  // entries 2, 5, 6, 7, 8, 9, 10, 11 afterwards
    } reads[] = {
        {&gTemplateV425, "C0478008", {"1", "1", "1", "1", "1", "1", "1", "1"}},
        {&gTemplateZR1LE, "40000008", {"1", "0", "0", "0", "0", "0", "1", "0"}},
        {&gTemplateV425, "00400000", {"0", "0", "0", "0", "0", "1", "0", "0"}},
    };
    // On reading, bit 3 alone sets entry 2, bit 22 entry 9 and bit 30 entry 10, as the three
    // answers show: 00400000 sets only entry 9, and 40000008 sets entries 2 and 10.
    const int entries[] = {2, 5, 6, 7, 8, 9, 10, 11};
    for (const auto& c : reads) {
        SCOPED_TRACE(c.answer);
        Instrument ins(1);
        *c.variant = -1;
        ins.link.sim.setItem("v16,00", c.answer);
        gSetup.gPrintList.fill("x");
        UploadPrint();
        // Each expected list follows the order of the eight entry numbers above.
        for (int k = 0; k < 8; ++k) EXPECT_EQ(gSetup.gPrintList[size_t(entries[k])], c.entries[size_t(k)]) << k;
        // Only those entries change.
        EXPECT_EQ(gSetup.gPrintList[0], "x");
        EXPECT_EQ(gSetup.gPrintList[3], "x");
        EXPECT_EQ(gSetup.gPrintList[35], "x");
    }
    struct Out {
        const char* value;  // every one of the eight entries
        const char* sent;
    } writes[] = {{"1", "C0478018"}, {"-1", "C0478018"}, {"0", "00000000"}, {"", "00000000"}};
    for (const auto& c : writes) {
        SCOPED_TRACE(c.value);
        Instrument ins(5);
        gTemplateZR1LE = -1;
        gSetup.gPrintList.fill("1");
        for (int e : entries) gSetup.gPrintList[size_t(e)] = c.value;
        DownloadPrintList();
        EXPECT_EQ(ins.written(), (Writes{{"v16,00", c.sent}}));
    }
    // Entry 2 alone sets bits 3 and 4.
    Instrument ins(1);
    gTemplateV425 = -1;
    gSetup.gPrintList.fill("0");
    gSetup.gPrintList[2] = "-1";
    DownloadPrintList();
    // 18 is bits 3 and 4, both from entry 2.
    EXPECT_EQ(ins.written(), (Writes{{"v16,00", "00000018"}}));
}

TEST(PrintList, OddAnswers) {
    // Junk before the hex digits raises a message box, and the digits found still fill the low
    // entries: F6 gives 0,1,1,0,1,1,1,1 and leaves entry 19 alone. Only the first ten characters
    // count, so "00000000010" reads as 1. An empty answer zeroes the list, and a failed read
    // leaves it.
    struct Case {
        const char* name;
        std::function<void(Instrument&)> answer;
        bool message;
        Lines first8;      // entries 0..7 afterwards (they start "x")
        const char* e19;   // entry 19 afterwards
    } cases[] = {
        {"no hexadecimal digit", [](Instrument& i) { i.link.sim.setItem("v16,00", "ZZZZZZZZZZZZ"); }, true,
         {"x", "x", "x", "x", "x", "x", "x", "x"}, "x"},
        {"two digits after junk", [](Instrument& i) { i.link.sim.setItem("v16,00", "ZZZZZZZZF6"); }, true,
         {"0", "1", "1", "0", "1", "1", "1", "1"}, "x"},
        {"beyond ten characters", [](Instrument& i) { i.link.sim.setItem("v16,00", "00000000010"); }, false,
         {"1", "0", "0", "0", "0", "0", "0", "0"}, "0"},
        {"empty answer", [](Instrument& i) { i.link.sim.setInactive("v16,00"); }, false,
         {"0", "0", "0", "0", "0", "0", "0", "0"}, "0"},
        {"failed read", [](Instrument& i) { i.link.sim.removeItem("v16,00"); }, false,
         {"x", "x", "x", "x", "x", "x", "x", "x"}, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Instrument ins(3);
        c.answer(ins);
        gSetup.gPrintList.fill("x");
        UploadPrint();
        for (int k = 0; k < 8; ++k) EXPECT_EQ(gSetup.gPrintList[size_t(k)], c.first8[size_t(k)]) << k;
        EXPECT_EQ(gSetup.gPrintList[19], c.e19);
        // ASSERT guards boxes[0] below when a message is expected.
        ASSERT_EQ(ins.ui.boxes.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(ins.ui.boxes[0].text.rfind("Error loading print list.", 0), 0u);
        }
    }
}

TEST(SerialUse, FamilyOneWritesItThreeTimesAndReadsItTwice) {
    Instrument ins(1);
    commFields();
    printFields();
    // One answer on v14,01 feeds both uploads: usage from UploadComm and output format from
    // UploadPrint.
    ins.link.sim.setItem("v14,01", "1");
    UploadComm();
    UploadPrint();
    EXPECT_EQ(gSetup.gCommRS232Usage, "1");
    EXPECT_EQ(gSetup.gOutputFormat, "1");
    int reads = 0;
    for (const auto& item : ins.read()) reads += item == "v14,01";
    // Four reads of v14,01 are logged across the two uploads.
    EXPECT_EQ(reads, 4);
    ins.link.sim.clearLog();
    commFields();
    printFields();
    xfer::downloadSerialUsage();
    DownloadComm();
    DownloadPrint();
    Writes serial;
    for (const auto& w : ins.written())
        if (w.first == "v14,01") serial.push_back(w);
    // Serial usage writes "2", DownloadComm the stored usage "1", then DownloadPrint the output
    // format "-2" as "2".
    EXPECT_EQ(serial, (Writes{{"v14,01", "2"}, {"v14,01", "1"}, {"v14,01", "2"}}));
    // The instrument keeps the output format.
    EXPECT_EQ(ins.link.sim.item("v14,01"), "2");
}

} // namespace
