// The whole-setup upload and download drivers against the simulated
// instrument: the order of the groups and the driver's own items per model,
// stops, silence and failures, and the undo of an upload.
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/profile.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/template_file.h"
#include "setup/template_service.h"
#include "transfer/setup_transfer.h"
#include "transfer/transfer_fixture.h"
#include "transfer/whole_setup.h"

namespace {

using xfer::downloadView;
using xfer::uploadView;

// The commands from `from` to the end.
Lines tailFrom(const Whole& w, size_t from) { return w.slice(from, static_cast<size_t>(-1)); }

// Builds the ten header reads the upload driver sends after the sign-on check: each of m1010 to
// m1014 twice in a row, so m1010, m1010, m1011, m1011 and so on. A read's wire form has an empty
// value, so it is the bare item code.
Lines headers() {
    Lines out;
    for (int i = 0; i < 5; ++i) out.insert(out.end(), 2, "m101" + std::to_string(i));
    return out;
}

// One upload case per model. `le` goes to Whole to load the setup as ZR1LE. `rqv` marks the model
// whose driver sends no sign-on or header reads, so those checks are skipped. `groups` lists the
// group checks expected after the "connection" and "sign-on" marks.
struct UploadCase {
    const char* name;
    int model;
    const char* file;
    bool le;
    bool rqv;
    Lines groups;
};

// Each model's upload must run the two driver marks and then exactly its own group list, in order,
// and finish with a complete status, a full bar, no errors and the changed flag cleared. Models 2
// and 4 add display, display-list, units and second current-output groups, and drop the time clock
// and indicators. Model 5 has no fluids or compensation groups.
TEST(SetupUpload, EachModelReadsItsGroupsInOrder) {
    const UploadCase cases[] = {
        {"model 1 (shipped default)", 1, "Default.ZR1", false, false,
         {"UploadTimeClock", "UploadAdmin", "UploadSystemParams", "UploadIndicators", "UploadFlowInput",
          "UploadFluids", "UploadComp1", "UploadControlInputs", "UploadPulseOutput", "UploadCurrentOutput(0)",
          "UploadRelay(0,1)", "UploadComm", "UploadNetwork", "UploadPrint", "UploadModem"}},
        {"model 2", 2, "Default.ZR2", false, false,
         {"UploadAdmin", "UploadSystemParams", "UploadDisplay", "UploadDisplayList", "UploadUnits",
          "UploadFlowInput", "UploadFluids", "UploadComp1", "UploadComp2", "UploadPulseOutput",
          "UploadCurrentOutput(0)", "UploadCurrentOutput(1)", "UploadRelay(0,1)", "UploadComm", "UploadNetwork",
          "UploadPrint", "UploadModem"}},
        {"model 3", 3, "Default.ZR3", false, false,
         {"UploadTimeClock", "UploadAdmin", "UploadSystemParams", "UploadIndicators", "UploadFlowInput",
          "UploadFluids", "UploadComp1", "UploadComp2", "UploadControlInputs", "UploadPulseOutput",
          "UploadCurrentOutput(0)", "UploadRelay(0,1)", "UploadComm", "UploadNetwork", "UploadPrint",
          "UploadModem"}},
        {"model 4", 4, "Default.9K1", false, true,
         {"UploadAdmin", "UploadSystemParams", "UploadDisplay", "UploadDisplayList", "UploadUnits",
          "UploadFlowInput", "UploadFluids", "UploadComp1", "UploadComp2", "UploadPulseOutput",
          "UploadCurrentOutput(0)", "UploadCurrentOutput(1)", "UploadRelay(0,1)", "UploadComm", "UploadNetwork",
          "UploadPrint", "UploadModem"}},
        {"model 5 ZR1LE", 5, "Default.LE", true, false,
         {"UploadTimeClock", "UploadAdmin", "UploadSystemParams", "UploadIndicators", "UploadFlowInput",
          "UploadControlInputs", "UploadPulseOutput", "UploadCurrentOutput(0)", "UploadRelay(0,1)", "UploadComm",
          "UploadNetwork", "UploadPrint", "UploadModem"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Whole w(c.model, c.file, c.le);
        // Marks the setup as changed first, so the check below shows that a completed upload
        // clears it.
        SetSetupChanged();
        UploadSetup();
        // The probe records a mark for each group check, and the driver's "connection" and
        // "sign-on" marks come before every group.
        Lines expectGroups = {"connection", "sign-on"};
        expectGroups.insert(expectGroups.end(), c.groups.begin(), c.groups.end());
        EXPECT_EQ(w.groups(), expectGroups);
        // The driver's own reads: the sign-on message, then the print header (no check between them).
        EXPECT_EQ(w.slice(w.at("connection"), w.at("sign-on")), c.rqv ? Lines{} : (Lines{"m1000", "m1000"}));
        // The ten commands that follow the sign-on mark; for the non-rqv models they must equal
        // headers().
        const Lines afterSignOn = w.slice(w.at("sign-on"), w.at("sign-on") + 10);
        // The rqv model reads no print header, so only the first command is checked, and only to
        // show it is not the first header read.
        if (c.rqv)
            EXPECT_NE(afterSignOn.front(), "m1010");
        else
            EXPECT_EQ(afterSignOn, headers());
        EXPECT_EQ(uploadView().errors(), Lines{});
        EXPECT_EQ(uploadView().status(), Lines{"Upload complete"});
        EXPECT_EQ(uploadView().bar(), 100);
        EXPECT_EQ(xfer::lastUploadEnd(), xfer::RunEnd::Complete);
        EXPECT_FALSE(fnSetupChanged());
        // After the upload, the program holds the sign-on lines read from the instrument, but they
        // are still pending: they reach the OEM file only when the upload is kept (see the
        // OEM-file test below).
        if (!c.rqv) {
            EXPECT_EQ(gSignOnLine[0], "FLOW COMPUTER   READ");
            EXPECT_EQ(gSignOnLine[1], "Y");
            EXPECT_TRUE(xfer::uploadSignOnPending());
        }
    }
}

// The relay groups beyond the first pair run only when the program's relay flag asks for them.
// at() returns size_t(-1) for a group that never ran, so "not -1" means the group ran.
TEST(SetupUpload, RelaysTwoAndThreeFollowTheRelayOptions) {
    {
        Whole w(1, "Default.ZR1");
        SetFlag(FLAG_FOUR_RELAYS);
        UploadSetup();
        EXPECT_NE(w.at("UploadRelay(2,3)"), static_cast<size_t>(-1));
    }
    {
        Whole w(2, "Default.ZR2");
        SetFlag(FLAG_THREE_RELAYS);
        UploadSetup();
        EXPECT_NE(w.at("UploadRelay(2)"), static_cast<size_t>(-1));
    }
}

// The closing box names each option whose flag the upload changed. In the first block the program
// flag is cleared while the instrument reports a network card, so the card is enabled. In the
// second, the flag is set but v15,05 reads as inactive, so the card is disabled. The expected
// texts differ: the disabled list puts a tab before each name.
TEST(SetupUpload, OptionBoxListsWhatWasSwitched) {
    {
        Whole w(2, "Default.ZR2");
        ClearFlag(FLAG_NETWORK_CARD);
        UploadSetup();
        ASSERT_EQ(w.boxes().size(), 1u);
        EXPECT_EQ(w.boxes()[0].text, "The following items have been enabled:\nNetwork Card\n");
        EXPECT_EQ(w.boxes()[0].title, "Upload Complete");
        EXPECT_EQ(w.boxes()[0].style, vbExclamation);
    }
    {
        Whole w(2, "Default.ZR2");
        SetFlag(FLAG_NETWORK_CARD);
        w.ins.link.sim.setInactive("v15,05");
        UploadSetup();
        ASSERT_EQ(w.boxes().size(), 1u);
        EXPECT_EQ(w.boxes()[0].text, "The following items have been disabled:\n\tNetwork Card\n");
    }
}

// Stops the run from the status listener at the first "Reading Flow…" status and notes how many
// commands had been sent by then.
TEST(SetupUpload, StopInsideAGroupSendsNothingMore) {
    Whole w(1, "Default.ZR1");
    size_t sentAtStop = 0;
    uploadView().setListener([&](xfer::TransferView::Change c) {
        // Once gCommAbort is set, the listener returns at once, so the stop and the count happen
        // only once.
        if (c != xfer::TransferView::Change::Status || gCommAbort) return;
        const auto& s = uploadView().status();
        if (!s.empty() && s.back().rfind("Reading Flow", 0) == 0) {
            gCommAbort = gUserStop = -1;
            sentAtStop = w.ins.link.sim.commands().size();
        }
    });
    UploadSetup();
    uploadView().setListener(nullptr);
    ASSERT_GT(sentAtStop, 0u);
    // Nothing is sent after the stop, and the last group mark is the one the stop fell in.
    EXPECT_EQ(w.ins.link.sim.commands().size(), sentAtStop);
    EXPECT_EQ(uploadView().status(), Lines{"User cancelled communications"});
    EXPECT_EQ(w.groups().back(), "UploadFlowInput");
    EXPECT_EQ(xfer::lastUploadEnd(), xfer::RunEnd::Aborted);
}

// The stop comes during connection: a report line that contains v19,01 sets the abort flags before
// the driver sends its sign-on reads.
TEST(SetupUpload, StopWhileConnectingIsKept) {
    Whole w(2, "Default.ZR2");
    auto heard = std::make_unique<QObject>();
    QObject::connect(&rpt::reportWindow(), &rpt::ReportWindow::lineAdded, heard.get(), [](const std::string& line) {
        if (line.find("v19,01") != std::string::npos) gCommAbort = gUserStop = -1;
    });
    UploadSetup();
    // Destroying the receiver object disconnects the lambda, so later tests' report lines do not
    // trigger a stop.
    heard.reset();
    EXPECT_EQ(uploadView().status(), Lines{"User cancelled communications"});
    // None of the recorded commands is the m1000 sign-on read. The end is only required not to be
    // Complete.
    for (const auto& l : w.all()) EXPECT_NE(l, "m1000");
    EXPECT_NE(xfer::lastUploadEnd(), xfer::RunEnd::Complete);
}

// Both blocks replace Whole's recording probe, so no group marks are kept here. Making the
// instrument silent at the admin group ends the run as Aborted with a not-responding status for
// the device. An exception thrown from the probe ends it as Failed, with one box whose text starts
// with the unhandled-error message.
TEST(SetupUpload, SilentInstrumentAndUnexpectedError) {
    {
        Whole w(1, "Default.ZR1");
        xfer::gTransferProbe = [&](const std::string& group) {
            if (group == "UploadAdmin") w.ins.link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
        };
        UploadSetup();
        EXPECT_EQ(uploadView().status(), Lines{"Device d01 not responding"});
        EXPECT_EQ(xfer::lastUploadEnd(), xfer::RunEnd::Aborted);
    }
    {
        Whole w(1, "Default.ZR1");
        xfer::gTransferProbe = [](const std::string& group) {
            if (group == "UploadFlowInput") throw std::runtime_error("broken");
        };
        UploadSetup();
        EXPECT_EQ(uploadView().status(), Lines{"Upload failed"});
        ASSERT_EQ(w.boxes().size(), 1u);
        EXPECT_EQ(w.boxes()[0].text.rfind("Unhandled error in upload", 0), 0u);
        EXPECT_EQ(xfer::lastUploadEnd(), xfer::RunEnd::Failed);
    }
}

// Sets up the instrument so that the upload changes three things: the inactive v15,05 clears the
// network-card flag, v03,01 = "7" changes gSetup, and the read sign-on replaces gSignOnLine. The
// undo is taken before the upload, so restore() must put back all three, set the changed flag
// again and leave no sign-on pending.
TEST(SetupUpload, UndoPutsEverythingBack) {
    Whole w(2, "Default.ZR2");
    SetFlag(FLAG_NETWORK_CARD);
    w.ins.link.sim.setInactive("v15,05");
    w.ins.link.sim.setItem("v03,01", "7");
    SetSetupChanged();
    const xfer::UploadUndo undo = xfer::UploadUndo::take();
    const SetupRecord before = gSetup;
    const auto signOn = gSignOnLine;
    UploadSetup();
    ASSERT_FALSE(IsFlagSet(FLAG_NETWORK_CARD));
    ASSERT_NE(gSetup, before);
    ASSERT_NE(gSignOnLine, signOn);
    undo.restore();
    EXPECT_EQ(gSetup, before);
    EXPECT_EQ(gSignOnLine, signOn);
    EXPECT_TRUE(IsFlagSet(FLAG_NETWORK_CARD));
    EXPECT_TRUE(fnSetupChanged());
    EXPECT_FALSE(xfer::uploadSignOnPending());
}

TEST(SetupUpload, SignOnReachesTheOemFileOnlyWhenKept) {
    QTemporaryDir dir;
    Whole w(1, "Default.ZR1");
    gOemDataFile = dir.filePath("OemData.Inf").toStdString();
    UploadSetup();
    EXPECT_FALSE(std::filesystem::exists(gOemDataFile));
    xfer::keepUploadedSetup();
    EXPECT_EQ(plat::GetPrivateProfileStringA("OEMINFO", "OEM_SIGNON_LINE_1", "?", 64, gOemDataFile),
              "FLOW COMPUTER   READ");
}

// `restarts` marks the models whose download sends v03,110 as the first command between the
// display-list and print-list marks.
struct DownloadCase {
    const char* name;
    int model;
    const char* file;
    bool le;
    Lines driverItems;  // from the connection to the first group writer
    Lines groups;
    bool restarts;
};

// Model 3 uses the first family's list with DownloadComp2 inserted between the two halves. Models
// 2 and 4 share fam2Groups. Model 5 has its own list without fluids or compensation groups.
TEST(SetupDownload, EachModelGetsTheDriverItemsAndGroupsInOrder) {
    const Lines fam1Groups = {"DownloadTimeClock", "DownloadControlInputs", "DownloadIndicators",
                              "DownloadSystemParams", "DownloadFlowInput", "DownloadComp1"};
    const Lines fam1Tail = {"DownloadFluids", "DownloadPulseOutput", "DownloadCurrentOutput(0)",
                            "DownloadRelay(0,1)", "DownloadNetwork", "DownloadRelay(2,3)", "DownloadModem",
                            "DownloadAdmin", "DownloadPrintList", "DownloadComm", "DownloadPrint"};
    auto join = [](Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Lines fam2Groups = {"DownloadUnits", "DownloadSystemParams", "DownloadFlowInput", "DownloadDisplay",
                              "DownloadComp1", "DownloadComp2", "DownloadFluids", "DownloadPulseOutput",
                              "DownloadCurrentOutput(0)", "DownloadCurrentOutput(1)", "DownloadRelay(0,1)",
                              "DownloadNetwork", "DownloadAdmin", "DownloadDisplayList", "DownloadPrintList",
                              "DownloadComm", "DownloadPrint"};
    // Each header item is written with the value "" (two quote characters), so its wire form is
    // the item code followed by the quotes.
    const Lines headersQuoted = {"m1010\"\"", "m1011\"\"", "m1012\"\"", "m1013\"\"", "m1014\"\""};
    const std::string signOn1 = "m1000  FLOW INSTRUMENT   (c) Hallorin Company";
    // The driver items differ by model. Model 4 writes no sign-on and no headers. Model 5 writes
    // headers but no sign-on. Models 2 and 4 also send the v03,11 and v16,010 commands before
    // v14,012.
    const DownloadCase cases[] = {
        {"model 1 (shipped default)", 1, "Default.ZR1", false,
         join(join({"v14,091", signOn1, "v14,012"}, headersQuoted),
              {"v03,000", "v03,0113", "v05,142", "v05,034", "v05,013", "v08,010"}),
         join(fam1Groups, fam1Tail), false},
        {"model 2", 2, "Default.ZR2", false,
         join(join({"v14,091", "m1000  Marvantel II (c)  The Hallorin Company", "v03,11", "v03,111", "v16,010",
                    "v14,012"},
                   headersQuoted),
              {"v03,010", "v07,020", "v05,013", "v05,020", "v05,034", "v08,000", "v08,010", "v08,001", "v08,159"}),
         fam2Groups, true},
        {"model 3", 3, "Default.ZR3", false,
         join(join({"v14,091", signOn1, "v14,012"}, headersQuoted),
              {"v03,000", "v03,0113", "v05,142", "v05,034", "v05,013", "v08,010", "v08,159"}),
         join(join(fam1Groups, {"DownloadComp2"}), fam1Tail), false},
        {"model 4", 4, "Default.9K1", false,
         {"v14,091", "v03,11", "v03,111", "v16,010", "v14,012", "v03,010", "v07,020", "v05,010", "v05,020",
          "v05,030", "v08,000", "v08,010", "v08,001", "v08,159"},
         fam2Groups, true},
        {"model 5 ZR1LE", 5, "Default.LE", true,
         join(join({"v14,091", "v14,012"}, headersQuoted), {"v03,000", "v03,0113", "v05,142", "v05,034", "v05,013"}),
         {"DownloadTimeClock", "DownloadControlInputs", "DownloadIndicators", "DownloadSystemParams",
          "DownloadFlowInput", "DownloadPulseOutput", "DownloadCurrentOutput(0)", "DownloadRelay(0,1)",
          "DownloadNetwork", "DownloadRelay(2,3)", "DownloadModem", "DownloadAdmin", "DownloadPrintList",
          "DownloadComm", "DownloadPrint"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Whole w(c.model, c.file, c.le);
        DownloadSetup();
        Lines groups;
        // Keeps only the marks whose names start with "Download", which drops the "connection"
        // mark.
        for (const auto& g : w.groups())
            if (g.rfind("Download", 0) == 0) groups.push_back(g);
        EXPECT_EQ(groups, c.groups);
        // There must be at least as many commands before the first group mark as there are
        // expected driver items; the next two lines then compare exactly that prefix.
        EXPECT_EQ(w.slice(w.at("connection"), w.at(c.groups.front())).size() >= c.driverItems.size(), true);
        const Lines driver = w.slice(w.at("connection"), w.at("connection") + c.driverItems.size());
        EXPECT_EQ(driver, c.driverItems);
        // The flow calculations run again before the print list; the serial settings are released last.
        const Lines beforePrintList = w.slice(w.at("DownloadDisplayList"), w.at("DownloadPrintList"));
        if (c.restarts) { EXPECT_EQ(beforePrintList.front(), "v03,110"); }
        // After the last group, only the release v14,090 may be sent.
        EXPECT_EQ(tailFrom(w, w.at("DownloadPrint")), Lines{"v14,090"});
        EXPECT_EQ(downloadView().status().back(), "Download complete");
        EXPECT_EQ(downloadView().bar(), 100);
        // A finished download leaves gFlowCalcsStopped at 0.
        EXPECT_EQ(gFlowCalcsStopped, 0);
    }
}

// Stops at the 60th "Writing …" status. After that, model 2 may send only the restart v03,110 and
// the release v14,090, and model 1 only the release. The bar stays below 100 and gCommAbort stays
// set.
TEST(SetupDownload, StopSendsOnlyTheRestartAndTheRelease) {
    for (int model : {1, 2}) {
        SCOPED_TRACE(model);
        Whole w(model, model == 1 ? "Default.ZR1" : "Default.ZR2");
        size_t sentAtStop = 0;
        int writes = 0;
        downloadView().setListener([&](xfer::TransferView::Change c) {
            if (c != xfer::TransferView::Change::Status || gCommAbort) return;
            const auto& s = downloadView().status();
            if (!s.empty() && s.back().rfind("Writing ", 0) == 0 && ++writes == 60) {
                gCommAbort = gUserStop = -1;
                sentAtStop = w.ins.link.sim.commands().size();
            }
        });
        DownloadSetup();
        downloadView().setListener(nullptr);
        ASSERT_GT(sentAtStop, 0u);
        EXPECT_EQ(tailFrom(w, sentAtStop), model == 2 ? (Lines{"v03,110", "v14,090"}) : Lines{"v14,090"});
        EXPECT_EQ(downloadView().status(), Lines{"User cancelled communications"});
        EXPECT_LT(downloadView().bar(), 100);
        EXPECT_EQ(xfer::lastDownloadEnd(), xfer::RunEnd::Aborted);
        EXPECT_NE(gCommAbort, 0);
    }
}

// When the instrument goes silent at the flow-input group, the not-responding status is kept and
// the failed restart is added after it. The last error line shows the serial release failing.
// gFlowCalcsStopped stays at -1 because the restart did not get through.
TEST(SetupDownload, SilentInstrumentKeepsItsReportAndShowsTheFailedRestart) {
    Whole w(2, "Default.ZR2");
    xfer::gTransferProbe = [&](const std::string& group) {
        if (group == "DownloadFlowInput") w.ins.link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
    };
    DownloadSetup();
    EXPECT_EQ(downloadView().status(),
              (Lines{"Device d01 not responding", "Unable to restart flow calculations"}));
    EXPECT_EQ(downloadView().errors().back(), "Resume Serial Changes  <0>");
    EXPECT_EQ(gFlowCalcsStopped, -1);
}

// `at` is taken just before the throw, so the tail is everything sent after the failure: the
// restart and then the release.
TEST(SetupDownload, UnexpectedErrorStillRestartsAndReleases) {
    Whole w(2, "Default.ZR2");
    size_t at = 0;
    xfer::gTransferProbe = [&](const std::string& group) {
        if (group == "DownloadFlowInput") {
            at = w.ins.link.sim.commands().size();
            throw std::runtime_error("broken");
        }
    };
    DownloadSetup();
    EXPECT_EQ(tailFrom(w, at), (Lines{"v03,110", "v14,090"}));
    EXPECT_EQ(downloadView().status(), Lines{"Download failed"});
    ASSERT_EQ(w.boxes().size(), 1u);
    EXPECT_EQ(w.boxes()[0].text.rfind("Unhandled error in download", 0), 0u);
}

// With the instrument silent from the start, every recorded command is the v00,11 read, and the
// run ends as NoContact.
TEST(SetupDownload, NoContactSendsNothing) {
    Whole w(2, "Default.ZR2");
    w.ins.link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
    DownloadSetup();
    EXPECT_EQ(downloadView().status(), Lines{"Device d01 not responding"});
    for (const auto& l : w.all()) EXPECT_EQ(l, "v00,11");
    EXPECT_EQ(xfer::lastDownloadEnd(), xfer::RunEnd::NoContact);
}

// Model 5 keeps one fluid: a download sets that one and leaves the instrument's
// other fluids, its barometric pressure and its fluid number alone.
TEST(SetupDownload, Model5WritesItsOneFluidOnly) {
    // Gives fluids 1 to 9 a distinct value "K<i>" for each of the nine per-fluid items, and sets
    // the barometric pressure (v08,08) and the fluid number (v10,18). The program's fluid 0 then
    // gets a density and a temperature to write.
    Whole w(5, "Default.LE");
    const char* const perFluid[] = {"v10,19", "v10,02", "v10,03", "v10,06", "v10,07",
                                    "v10,11", "v10,09", "v10,10", "v08,09"};
    for (int i = 1; i < 10; ++i)
        for (const char* item : perFluid) w.ins.link.sim.setScopedItem(item, fnStr(i), "K" + fnStr(i));
    w.ins.link.sim.setItem("v08,08", "14.2");
    w.ins.link.sim.setItem("v10,18", "4");
    gSetup.gRefDensity[0] = "0.82";
    gSetup.gRefTemperature[0] = "15";
    DownloadSetup();
    EXPECT_EQ(xfer::lastDownloadEnd(), xfer::RunEnd::Complete);
    EXPECT_EQ(downloadView().errors(), Lines{});
    // Fluids 1 to 9 must keep their "K<i>" values. Only scope "0" receives the program's density
    // and temperature, and no command selects a fluid through v10,17.
    for (int i = 1; i < 10; ++i)
        for (const char* item : perFluid) EXPECT_EQ(w.ins.link.sim.scopedItem(item, fnStr(i)), "K" + fnStr(i)) << item;
    EXPECT_EQ(w.ins.link.sim.item("v08,08"), "14.2");
    EXPECT_EQ(w.ins.link.sim.item("v10,18"), "4");
    EXPECT_EQ(w.ins.link.sim.scopedItem("v10,02", "0"), "0.82");
    EXPECT_EQ(w.ins.link.sim.scopedItem("v10,11", "0"), "15");
    for (const auto& l : w.all()) EXPECT_NE(l.rfind("v10,17", 0), 0u) << "a fluid was selected: " << l;
}

// Each sign-on line becomes exactly 20 characters. "SHORT" gets 15 spaces, and the long line is
// cut after "A LINE LONGER THAN T" (20 characters). The two are joined after m1000.
TEST(SetupDownload, SignOnLinesAreCutOrPaddedToTwentyEach) {
    Whole w(1, "Default.ZR1");
    gSignOnLine = {"SHORT", "A LINE LONGER THAN TWENTY CHARACTERS"};
    DownloadSetup();
    const Lines a = w.all();
    EXPECT_NE(std::find(a.begin(), a.end(), "m1000SHORT               A LINE LONGER THAN T"), a.end());
}

} // namespace

namespace {

// With no preset OEM model and supervisor mode on, the view log is open during the admin group in
// both directions. After the run it is closed (0) and its file exists and is not empty.
TEST(SetupTransfer, SupervisorWithoutPresetModelGetsTheViewLog) {
    for (bool download : {false, true}) {
        SCOPED_TRACE(download);
        Whole w(1, "Default.ZR1");
        gOemModel = -1;
        gSupervisorMode = -1;
        int16_t openDuring = 0;
        xfer::gTransferProbe = [&](const std::string& group) {
            if (group == "UploadAdmin" || group == "DownloadAdmin") openDuring = gViewLogFile;
        };
        download ? DownloadSetup() : UploadSetup();
        EXPECT_NE(openDuring, 0);
        EXPECT_EQ(gViewLogFile, 0);
        EXPECT_TRUE(std::filesystem::exists(fnViewLogPath()));
        EXPECT_GT(std::filesystem::file_size(fnViewLogPath()), 0u);
    }
}

} // namespace

namespace {

// The run addresses the unit its window checked, from the first item to the
// closing writes: a setup record changed meanwhile (another window, a loaded
// file) sends no item of it to another unit.
TEST(SetupTransfer, TheWholeRunAddressesTheUnitItWasHanded) {
    // Partway through each run, the probe changes gSetup's device ID to "05". Every command must
    // still go to d01, the run must complete, and gSetup keeps "05" afterwards.
    for (bool download : {false, true}) {
        SCOPED_TRACE(download);
        Whole w(2, "Default.ZR2");
        xfer::gTransferProbe = [](const std::string& group) {
            if (group == "UploadAdmin" || group == "DownloadAdmin") gSetup.gCommDeviceID = "05";
        };
        download ? DownloadSetup("d01") : UploadSetup("d01");
        std::vector<std::string> elsewhere;
        for (const auto& c : w.ins.link.sim.commands())
            if (c.deviceId != "d01") elsewhere.push_back(c.deviceId + " " + c.item);
        EXPECT_EQ(elsewhere, std::vector<std::string>{});
        EXPECT_EQ((download ? xfer::lastDownloadEnd() : xfer::lastUploadEnd()), xfer::RunEnd::Complete);
        EXPECT_EQ(gSetup.gCommDeviceID, "05");
    }
}

} // namespace
