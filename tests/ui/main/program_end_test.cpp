// The program ends whenever it is told to, also in the middle of a series of
// instrument commands, and frees the serial port and the network connection
// before it goes; a download it is told to end puts the instrument back first,
// and a live view leaves it as it was.
// Each case runs the main window in a child process (this test program again,
// running the disabled child test) against the instrument simulator here, and
// watches the child end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "link/link.h"
#include "main/frmMain.h"
#include "main/frmSimulate.h"
#include "platform/program_end.h"
#include "platform/reset.h"
#include "platform/settings.h"
#include "setup/check_setup.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "support/fake_ui.h"
#include "support/instrument_sim.h"
#include "transfer/frmDownload.h"
#include "transfer/frmUpload.h"
#include "transfer/message_transfer.h"
#include "translation/message_table.h"
#include "transfer/setup_transfer.h"

namespace {

constexpr const char* kChildVar = "FLOWSETUP_END_CHILD";
// The child says this on its standard output right before it is told to end.
constexpr const char* kEndingNow = "ENDING-NOW";
// ... and this when the parent told it to exit (a line on its standard input) and it asked to close.
constexpr const char* kCloseAsked = "CLOSE-ASKED";
// ... and this, with "1" or "0", for every message box: whether a transfer ran then.
constexpr const char* kBoxAsked = "BOX-RUNNING=";

// How the child is told to end, and what runs when it is.
enum class EndRun {
    LiveView,
    SelfCheckWait,
    Simulation,
    LiveViewSignal,
    InternalError,
    DownloadSignal,
    DownloadExit,
    OutputViewSignal,  // the live view of the current outputs, which selects each output in turn
    OutputViewExit,
    SelfCheckSignal,  // the self-check, once the instrument is back from it
    SelfCheckExit,
    MessageUploadSignal,  // the translation editor's upload of both languages
    MessageUploadExit,
};

const char* runName(EndRun r) {
    switch (r) {
    case EndRun::LiveView: return "LiveView";
    case EndRun::SelfCheckWait: return "SelfCheckWait";
    case EndRun::Simulation: return "Simulation";
    case EndRun::LiveViewSignal: return "LiveViewSignal";
    case EndRun::InternalError: return "InternalError";
    case EndRun::DownloadSignal: return "DownloadSignal";
    case EndRun::DownloadExit: return "DownloadExit";
    case EndRun::OutputViewSignal: return "OutputViewSignal";
    case EndRun::OutputViewExit: return "OutputViewExit";
    case EndRun::SelfCheckSignal: return "SelfCheckSignal";
    case EndRun::SelfCheckExit: return "SelfCheckExit";
    case EndRun::MessageUploadSignal: return "MessageUploadSignal";
    case EndRun::MessageUploadExit: return "MessageUploadExit";
    }
    return "";
}

// Lock files of serial devices that name the process (the port's lock stays
// behind when a program ends without closing it).
QStringList locksHeldBy(qint64 pid) {
    QStringList held;
    for (const char* dir : {"/run/lock", "/var/lock", "/tmp", "/var/spool/locks", "/var/spool/uucp", "/etc/locks"}) {
        const QDir d(dir);
        for (const QString& name : d.entryList({"LCK..*"}, QDir::Files)) {
            QFile f(d.filePath(name));
            if (!f.open(QIODevice::ReadOnly)) continue;
            if (f.readLine().trimmed() == QByteArray::number(pid)) held << d.filePath(name);
        }
    }
    return held;
}

// The items whose values differ from before, as "item=value".
std::vector<std::string> changedItems(const sim::InstrumentSim& sim, const std::map<std::string, std::string>& before) {
    std::vector<std::string> changed;
    for (const auto& [item, value] : sim.itemValues()) {
        const auto was = before.find(item);
        if (was == before.end() || was->second != value) changed.push_back(item + "=" + value);
    }
    return changed;
}

// ----------------------------------------------------------------- the child

void tellParentEndingNow() {
    std::printf("%s\n", kEndingNow);
    std::fflush(stdout);
}

// A repeating check on the event loop until it returns true.
void whenReady(QObject* owner, std::function<bool()> ready) {
    auto* t = new QTimer(owner);
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, owner, [t, ready] {
        if (ready()) t->stop();
    });
    t->start();
}

