// The help line, the window's arrangement, the timers, the link hooks and the
// menu entries that press buttons.
#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include "kit/window_utils.h"
#include "link/link.h"
#include "link/modem.h"
#include "main/main_help.h"
#include "mainwin_fixture.h"
#include "platform/text.h"
#include "setup/program_state.h"

namespace {

using Window = MainWindowTest;

// Counts the timer events the whole program receives.
struct TimerEventCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Timer) ++count;
        return false;
    }
};

// Moves the mouse onto the widget itself (not onto one of its children) and
// returns the help line.
std::string hover(frmMain& f, QWidget* target) {
    QPoint at(-1, -1);
    for (int y = 1; y < target->height() && at.x() < 0; y += 2)
        for (int x = 1; x < target->width(); x += 2)
            if (!target->childAt(x, y)) {
                at = QPoint(x, y);
                break;
            }
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    return fromQ(f.pnlMiniHelp->text());
}

TEST_F(Window, HelpLineSpeaksForWhatTheMouseIsOver) {
    frmMain& f = open(1);
    f.show();
    select(1);
    EXPECT_EQ(hover(f, f.cmdSetup_Out_Pulse), "Click here to setup the output pulse");
    EXPECT_EQ(hover(f, f.fraSetupRelays), "Click here to modify the relay parameters");
    EXPECT_EQ(hover(f, f.pnlPage[1]), "Use this screen to modify your setup");
    // A control with no sentence of its own leaves the line as it was.
    hover(f, f.cmdSetup_Admin);
    EXPECT_EQ(hover(f, f.btnTimeClock), "Click here to setup the administrative details");
    EXPECT_EQ(hover(f, f.tabMain->tabBar()), "Click on tab headers to go to that tab");
    EXPECT_EQ(hover(f, f.centralWidget()), "");

    select(3);
    // A disabled button lets its frame speak.
    EXPECT_EQ(hover(f, f.cmdActions_SelfCheck), "Use this screen to force actions in the unit");
    EXPECT_EQ(hover(f, f.btnNetworkCard), "Click to Enabled/Disable Network Card");
    select(2);
    EXPECT_EQ(hover(f, f.otlValuesList->viewport()), "View selected data continuously updated from the unit");
}

TEST_F(Window, HelpSentencesOfControlArraysNameTheElement) {
    frmMain& f = open(1);
    select(1);
    select(3);
    const std::pair<QObject*, const char*> rows[] = {
        {f.cmdSetup_Inp_Comp[0], "Click here to setup input signal aux comp input"},
        {f.cmdSetup_Inp_Comp[1], "Click here to setup input signal aux 2"},
        {f.cmdSetup_Out_Current[0], "Click here to setup output current"},
        {f.cmdSetup_Relay[3], "Click here to setup relay 4"},
        {f.cmdActions_ResetAlarm[2], "Click here to reset alarm 3"},
        {f.ImageConnectType[1], "Connection to instrument by Network selected."},
        {f.cmdOptions_FourRelays, ""},
    };
    for (const auto& [control, sentence] : rows) EXPECT_EQ(f.helpSentence(control), sentence);
}

TEST_F(Window, StatusRowAndHelpLineSitUnderTheTabs) {
    frmMain& f = open(1);
    f.show();
    QApplication::processEvents();
    const QRect tab = f.tabMain->geometry();
    const QRect help = f.pnlMiniHelp->geometry();
    const int inner = f.centralWidget()->width();
    EXPECT_LE(std::abs(tab.left() - (inner - tab.right() - 1)), 1);   // centred
    EXPECT_EQ(help.left(), tab.left());
    EXPECT_EQ(help.width(), tab.width());
    EXPECT_GT(help.top(), f.lblModemMsg->geometry().bottom());
    EXPECT_GT(f.lblModemMsg->geometry().top(), tab.bottom());
    EXPECT_EQ(f.lblModemMsg2->geometry().left(), f.lblModemMsg->geometry().right() + 1);
    for (QLabel* pic : f.ImageConnectType) {
        EXPECT_GT(pic->x(), help.right());
        EXPECT_EQ(pic->y(), help.top());
    }
    EXPECT_LE(f.centralWidget()->geometry().bottom(), f.height());
}