// Tells the parent whether a transfer ran while a box was up; answers No to
// the questions when asked to (the save question of a changed setup).
class TellingUi : public FakeUi {
public:
    int messageBox(const std::string& text, int style, const std::string& title) override {
        std::printf("%s%d\n", kBoxAsked, xfer::transferRunning() ? 1 : 0);
        std::fflush(stdout);
        if (sayNo && ((style & 0x7) == vbYesNoCancel || (style & 0x7) == vbYesNo)) answers.push_back(vbNo);
        return FakeUi::messageBox(text, style, title);
    }
    bool sayNo = false;
};

TEST(ProgramEndChild, DISABLED_Run) {
    const char* order = std::getenv(kChildVar);
    ASSERT_NE(order, nullptr);
    const QStringList parts = QString::fromLatin1(order).split(';');
    ASSERT_EQ(parts.size(), 3);
    const int run = parts[0].toInt();
    const bool serial = parts[1] == "Serial";
    const std::string endpoint = parts[2].toStdString();

    plat::resetAllState();
    QTemporaryDir tmp;
    plat::setSettingsFile(tmp.filePath("flowsetup.ini").toStdString());
    plat::setUserDataFolder(tmp.path().toStdString());
    setProgramFolder(tmp.path().toStdString());
    plat::endOnTerminationSignals();
    TellingUi ui;  // Yes to every question (No in a download's runs), OK to every message
    const auto endRun = static_cast<EndRun>(run);
    const bool download = endRun == EndRun::DownloadSignal || endRun == EndRun::DownloadExit;
    const bool outputView = endRun == EndRun::OutputViewSignal || endRun == EndRun::OutputViewExit;
    const bool selfCheck = endRun == EndRun::SelfCheckSignal || endRun == EndRun::SelfCheckExit;
    const bool messageUpload = endRun == EndRun::MessageUploadSignal || endRun == EndRun::MessageUploadExit;
    ui.sayNo = download || messageUpload;  // the setup, or the uploaded translations, are not saved

    if (outputView || selfCheck || messageUpload) {
        gModelNumber = 2;
        SelectInstrumentModel(2);
    } else if (download) {
        // A model whose flow calculations a download stops, with an unsaved setup.
        gModelNumber = 2;
        SelectInstrumentModel(2);
        ASSERT_TRUE(fnLoadTemplateFile(std::string(FLOWSETUP_BIN_DIR) + "/Default.ZR2"));
        SetSetupChanged();
    } else {
        gModelNumber = 1;
        SelectInstrumentModel(1);
        SetFlag(FLAG_FAMILY_ZR1);
    }
    gSetup.gCommDeviceID = "1";
    if (serial) {
        plat::setSerialDevicePath(1, endpoint);
        gModemPCPhoneNum.clear();
        fnSetConnectType(gModemPCPhoneNum, 0);
        ASSERT_TRUE(fnOpenCommPort(1, "9600,n,8,1")) << fnCommPortError();
    } else {
        gModemPCPhoneNum = "127.0.0.1P" + endpoint;
        fnSetConnectType(gModemPCPhoneNum, 0);
    }

    frmMain w;
    w.show();
    comm::linkStatus().setPcCommWindow(nullptr, [] { return false; });
    QElapsedTimer since;

    switch (static_cast<EndRun>(run)) {
    case EndRun::LiveView:
    case EndRun::LiveViewSignal:
        w.optView_Version->setChecked(true);
        QTimer::singleShot(0, &w, [&w] { w.cmdView_Start_Click(); });
        // Once the values are listed and being rewritten.
        whenReady(&w, [&w, run] {
            if (w.otlValuesList->count() < 3 || w.otlValuesList->item(0)->text() != "VERSION ===") return false;
            tellParentEndingNow();
            if (static_cast<EndRun>(run) == EndRun::LiveView) w.close();
            return true;
        });
        break;
    case EndRun::SelfCheckWait:
        QTimer::singleShot(0, &w, [&w] { w.cmdActions_SelfCheck_Click(); });
        // The instrument went quiet for its self-check; the program waits for it.
        whenReady(&w, [&w, &ui, &since] {
            bool waiting = false;
            for (const auto& b : ui.boxes) waiting = waiting || b.text.rfind("Running self-check", 0) == 0;
            if (!waiting) return false;
            if (!since.isValid()) since.start();
            if (since.elapsed() < 500) return false;
            tellParentEndingNow();
            w.close();
            return true;
        });
        break;
    case EndRun::Simulation:
        QTimer::singleShot(0, &w, [&w] { w.cmdActions_Simulation_Click(); });
        // Start pressed in the simulation window; the instrument does not answer.
        whenReady(&w, [&w, &since] {
            auto* sim = w.findChild<frmSimulate*>();
            if (!sim || !sim->isVisible()) return false;
            if (!since.isValid()) {
                since.start();
                QTimer::singleShot(0, sim, [sim] { sim->cmdStart_Click(); });
                return false;
            }
            if (since.elapsed() < 500) return false;
            tellParentEndingNow();
            w.close();
            return true;
        });
        break;
    case EndRun::OutputViewSignal:
    case EndRun::OutputViewExit:
    case EndRun::SelfCheckSignal:
    case EndRun::SelfCheckExit:
    case EndRun::MessageUploadSignal:
    case EndRun::MessageUploadExit:
    case EndRun::DownloadSignal:
    case EndRun::DownloadExit: {
        if (messageUpload) {
            // As the translation editor opens it: the upload window in message mode.
            QTimer::singleShot(0, &w, [&w] {
                gMsgUploadMode = true;
                ShowUploadWindow(&w);
            });
            whenReady(&w, [&w] {
                auto* win = w.findChild<frmUpload*>();
                if (!win || !win->isVisible()) return false;
                QTimer::singleShot(0, win, [win] {
                    win->chBoth->setChecked(true);
                    win->cmdStart_Click();
                });
                return true;
            });
        } else if (selfCheck) {
            QTimer::singleShot(0, &w, [&w] { w.cmdActions_SelfCheck_Click(); });
        } else if (outputView) {
            // The parent ends the child while the view is in the middle of a command.
            w.optView_AnalogOutput->setChecked(true);
            QTimer::singleShot(0, &w, [&w] { w.cmdView_Start_Click(); });
        } else {
            QTimer::singleShot(0, &w, [&w] { w.cmdDev_DownLoad_Click(); });
            // Start pressed in the download window; the parent ends the child mid-download.
            whenReady(&w, [&w] {
                auto* win = w.findChild<frmDownload*>();
                if (!win || !win->isVisible()) return false;
                QTimer::singleShot(0, win, [win] { win->cmdStart_Click(); });
                return true;
            });
        }
        // A line on the standard input: Exit, as the menu does.
        auto* input = new QSocketNotifier(0, QSocketNotifier::Read, &w);
        QObject::connect(input, &QSocketNotifier::activated, &w, [&w, input] {
            char c = 0;
            if (::read(0, &c, 1) != 1 || c != '\n') return;
            input->setEnabled(false);
            w.ExitProgram();
            std::printf("%s\n", kCloseAsked);
            std::fflush(stdout);
        });
        break;
    }
    case EndRun::InternalError:
        QTimer::singleShot(0, &w, [] {
            tellParentEndingNow();
            gModelNumber = 9;  // no model has it
            CheckSetup();
        });
        break;
    }
    // The event loop returns when the program ends at its top level, as the program's own main ends then.
    const int code = QCoreApplication::exec();
    plat::runEndSteps();
    std::fflush(nullptr);
    std::_Exit(code);
}

// ---------------------------------------------------------------- the parent

// Opens the simulator's end of the link and starts the child on it.
bool startChild(QProcess& child, sim::InstrumentSim& sim, EndRun run, bool serial) {
    std::string endpoint;
    if (serial) {
        endpoint = sim.openPty();
    } else {
        const uint16_t port = sim.listenTcp();
        if (port) endpoint = std::to_string(port);
    }
    if (endpoint.empty()) return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVar, QString("%1;%2;%3")
                              .arg(static_cast<int>(run))
                              .arg(serial ? "Serial" : "Tcp")
                              .arg(QString::fromStdString(endpoint)));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ProgramEndChild.DISABLED_Run", "--gtest_also_run_disabled_tests"});
    return child.waitForStarted(30000);
}

struct EndCase {
    EndRun run;
    bool serial;
    int exitCode;       // expected (for the signal: the signal number)
};

class ProgramEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnd, EndsAtOnceAndFreesTheLink) {
    const EndCase c = GetParam();
    sim::InstrumentSim sim(1, 1);
    for (const auto& [item, value] : {std::pair<const char*, const char*>{"v20,01", "17"}, {"v20,00", "4"},
                                      {"v19,01", "ZR1 2.10"}, {"v19,03", "ZR1-A"}, {"v19,04", "S123"},
                                      {"v19,05", "F456"}, {"v03,11", "0"}, {"v20,041", ""}})
        sim.setItem(item, value);
    // The self-check: the instrument answers the command, then goes quiet while it checks itself.
    sim.onModify("v20,041", [&sim](const std::string&) {
        sim.changeFaults([](sim::Faults& f) { f.silent = true; });
        return std::string("OK");
    });
    if (c.run == EndRun::Simulation) sim.changeFaults([](sim::Faults& f) { f.silent = true; });
    const auto before = sim.itemValues();
    QProcess child;
    ASSERT_TRUE(startChild(child, sim, c.run, c.serial));
    const qint64 pid = child.processId();