TEST_F(Window, TimersRunOnlyWhileThereIsSomethingToWatch) {
    frmMain& f = open(1);
    EXPECT_EQ(f.Timer1->interval(), 3000);
    EXPECT_EQ(f.ModemTick->interval(), 500);
    EXPECT_EQ(f.ModemTick->property("Tag").toString(), "0");
    EXPECT_TRUE(f.TimerTick_Connect->isSingleShot());
    // Start-up's one tick brings the modem controls in step and stops both.
    f.ModemTick_Timer();
    for (QTimer* t : {f.Timer1, f.ModemTick, f.TimerTick_Connect, f.Timer2}) EXPECT_FALSE(t->isActive());
    EXPECT_EQ(f.lblVer16->text(), "Firmware version  support");

    // A call that is up wakes both; once it is over, one tick brings the
    // controls in step and the next stops them.
    gModemPCPhoneNum = "5551234";
    gModemConnState = kModemConnected;
    fnModemWake();
    EXPECT_TRUE(f.Timer1->isActive() && f.ModemTick->isActive());
    f.ModemTick_Timer();
    EXPECT_TRUE(f.ModemTick->isActive());
    gModemConnState = kModemNotConnected;
    f.ModemTick_Timer();
    f.ModemTick_Timer();
    EXPECT_FALSE(f.Timer1->isActive() || f.ModemTick->isActive());

    f.Timer1_Timer();
    EXPECT_EQ(f.lblVer16->text(), "Firmware version  support");
    gSetup.gFirmwareVersion = "3.10";
    f.Timer1_Timer();
    EXPECT_EQ(f.lblVer16->text(), "Firmware version 3.10 support");
}

// An idle program costs nothing: over a few seconds of real time, nothing wakes it.
TEST_F(Window, IdleWindowReceivesNoTimerEvents) {
    frmMain& f = open(1);
    f.show();
    // Start-up's one tick sets the modem entries, then the timers stop.
    QElapsedTimer settling;
    settling.start();
    while (f.ModemTick->isActive() && settling.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(20);
    }
    TimerEventCounter counter;
    qApp->installEventFilter(&counter);
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(20);
    }
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(counter.count, 0);
}

TEST_F(Window, TheLinkAndTheLogicShowThroughTheWindow) {
    frmMain& f = open(1);
    comm::LinkStatus& link = comm::linkStatus();
    emit link.statusTextChanged("Connected");
    EXPECT_EQ(f.lblModemMsg->text(), "Connected");
    emit link.addressColourChanged(255);
    EXPECT_EQ(f.lblModemMsg2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    emit link.addressColourChanged(0xC00000);
    EXPECT_EQ(f.lblModemMsg2->palette().color(QPalette::WindowText), QColor(0, 0, 0xC0));
    emit link.connectTypeShown(1);
    EXPECT_FALSE(f.ImageConnectType[1]->isHidden());
    EXPECT_TRUE(f.ImageConnectType[0]->isHidden() && f.ImageConnectType[2]->isHidden());
    emit link.connectTypeShown(-1);
    for (QLabel* pic : f.ImageConnectType) EXPECT_TRUE(pic->isHidden());
    f.setEnabled(false);  // an action runs: a series the modem's hang-up waits for
    EXPECT_TRUE(comm::modemLabels().seriesRunning());

    // A closed window is told and asked nothing more, and the labels go on
    // reaching a window opened after it.
    w.reset();
    EXPECT_FALSE(comm::modemLabels().seriesRunning());
    emit link.statusTextChanged("Closed");
    emit comm::modemLabels().addressTextChanged("5551234");
    frmMain& again = open(1);
    emit link.statusTextChanged("Connected");
    EXPECT_EQ(again.lblModemMsg->text(), "Connected");
}

TEST_F(Window, TheModemTickKeepsLabelsAndEntriesInStep) {
    frmMain& f = open(2);
    select(3);
    gModemPCPhoneNum = "5551234";
    for (int i = 0; i < 4; ++i) f.ModemTick_Timer();   // the link looks every fourth tick
    EXPECT_FALSE(f.lblModemMsg->isHidden());
    EXPECT_FALSE(f.cmdActions_Simulation->isEnabled());
    EXPECT_FALSE(f.mnuActionsServiceSimulation->isEnabled());
    EXPECT_TRUE(f.mnuPCModemCall->isEnabled());
    EXPECT_TRUE(f.mnuFileExit->isEnabled());
    gModemPCPhoneNum.clear();
    for (int i = 0; i < 4; ++i) f.ModemTick_Timer();
    EXPECT_TRUE(f.lblModemMsg->isHidden() && f.lblModemMsg2->isHidden());
    EXPECT_FALSE(f.mnuPCModemCall->isEnabled());
}

TEST_F(Window, MenuEntriesPressTheirButtonAtItsIndex) {
    frmMain& f = open(2);
    const std::pair<QAction*, int> rows[] = {
        {f.mnuSIComp2, 1}, {f.mnuSIComp1, 0}, {f.mnuSOCurrent2, 1}, {f.mnuSRelay2, 1}, {f.mnuSRelay1, 0},
    };
    for (const auto& [entry, index] : rows) {
        gChannelIndex = -1;
        // The editor the entry opens is closed again at once.
        QTimer::singleShot(0, [] {
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        entry->trigger();
        QApplication::processEvents();
        EXPECT_EQ(gChannelIndex, index) << entry->objectName().toStdString();
    }
}

TEST_F(Window, ViewEntriesToggleTheirSelector) {
    frmMain& f = open(2);
    f.mnuViewTotalizers->trigger();
    EXPECT_TRUE(f.optView_Totalizers->isChecked());
    EXPECT_TRUE(f.mnuViewTotalizers->isChecked());
    f.optView_Input->setChecked(true);   // ticked on the page
    f.mnuViewInput->trigger();
    EXPECT_FALSE(f.optView_Input->isChecked());
    EXPECT_FALSE(f.mnuViewInput->isChecked());
    f.mnuViewTotalizers->trigger();
    EXPECT_FALSE(f.optView_Totalizers->isChecked());
    EXPECT_FALSE(f.mnuViewTotalizers->isChecked());
}

TEST_F(Window, HelpOpensTheModelsFileOrSaysItIsMissing) {
    frmMain& f = open(1);   // help file ZR1HLP.HLP
    std::string opened;
    setHelpViewer([&](const std::string& path) {
        opened = path;
        return true;
    });
    f.mnuHelpContents->trigger();
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(ui.texts()[0], "Help file ZR1HLP.HLP is not available.");

    QDir(dir.path()).mkdir("help");
    QFile pdf(dir.path() + "/help/zr1hlp.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    f.mnuHelpSearch->trigger();
    EXPECT_EQ(opened, (dir.path() + "/help/zr1hlp.pdf").toStdString());

    QFile html(dir.path() + "/help/ZR1HLP.html");   // the page is preferred to the document
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.close();
    EXPECT_EQ(findHelpFile(dir.path().toStdString(), "ZR1HLP.HLP"), (dir.path() + "/help/ZR1HLP.html").toStdString());
    EXPECT_EQ(ui.texts().size(), 1u);
    setHelpViewer(nullptr);
}

} // namespace

namespace {

TEST_F(Window, LockedPageSelectorsStayReadable) {
    open(2);
    select(2);
    w->EnableViewControls(false);  // as while the live view runs
    for (QCheckBox* box : {w->optView_ProcessParams, w->optView_Totalizers, w->optView_AnalogOutput,
                           w->optView_Input, w->optView_Version, w->optView_ErrorLog}) {
        ASSERT_FALSE(box->isEnabled());
        const QPalette& pal = box->palette();
        const QColor caption = pal.color(QPalette::Disabled, QPalette::WindowText);
        const QColor ground = pal.color(QPalette::Disabled, QPalette::Window);
        EXPECT_GE(contrastRatio(caption, ground), 4.5) << box->objectName().toStdString();
        // Still told apart from a live caption.
        EXPECT_NE(caption, pal.color(QPalette::Active, QPalette::WindowText));
    }
}

} // namespace