    // A guard against a child that never gets there, not a measure of anything.
    QByteArray out;
    QElapsedTimer guard;
    guard.start();
    while (!out.contains(kEndingNow) && guard.elapsed() < 60000 && child.state() == QProcess::Running) {
        child.waitForReadyRead(200);
        out += child.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains(kEndingNow)) << out.toStdString() << child.readAllStandardError().toStdString();
    const size_t receivedThen = sim.received().size();
    QElapsedTimer ending;
    ending.start();
    if (c.run == EndRun::LiveViewSignal) ::kill(static_cast<pid_t>(pid), SIGTERM);

    const bool ended = child.waitForFinished(30000);
    const qint64 took = ending.elapsed();
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the program went on after it was told to end";
    EXPECT_LT(took, 2000);
    if (c.run == EndRun::LiveViewSignal) {
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(child.exitCode(), c.exitCode);
    } else {
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), c.exitCode) << child.readAllStandardError().toStdString();
    }
    // Nothing more went to the instrument than what was already on its way.
    EXPECT_LE(sim.received().size(), receivedThen + 16);
    // The port was closed before the end: its lock is gone.
    EXPECT_TRUE(locksHeldBy(pid).isEmpty()) << locksHeldBy(pid).join(", ").toStdString();
    // These runs only read (the self-check's start command changes no item).
    EXPECT_EQ(changedItems(sim, before), std::vector<std::string>{});
    EXPECT_TRUE(sim.calculationsRunning());
    EXPECT_FALSE(sim.serialSettingsHeld());
}

INSTANTIATE_TEST_SUITE_P(
    EveryRunAndLink, ProgramEnd,
    ::testing::Values(EndCase{EndRun::LiveView, true, 0}, EndCase{EndRun::LiveView, false, 0},
                      EndCase{EndRun::SelfCheckWait, true, 0}, EndCase{EndRun::SelfCheckWait, false, 0},
                      EndCase{EndRun::Simulation, true, 0}, EndCase{EndRun::Simulation, false, 0},
                      EndCase{EndRun::LiveViewSignal, true, SIGTERM}, EndCase{EndRun::LiveViewSignal, false, SIGTERM},
                      EndCase{EndRun::InternalError, true, EXIT_FAILURE}),
    [](const ::testing::TestParamInfo<EndCase>& info) {
        return std::string(runName(info.param.run)) + (info.param.serial ? "Serial" : "Tcp");
    });

// --------------------------------------------- ending in the middle of a command

// Ends the child while the instrument holds back the echo of a command's last
// character: by SIGTERM, or by Exit (a line on its standard input) after which
// the child says it asked to close (or has ended already). Then releases the echo, waits for the end
// and sends the command a next start would send first, so a half-sent command
// left open on the instrument would take it in. Returns the child's output.
QByteArray endMidCommand(QProcess& child, sim::InstrumentSim& sim, bool bySignal) {
    // Guards against a child that never gets there, not measures of anything.
    QByteArray out;
    QElapsedTimer guard;
    guard.start();
    while (!sim.holding() && guard.elapsed() < 60000 && child.state() == QProcess::Running) child.waitForReadyRead(20);
    EXPECT_TRUE(sim.holding()) << child.readAllStandardError().toStdString();
    if (bySignal) {
        ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
    } else {
        child.write("\n");
        while (!out.contains(kCloseAsked) && guard.elapsed() < 60000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(20);
            out += child.readAllStandardOutput();
        }
    }
    // Where the end lands (in the command, or just after it failed for the
    // missing echo) does not change what the instrument must be left with.
    QThread::msleep(100);
    sim.releaseEcho();

    const bool ended = child.state() == QProcess::NotRunning || child.waitForFinished(30000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    EXPECT_TRUE(ended) << "the program went on after it was told to end";
    out += child.readAllStandardOutput();
    // What was on its way before the end reaches the instrument first.
    while (sim.lineState(false).busy && guard.elapsed() < 60000) QThread::msleep(5);
    if (bySignal) {
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(child.exitCode(), SIGTERM);
    } else {
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    }
    sim.process("d01v20,01\r");
    EXPECT_TRUE(sim.calculationsRunning());
    EXPECT_FALSE(sim.serialSettingsHeld());
    return out;
}

struct DownloadEndCase {
    EndRun run;
    bool serial;
    bool afterLastItem;  // under the release of the serial settings, once every item is sent
};

class ProgramEndDuringDownload : public ::testing::TestWithParam<DownloadEndCase> {};

// SIGTERM, or Exit, while a print header line is half-sent: the program
// finishes or cuts off that command, restarts the flow calculations and
// releases the serial settings, asks its save question only then, and ends.
// The same when it comes after the last item, while the serial settings are
// being released: that write still goes through.
TEST_P(ProgramEndDuringDownload, PutsTheInstrumentBackThenEnds) {
    const DownloadEndCase c = GetParam();
    sim::InstrumentSim sim(2, 1);
    sim.setItem("v03,11", "0");
    const char* holdAt = c.afterLastItem ? "d01v14,090" : "d01m1012";
    sim.changeFaults([holdAt](sim::Faults& f) { f.holdEchoAt = holdAt; });
    const auto before = sim.itemValues();
    QProcess child;
    ASSERT_TRUE(startChild(child, sim, c.run, c.serial));
    const QByteArray out = endMidCommand(child, sim, c.run == EndRun::DownloadSignal);
    if (c.run == EndRun::DownloadExit) {
        // The save question came, and only once the download had ended.
        EXPECT_TRUE(out.contains(QByteArray(kBoxAsked) + "0")) << out.toStdString();
        EXPECT_FALSE(out.contains(QByteArray(kBoxAsked) + "1")) << out.toStdString();
    }
    // Nothing was written into another item's value.
    for (const auto& [item, value] : sim.itemValues()) {
        const auto was = before.find(item);
        if (was != before.end() && was->second == value) continue;
        for (const char* stray : {"d01", "v03,11", "v14,09", "\x1b"})
            EXPECT_EQ(value.find(stray), std::string::npos) << item << " holds \"" << value << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(SignalAndExit, ProgramEndDuringDownload,
                         ::testing::Values(DownloadEndCase{EndRun::DownloadSignal, true, false},
                                           DownloadEndCase{EndRun::DownloadSignal, false, false},
                                           DownloadEndCase{EndRun::DownloadExit, true, false},
                                           DownloadEndCase{EndRun::DownloadExit, false, false},
                                           DownloadEndCase{EndRun::DownloadSignal, true, true},
                                           DownloadEndCase{EndRun::DownloadSignal, false, true},
                                           DownloadEndCase{EndRun::DownloadExit, true, true},
                                           DownloadEndCase{EndRun::DownloadExit, false, true}),
                         [](const ::testing::TestParamInfo<DownloadEndCase>& info) {
                             return std::string(runName(info.param.run)) + (info.param.serial ? "Serial" : "Tcp") +
                                    (info.param.afterLastItem ? "AfterTheLastItem" : "");
                         });

// SIGTERM, or Exit, while a message upload reads an English message from an
// instrument that showed its other language: the program finishes or cuts off
// that command, puts the display language back and restarts the flow
// calculations, and ends.
TEST(ProgramEndDuringMessageUpload, PutsTheLanguageBackThenEnds) {
    for (bool serial : {true, false}) {
        for (EndRun run : {EndRun::MessageUploadSignal, EndRun::MessageUploadExit}) {
            SCOPED_TRACE(std::string(runName(run)) + (serial ? " serial" : " TCP"));
            sim::InstrumentSim sim(2, 1);
            sim.setItem("v03,11", "0");
            sim.setItem("v07,06", "7");
            sim.setItem("v07,14", "20");
            for (int n = 0; n < 20; ++n) {
                sim.setScopedItem(xfer::messageItem(n), "0", "E" + std::to_string(n));
                sim.setScopedItem(xfer::messageItem(n), "7", "O" + std::to_string(n));
            }
            sim.changeFaults([](sim::Faults& f) { f.holdEchoAt = "d01M0002"; });
            const auto before = sim.itemValues();
            QProcess child;
            ASSERT_TRUE(startChild(child, sim, run, serial));
            endMidCommand(child, sim, run == EndRun::MessageUploadSignal);
            EXPECT_EQ(sim.displayLanguage(), "7");
            EXPECT_EQ(changedItems(sim, before), std::vector<std::string>{});
        }
    }
}

// SIGTERM, or Exit, while the live view of the current outputs is in the
// middle of selecting an output or reading one: the instrument keeps every
// value it had but the output selection, which holds one the view meant.
TEST(ProgramEndDuringLiveView, LeavesTheInstrumentAsItWas) {
    for (const char* holdAt : {"d01v12,001", "d01v12,06"}) {
        for (bool serial : {true, false}) {
            for (EndRun run : {EndRun::OutputViewSignal, EndRun::OutputViewExit}) {
                SCOPED_TRACE(std::string(runName(run)) + (serial ? " serial " : " TCP ") + holdAt);
                sim::InstrumentSim sim(2, 1);
                sim.changeFaults([holdAt](sim::Faults& f) { f.holdEchoAt = holdAt; });
                const auto before = sim.itemValues();
                QProcess child;
                ASSERT_TRUE(startChild(child, sim, run, serial));
                endMidCommand(child, sim, run == EndRun::OutputViewSignal);
                for (const std::string& changed : changedItems(sim, before))
                    EXPECT_TRUE(changed == "v12,00=0" || changed == "v12,00=1") << changed;
            }
        }
    }
}

// SIGTERM, or Exit, once the instrument is back from its self-check (which
// stopped its flow calculations) and the program reads the result: the flow
// calculations are restarted before the program ends. (While the instrument
// is busy with the self-check it answers nothing, so nothing can be put back
// then: ProgramEnd.EndsAtOnceAndFreesTheLink ends that wait at once.)
TEST(ProgramEndAfterSelfCheck, RestartsTheFlowCalculations) {
    for (bool serial : {true, false}) {
        for (EndRun run : {EndRun::SelfCheckSignal, EndRun::SelfCheckExit}) {
            SCOPED_TRACE(std::string(runName(run)) + (serial ? " serial" : " TCP"));
            sim::InstrumentSim sim(2, 1);
            sim.setItem("v03,11", "0");
            sim.setItem("v20,04", "0");
            sim.setItem("v20,041", "");
            const auto before = sim.itemValues();
            sim.onModify("v20,041", [&sim](const std::string&) {
                sim.setItem("v03,11", "1");
                sim.changeFaults([](sim::Faults& f) { f.holdEchoAt = "d01v20,04"; });
                return std::string("OK");
            });
            QProcess child;
            ASSERT_TRUE(startChild(child, sim, run, serial));
            endMidCommand(child, sim, run == EndRun::SelfCheckSignal);
            EXPECT_EQ(changedItems(sim, before), std::vector<std::string>{});
        }
    }
}

} // namespace
