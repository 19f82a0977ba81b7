// The upload and download windows offscreen: Close's choices, the device id,
// the date and time rules, the timer, the help line and the control states.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "platform/clock.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "transfer/frmDownload.h"
#include "transfer/frmUpload.h"
#include "transfer/map_system.h"
#include "transfer/transfer_widgets.h"
#include "transfer/whole_setup.h"
#include "link/link.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"
#include "translation/message_table.h"

namespace {

// The exact text Close must show when an upload ended short and the read setup may be kept. It is
// compared byte for byte with the recorded box, so the CR LF pairs, the space before the first
// line break and the space before "?" must match the window's own wording.
const char* const kKeepQuestion =
    "Errors were encountered while uploading the setup.\r\n\r\nThis uploaded setup may be invalid. \r\n"
    "Do you still wish to use this as your template ?\r\n\r\nSelect 'Yes' to work with this uploaded setup.\r\n"
    "Select 'No' to work with previous setup.";

// How each Close case drives the upload: None never presses Start, ItemFails removes one item from
// the simulator, Silent silences it before Start, and Stop, Lost and Broken act from the probe at
// the flow input group.
enum class Run { None, Clean, ItemFails, Stop, Silent, Lost, Broken };

struct CloseCase {
    const char* name;
    Run run;
    // Queued on the bench's answers before Close and taken by the keep question; with 0 Close must
    // add no box at all.
    int answer;                 // to the keep question (0: no question expected)
    const char* flowEquation;   // afterwards: "7" read from the instrument, "3" from before
    // The expected fnSetupChanged after Close; when false, the whole setup must also equal the
    // record taken before Start, not just the flow equation.
    bool changed;
};

// Only the technician's Stop is undone without a word; every other way an
// upload ends short leaves the choice of keeping what was read to them.
TEST(UploadWindow, CloseDecidesBetweenTheUploadedAndTheSavedSetup) {
    // The silent-from-the-start Yes row expects "3" yet a changed setup: nothing was read, so
    // keeping the upload leaves the old flow equation while still marking the setup changed. Only
    // the stopped row has no question among the short endings.
    const CloseCase cases[] = {
        {"no Start", Run::None, 0, "3", false},
        {"clean upload", Run::Clean, 0, "7", true},
        {"failed item, Yes", Run::ItemFails, vbYes, "7", true},
        {"failed item, No", Run::ItemFails, vbNo, "3", false},
        {"stopped", Run::Stop, 0, "3", false},
        {"silent from the start, Yes", Run::Silent, vbYes, "3", true},
        {"silent from the start, No", Run::Silent, vbNo, "3", false},
        {"lost on the way, Yes", Run::Lost, vbYes, "7", true},
        {"lost on the way, No", Run::Lost, vbNo, "3", false},
        {"unexpected error, Yes", Run::Broken, vbYes, "7", true},
        {"unexpected error, No", Run::Broken, vbNo, "3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model 2 bench for each case, so a removed item or a fault set for one case
        // cannot reach the next.
        Whole w(2, "Default.ZR2");
        // The instrument and the program hold different flow equations, so the value left after
        // Close tells which setup survived.
        w.ins.link.sim.setItem("v03,01", "7");
        gSetup.gFlowEquation = "3";
        // Cleared here so the changed flag read after Close comes from this upload and Close
        // alone.
        ClearSetupChanged();
        const SetupRecord before = gSetup;
        // With v05,01 gone, one item read fails while the run goes on; the Yes row still expects
        // "7", so the flow equation is read all the same.
        if (c.run == Run::ItemFails) w.ins.link.sim.removeItem("v05,01");
        if (c.run == Run::Silent) w.ins.link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
        // The probe is called with each group's name; the three faults below all strike at the
        // flow input group, and the Lost and Broken Yes rows expecting "7" show the flow equation
        // has been read by then.
        xfer::gTransferProbe = [&](const std::string& group) {
            if (group != "UploadFlowInput") return;
            // Both abort flags are set to -1 directly rather than through the Stop button; this
            // case must end with no question and the saved setup back.
            if (c.run == Run::Stop) gCommAbort = gUserStop = -1;
            if (c.run == Run::Lost) w.ins.link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
            // An exception thrown from inside the run; Close must still offer the keep question
            // afterwards.
            if (c.run == Run::Broken) throw std::runtime_error("broken");
        };
        frmUpload win;
        if (c.run != Run::None) win.cmdStart_Click();
        // Cleared at once because the lambda captures this iteration's locals by reference; a
        // later case or test calling it would reach dead objects.
        xfer::gTransferProbe = nullptr;
        // Counted before Close so only the boxes Close itself raises are checked below.
        const size_t boxes = w.boxes().size();
        if (c.answer) w.ins.ui.answers.push_back(c.answer);
        win.cmdClose_Click();
        const auto after = w.boxes();
        if (c.answer) {
            ASSERT_EQ(after.size(), boxes + 1);
            EXPECT_EQ(after.back().text, kKeepQuestion);
            // The style is the sum of the Yes/No button and exclamation icon constants.
            EXPECT_EQ(after.back().style, vbYesNo + vbExclamation);
        } else {
            EXPECT_EQ(after.size(), boxes);
        }
        EXPECT_EQ(gSetup.gFlowEquation, c.flowEquation);
        if (!c.changed) {
            EXPECT_EQ(gSetup, before);
        }
        EXPECT_EQ(fnSetupChanged(), c.changed);
        EXPECT_FALSE(win.isVisible());
    }
}

// During the upload, at the admin group, Stop must be the only one of Start, Stop and Close
// enabled; a close box press there stops the run, and the window hides only after Start returns,
// with one cancelled line and the setup untouched.
TEST(UploadWindow, ClosingDuringTheUploadStopsItAndClosesAfterwards) {
    Whole w(1, "Default.ZR1");
    const SetupRecord before = gSetup;
    frmUpload win;
    win.show();
    bool stopEnabled = false;
    xfer::gTransferProbe = [&](const std::string& group) {
        if (group != "UploadAdmin") return;
        stopEnabled = win.cmdStop->isEnabled() && !win.cmdClose->isEnabled() && !win.cmdStart->isEnabled();
        win.close();  // the close box
    };
    win.cmdStart_Click();
    EXPECT_TRUE(stopEnabled);
    EXPECT_FALSE(win.isVisible());
    // Exactly one status line: a run closed at the admin group reports nothing but the
    // cancellation.
    EXPECT_EQ(xfer::uploadView().status(), Lines{"User cancelled communications"});
    EXPECT_EQ(gSetup, before);
}

TEST(UploadWindow, MessageModeCaptionsOptionsAndIncompleteBox) {
    Whole w(2, "Default.ZR2");
    // Set before the window is built; the caption and the language options checked below depend on
    // it.
    gMsgUploadMode = true;
    frmUpload win;
    EXPECT_EQ(win.windowTitle(), "Uploading messages");
    EXPECT_FALSE(win.chEnglish->isHidden());
    EXPECT_TRUE(win.chEnglish->isChecked());
    EXPECT_FALSE(win.chBoth->isHidden());
    // Both chosen; Stop when the English series has ended (the editor's total
    // is shown then), before the other language is asked for.
    win.chBoth->setChecked(true);
    bool optionsOff = false;
    // The receiver object owns the connection, so resetting it disconnects the lambda before the
    // window it captures goes away.
    auto heard = std::make_unique<QObject>();
    QObject::connect(&messageTableEvents(), &MessageTableEvents::totalChanged, heard.get(), [&] {
        // Checked inside the signal, while the run is still going: both language options must be
        // off during a run.
        optionsOff = !win.chEnglish->isEnabled() && !win.chBoth->isEnabled();
        win.cmdStop_Click();
    });
    win.cmdStart_Click();
    heard.reset();
    EXPECT_TRUE(optionsOff);
    EXPECT_TRUE(win.chEnglish->isEnabled());
    EXPECT_TRUE(win.chBoth->isEnabled());
    // The English series was read in full before the Stop, so the table keeps the five messages
    // the default instrument holds.
    EXPECT_EQ(gMsgCount, 5);
    EXPECT_EQ(gMessages[2].English, "FLOW");
    const Lines sent = w.all();
    ASSERT_GE(sent.size(), 2u);
    // After a Stop the upload still ends with the v03,110 write, which the stop cases elsewhere
    // name as restarting the calculations, right after the last message read.
    EXPECT_EQ(sent[sent.size() - 2], "M0004");
    EXPECT_EQ(sent.back(), "v03,110");
    EXPECT_EQ(win.lstStatus->item(win.lstStatus->count() - 1)->text(), "User cancelled communications");
    win.cmdClose_Click();
    ASSERT_FALSE(w.boxes().empty());
    // The other language never came, so Close reports the transfer incomplete with an information
    // box.
    EXPECT_EQ(w.boxes().back().text, "Incomplete data transfer");
    EXPECT_EQ(w.boxes().back().title, "Upload error");
    EXPECT_EQ(w.boxes().back().style, vbInformation);
    // Close clears the message upload mode, so later windows open as setup transfers.
    EXPECT_FALSE(gMsgUploadMode);
}

TEST(TransferWindows, CaptionsAndHelpSentences) {
    // The fake UI and the state reset give fresh captions and help with no bench or instrument
    // behind the windows.
    FakeUi ui;
    plat::resetAllState();
    frmUpload up;
    EXPECT_EQ(up.windowTitle(), "Uploading setup");
    EXPECT_TRUE(up.chEnglish->isHidden());
    EXPECT_EQ(up.cmdStart->text(), "Start");
    EXPECT_EQ(up.cmdStop->text(), "Stop");
    EXPECT_EQ(up.cmdCommPort->text(), "PC Comm");
    EXPECT_EQ(up.cmdClose->text(), "&Close");
    EXPECT_FALSE(up.cmdStop->isEnabled());
    EXPECT_EQ(up.help()->textAt(up.chBoth, 0), " Upload English and other messages");
    EXPECT_EQ(up.help()->textAt(up.pnlDeviceId, 0), "The device ID of the unit that will upload data");
    EXPECT_EQ(up.help()->textAt(up.txtDeviceId, 0), "The device ID of the unit that will upload data");
    EXPECT_EQ(up.help()->textAt(up.lstError->viewport(), 0), "A report of errors that occur during the upload");
    // The window itself and the status label carry no help: an empty string, not a default
    // sentence.
    EXPECT_EQ(up.help()->textAt(&up, 0), "");
    EXPECT_EQ(up.help()->textAt(up.lblStatus, 0), "");

    frmDownload down;
    EXPECT_EQ(down.windowTitle(), "Downloading Setup");
    EXPECT_EQ(down.cmdStart->text(), "&Start");
    EXPECT_EQ(down.cmdStop->text(), "S&top");
    EXPECT_EQ(down.cmdCommPort->text(), "&PC Comm");
    EXPECT_EQ(down.cmdClose->text(), "&Close");
    EXPECT_TRUE(down.chkDate->isChecked());
    EXPECT_TRUE(down.chkTime->isChecked());
    auto* xHelp = down.help();
    const std::string date = "Enter the date to download to the unit";
    const std::string time = "Enter the time to download to the unit";
    const std::string id = "The device ID of the unit that will receive the download";
    // Frame zones in twips (15 to a pixel): the borders belong to no zone.
    const std::pair<int, std::string> zones[] = {{14, ""},  {15, date}, {141, date}, {142, ""}, {207, ""},
                                                 {208, time}, {299, time}, {300, ""}, {376, ""}, {377, id}};
    // Borders fall outside every zone: x 14 gives nothing, 15 to 141 the date sentence, 142 to 207
    // nothing, 208 to 299 the time sentence, 300 to 376 nothing and 377 the device id.
    for (const auto& [x, text] : zones) EXPECT_EQ(xHelp->textAt(down.pnlDateTime, x), text) << x;
    EXPECT_EQ(xHelp->textAt(down.lblDateSlash[1], 0), date);
    EXPECT_EQ(xHelp->textAt(down.lblTimeColon, 0), time);
    EXPECT_EQ(xHelp->textAt(down.chkTime, 0), "Click to download time");
    EXPECT_EQ(xHelp->textAt(down.lblErrors, 0), "");
    // Positions are given in twips and divided by 15 with integer division: 330 becomes 22 pixels,
    // 2805 becomes 187 and 5640 becomes 376.
    EXPECT_EQ(down.mskDate[0]->x(), 330 / 15);
    EXPECT_EQ(down.mskTime[1]->x(), 2805 / 15);
    EXPECT_EQ(down.txtDeviceId->x(), 5640 / 15);
    // Both windows are closed through Close so neither outlives the fake UI declared first.
    down.cmdClose_Click();
    up.cmdClose_Click();
}

TEST(TransferWindows, DeviceIdIsCheckedAndStoredAtEveryStep) {
    FakeUi ui;
    plat::resetAllState();
    gSetup.gCommDeviceID = "7";
    frmDownload win;
    // A stored id of "7" is shown padded to two digits.
    EXPECT_EQ(win.txtDeviceId->text(), "07");
    win.txtDeviceId->setText("150");
    // Leaving the field checks it: 150 raises exactly one box, and both the field and the setup
    // fall back to "00".
    win.txtDeviceId_LostFocus();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(win.txtDeviceId->text(), "00");
    EXPECT_EQ(gSetup.gCommDeviceID, "00");
    win.txtDeviceId->setText("99");
    // Stepping up from 99 stays at 99, and each step stores the id at once.
    win.txtDeviceId_UpDn->step(1);
    EXPECT_EQ(gSetup.gCommDeviceID, "99");
    win.txtDeviceId_UpDn->step(-1);
    EXPECT_EQ(gSetup.gCommDeviceID, "98");  // stored at the step, no focus change needed
    win.txtDeviceId->setText("0");
    // Stepping down from 0 stays at "00"; the id does not wrap, unlike the date and time spinners.
    win.txtDeviceId_UpDn->step(-1);
    EXPECT_EQ(gSetup.gCommDeviceID, "00");
    win.txtDeviceId->setText("12");
    // Close stores the typed "12" even though the field never lost focus.
    win.cmdClose_Click();
    EXPECT_EQ(gSetup.gCommDeviceID, "12");
}

// 2000 is a leap year by the 400 rule, 2024 too; a month of 0 or 13 and a year outside 1980 to
// 2099 (1979, 2100) give 1 instead of a real length.
TEST(DownloadWindow, DaysInMonth) {
    const struct {
        int year, month, days;
    } cases[] = {{2023, 1, 31}, {2023, 2, 28}, {2024, 2, 29}, {2000, 2, 29}, {2100, 2, 1}, {1979, 3, 1},
                 {2099, 4, 30}, {1980, 12, 31}, {2023, 0, 1},  {2023, 13, 1}, {2023, 11, 30}};
    for (const auto& c : cases)
        EXPECT_EQ(frmDownload::DaysInMonth(c.year, c.month), c.days) << c.year << "/" << c.month;
}

// The PC clock is fixed before the window is built, so Load fills the fields with 03/15/2024
// 09:30. The destructor closes the window before the real clock is put back, and since the window
// is made in the body, it is destroyed before the fake UI declared ahead of it.
struct DownloadWin {
    DownloadWin() {
        plat::resetAllState();
        frmDownload::pcClock = [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 30)); };
        win = std::make_unique<frmDownload>();
    }
    ~DownloadWin() {
        win->cmdClose_Click();
        frmDownload::pcClock = [] { return QDateTime::currentDateTime(); };
    }
    // Fields 0, 1 and 2 are month, day and year, the order date() joins them in.
    void setDate(const char* m, const char* d, const char* y) {
        win->mskDate[0]->setText(m);
        win->mskDate[1]->setText(d);
        win->mskDate[2]->setText(y);
    }
    std::string date() const {
        return (win->mskDate[0]->text() + "/" + win->mskDate[1]->text() + "/" + win->mskDate[2]->text())
            .toStdString();
    }
    std::string time() const { return (win->mskTime[0]->text() + ":" + win->mskTime[1]->text()).toStdString(); }
    FakeUi ui;
    std::unique_ptr<frmDownload> win;
};

// Leaving the day field rewrites the whole date. 02/30/2023 resets the day to 01 rather than
// clamping it to 28; 13/5/1975 gets month 01 and year 1980; 12/31/2100 keeps day 31 but drops to
// 1980; 2096 is a leap year and keeps 02/29.
TEST(DownloadWindow, DateAndTimeAreNormalisedWhenAFieldIsLeft) {
    const struct {
        const char *m, *d, *y, *expect;
    } dates[] = {{"02", "30", "2023", "02/01/2023"}, {"02", "29", "2000", "02/29/2000"},
                 {"02", "29", "2023", "02/01/2023"}, {"02", "29", "2096", "02/29/2096"},
                 {"13", "5", "1975", "01/05/1980"},  {"", "", "", "01/01/1980"},
                 {"4", "31", "2099", "04/01/2099"},  {"12", "31", "2100", "12/31/1980"}};
    DownloadWin d;
    for (const auto& c : dates) {
        d.setDate(c.m, c.d, c.y);
        // Focus is given first so that losing it passes through the window's own focus handling;
        // DayHasFocus must be false again afterwards.
        d.win->mskDate_GotFocus(1);
        d.win->mskDate_LostFocus(1);
        EXPECT_EQ(d.date(), c.expect) << c.m << "/" << c.d << "/" << c.y;
        EXPECT_FALSE(d.win->DayHasFocus);
    }
    const struct {
        const char *h, *m, *expect;
    } times[] = {{"23", "59", "23:59"}, {"24", "60", "00:00"}, {"7", "5", "07:05"}, {"", "", "00:00"}};
    for (const auto& c : times) {
        d.win->mskTime[0]->setText(c.h);
        d.win->mskTime[1]->setText(c.m);
        // Leaving the hour field normalises the minute as well, as the "60" row shows.
        d.win->mskTime_LostFocus(0);
        EXPECT_EQ(d.time(), c.expect);
    }
}

TEST(DownloadWindow, SpinButtonsStepAndWrap) {
    DownloadWin d;
    auto& w = *d.win;
    // No date field focused: the day field gets the focus, nothing changes.
    w.spnDate_UpClick();
    EXPECT_EQ(d.date(), "03/15/2024");
    EXPECT_TRUE(w.DayHasFocus);
    w.DayHasFocus = false;

    const struct {
        bool month, day, year;
        const char *m, *dd, *y;
        int by;
        const char* expect;
    } steps[] = {
        {true, false, false, "01", "31", "2023", -1, "12/31/2023"},
        {true, false, false, "12", "31", "2023", 1, "01/31/2023"},
        {true, false, false, "01", "31", "2023", 1, "02/31/2023"},  // not normalised by a step
        {false, true, false, "02", "01", "2024", -1, "02/29/2024"},
        {false, true, false, "02", "28", "2023", 1, "02/01/2023"},
        {false, false, true, "03", "15", "1996", -1, "03/15/2095"},
        {false, false, true, "03", "15", "2095", 1, "03/15/1996"},
        {false, false, true, "03", "15", "2000", 1, "03/15/2001"},
    };
    // Months wrap 1 and 12 without touching the year; a month step leaves 02/31 as it is. Days
    // wrap within the month's length: 02/01/2024 down gives 29. Years wrap inside 1996 to 2095, so
    // 1996 down gives 2095.
    for (const auto& s : steps) {
        d.setDate(s.m, s.dd, s.y);
        w.MonthHasFocus = s.month;
        w.DayHasFocus = s.day;
        w.YearHasFocus = s.year;
        s.by > 0 ? w.spnDate_UpClick() : w.spnDate_DownClick();
        EXPECT_EQ(d.date(), s.expect);
    }
    w.MonthHasFocus = w.DayHasFocus = w.YearHasFocus = false;

    const struct {
        bool hour;
        const char *h, *m;
        int by;
        const char* expect;
    } times[] = {{true, "00", "10", -1, "23:10"}, {true, "23", "10", 1, "00:10"}, {false, "05", "00", -1, "05:59"},
                 {false, "05", "59", 1, "05:00"}};
    // Hours wrap between 00 and 23 and minutes between 00 and 59, the other field kept.
    for (const auto& s : times) {
        w.mskTime[0]->setText(s.h);
        w.mskTime[1]->setText(s.m);
        w.HourHasFocus = s.hour;
        w.MinuteHasFocus = !s.hour;
        s.by > 0 ? w.spnTime_UpClick() : w.spnTime_DownClick();
        EXPECT_EQ(d.time(), s.expect);
    }
    w.HourHasFocus = w.MinuteHasFocus = false;
    // With no time field focused, a spin gives the minute the focus and leaves "10" as it is.
    w.mskTime[1]->setText("10");
    w.spnTime_DownClick();
    EXPECT_TRUE(w.MinuteHasFocus);
    EXPECT_EQ(w.mskTime[1]->text(), "10");
}

TEST(DownloadWindow, FieldsFollowThePcClockExceptWhereEdited) {
    DownloadWin d;
    auto& w = *d.win;
    // Filled at Load, and the driver sees them.
    EXPECT_EQ(d.date(), "03/15/2024");
    EXPECT_EQ(d.time(), "09:30");
    EXPECT_EQ(xfer::downloadClockFields().hour, "09");
    EXPECT_TRUE(xfer::downloadClockFields().setDate);
    // Before its first tick the timer runs every 500 ms; the driver already sees the hour from
    // Load.
    EXPECT_EQ(w.timerInterval(), 500);

    // The technician types an hour; the next tick leaves it and renews the rest.
    w.mskTime[0]->setFocus();
    w.mskTime[0]->selectAll();
    w.mskTime[0]->clear();
    w.mskTime[0]->insert("17");  // as typed (textEdited is sent only for typing)
    // The signal is emitted by hand because insert() alone does not send textEdited, and only a
    // typed edit marks the hour as kept.
    emit w.mskTime[0]->textEdited("17");
    frmDownload::pcClock = [] { return QDateTime(QDate(2024, 3, 16), QTime(10, 45)); };
    // At the tick the date and minute follow the new clock (03/16, 45) while the typed hour 17
    // stays, and the driver sees 17.
    w.Timer1_Timer();
    EXPECT_EQ(d.date(), "03/16/2024");
    EXPECT_EQ(d.time(), "17:45");
    EXPECT_EQ(xfer::downloadClockFields().hour, "17");
    // After the first tick the interval becomes 5000 ms, as the next test also shows with no edit.
    EXPECT_EQ(w.timerInterval(), 5000);
    // A stepped field is edited as well.
    w.MonthHasFocus = true;
    w.spnDate_UpClick();
    w.MonthHasFocus = false;
    frmDownload::pcClock = [] { return QDateTime(QDate(2024, 3, 17), QTime(11, 0)); };
    w.Timer1_Timer();
    // The stepped month 04 is kept while day and year follow the clock to 17 and 2024.
    EXPECT_EQ(d.date(), "04/17/2024");
}

TEST(DownloadWindow, TimerTicksOnTheProgramsClock) {
    struct Manual : plat::Clock {
        int64_t now = 1000;
        int64_t nowMs() override { return now; }
        // Waits never move the manual time: they return the predicate's value at once, or false
        // without one, so only the explicit additions to now advance the clock.
        bool waitFor(int64_t, const std::function<bool()>& done) override { return done && done(); }
    } clock;
    plat::setClock(&clock);
    {
        DownloadWin d;
        auto& w = *d.win;
        frmDownload::pcClock = [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 31)); };
        // 499 ms after Load is one short of the 500 ms first interval, so the fields keep 09:30;
        // the next millisecond updates them.
        clock.now += 499;
        w.pollTimer();
        EXPECT_EQ(d.time(), "09:30");
        clock.now += 1;
        w.pollTimer();
        EXPECT_EQ(d.time(), "09:31");
        frmDownload::pcClock = [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 32)); };
        // Then the 5000 ms interval applies: 4999 ms leaves 09:31, one more gives 09:32.
        clock.now += 4999;
        w.pollTimer();
        EXPECT_EQ(d.time(), "09:31");
        clock.now += 1;
        w.pollTimer();
        EXPECT_EQ(d.time(), "09:32");
    }
    // Unset only after the inner block, so the window has been closed and destroyed while the
    // manual clock was still in place.
    plat::setClock(nullptr);
}

TEST(DownloadWindow, DateControlsFollowTheButtonsOnlyOnModelsTwoAndFour) {
    for (int model : {1, 2}) {
        SCOPED_TRACE(model);
        Whole w(model, model == 1 ? "Default.ZR1" : "Default.ZR2");
        frmDownload win;
        bool dateEnabled = true, closeEnabled = true;
        // Probed at the connection stage, while the run is under way: Close is off on both models,
        // and the date and time controls stay on only for model 1.
        xfer::gTransferProbe = [&](const std::string& group) {
            if (group != "connection") return;
            dateEnabled = win.mskDate[0]->isEnabled() && win.spnDate->isEnabled() && win.chkTime->isEnabled();
            closeEnabled = win.cmdClose->isEnabled();
        };
        win.cmdStart_Click();
        EXPECT_EQ(dateEnabled, model == 1);
        EXPECT_FALSE(closeEnabled);
        EXPECT_TRUE(win.mskDate[0]->isEnabled());
        EXPECT_TRUE(win.cmdClose->isEnabled());
        EXPECT_EQ(xfer::downloadView().status().back(), "Download complete");
        EXPECT_EQ(win.lstStatus->item(win.lstStatus->count() - 1)->text(), "Download complete");
        // Once done, the controls are back and the progress reads 100%.
        EXPECT_EQ(win.LabelPercentDone->text(), "100%");
        win.cmdClose_Click();
    }
}

TEST(DownloadWindow, ProgressStepFollowsTheFlowInput) {
    // Each row pairs the variant flag, flowmeter type and linear point count with the exact
    // progress step expected; type "6" uses the table, and there the point count matters.
    const struct {
        bool variant;
        const char* type;
        int points;
        float step;
    } cases[] = {{false, "0", 40, 0.35f}, {true, "0", 40, 0.86f}, {false, "6", 40, 0.15f},
                 {true, "6", 40, 0.15f},  {false, "6", 16, 0.25f}, {true, "6", 16, 0.33f}};
    for (const auto& c : cases) {
        // Start runs the message download against the instrument.
        Instrument ins(2);
        // The fresh instrument numbers its messages from 1; the download sends message 0 too.
        ins.link.sim.setScopedItem("M0000", "0", "");
        for (int r = 1; r <= 3; ++r) gMessages[size_t(r)] = {"E" + fnStr(r), "", ""};
        gMsgCount = 3;
        gMsgDownloadMode = true;
        // -1 and 0 stand for the variant flag's true and false.
        gTemplateV425 = c.variant ? -1 : 0;
        gSetup.gFlowmeterType = c.type;
        gNumLinearPoints = static_cast<int16_t>(c.points);
        // Guards the table: a row whose type does not select the table as expected would test the
        // wrong branch.
        ASSERT_EQ(FlowmeterUsesTable(fnCInt(fnVal(c.type))), c.type[0] == '6');
        frmDownload win;
        EXPECT_EQ(win.windowTitle(), "Downloading message fragments");
        // In the message download window the date field is off before and after the run.
        EXPECT_FALSE(win.mskDate[0]->isEnabled());
        win.cmdStart_Click();
        // Compared as floats without tolerance, so the step must equal the literal's float value
        // exactly.
        EXPECT_EQ(gDownloadProgressStep, c.step);
        EXPECT_FALSE(win.mskDate[0]->isEnabled());
        EXPECT_EQ(win.lstStatus->item(win.lstStatus->count() - 1)->text(), "Download complete");
        // Message r goes to item r minus 1: the third message "E3" lands in M0002.
        EXPECT_EQ(ins.link.sim.scopedItem("M0002", "0"), "E3");
        win.cmdClose_Click();
        EXPECT_FALSE(gMsgDownloadMode);
    }
}

} // namespace

namespace {

// Grabs both windows after a transfer, and the upload window after a message
// upload, into $FLOWSETUP_SHOT_DIR (skipped without it).
TEST(TransferWindows, Screenshot) {
    const QByteArray dir = qgetenv("FLOWSETUP_SHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "FLOWSETUP_SHOT_DIR not set";
    {
        Whole w(2, "Default.ZR2");
        // With one item gone the upload ends with errors, so the picture shows the error list; Yes
        // is queued for the keep question Close then asks.
        w.ins.link.sim.removeItem("v05,01");
        frmUpload win;
        win.show();
        win.cmdStart_Click();
        // The help line is set by hand so the picture shows a sentence.
        win.pnlMiniHelp->setText("Starts the upload procedure");
        win.grab().save(QString(dir) + "/upload.png");
        w.ins.ui.answers.push_back(vbYes);
        win.cmdClose_Click();
    }
    {
        Whole w(2, "Default.ZR2");
        frmDownload win;
        win.show();
        xfer::gTransferProbe = [&](const std::string& group) {
            // Both abort flags are set at the fluids group, so the picture shows a run ended part
            // way.
            if (group == "DownloadFluids") gCommAbort = gUserStop = -1;
        };
        win.cmdStart_Click();
        win.pnlMiniHelp->setText("Enter the date to download to the unit");
        win.grab().save(QString(dir) + "/download.png");
        win.cmdClose_Click();
    }
    {
        Whole w(2, "Default.ZR2");
        gMsgUploadMode = true;
        frmUpload win;
        win.show();
        win.chBoth->setChecked(true);
        win.cmdStart_Click();
        win.grab().save(QString(dir) + "/upload_messages.png");
        win.cmdClose_Click();
    }
    {
        Whole w(2, "Default.ZR2");
        gMsgDownloadMode = true;
        w.ins.link.sim.setItem("v07,14", "3");
        w.ins.link.sim.setScopedItem("M0000", "0", "");
        gMsgCount = 3;
        // Other-language texts with escaped bytes and a tab, so the picture shows how the download
        // lists such texts.
        gMessages[1] = {"FLOW", "D\xC9" "BIT INSTANTAN\xC9", ""};
        gMessages[2] = {"TOTAL", "Durchflu\xDF\tgesamt", ""};
        gMessages[3] = {"RATE", "D\xE9" "bit", ""};
        frmDownload win;
        win.show();
        win.cmdStart_Click();
        win.grab().save(QString(dir) + "/download_messages.png");
        win.cmdClose_Click();
        // Reset by hand after Close, so later tests start outside message mode.
        gMsgDownloadMode = false;
    }
}

} // namespace

namespace {

TEST(UploadWindow, NetworkLinkConnectsForTheUploadAndClosesAfterwards) {
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable);
        FakeUi ui;
        // A TCP link to a model 1 instrument; the skipping clock lets waits pass without real
        // time.
        SimLink link(Wire::Tcp, 1);
        SkipClock clock(link.sim);
        ASSERT_TRUE(link.ready);
        gUploadFamilyZR1 = IsFlagSet(FLAG_FAMILY_ZR1);
        if (!reachable) {
            gModemPCPhoneNum = "127.0.0.1P1";  // nothing listens there
            // The connect type is recomputed from the new address, so the run tries that address.
            fnSetConnectType(gModemPCPhoneNum, 0);
        }
        std::vector<uint32_t> colours;
        auto heard = std::make_unique<QObject>();
        QObject::connect(&comm::linkStatus(), &comm::LinkStatus::addressColourChanged, heard.get(),
                         [&](uint32_t c) { colours.push_back(c); });
        frmUpload win;
        win.cmdStart_Click();
        heard.reset();
        ASSERT_FALSE(colours.empty());
        // The first address colour differs between a reachable and an unreachable address.
        EXPECT_EQ(colours.front(), reachable ? 0xC00000u : 0xFFu);
        // An address with no listener ends the run as None, not Aborted or Complete.
        EXPECT_EQ(xfer::lastUploadEnd(), reachable ? xfer::RunEnd::Complete : xfer::RunEnd::None);
        // The network line is closed afterwards whether or not the connection was made.
        EXPECT_FALSE(comm::netLine().isOpen());
        EXPECT_TRUE(win.cmdStart->isEnabled());
        win.cmdClose_Click();
    }
}

} // namespace

namespace {

// A technician's second go in the same window, after the instrument fell
// silent or the connection dropped: it runs through and its result counts.
TEST(TransferWindows, StartAgainAfterALostRunWorks) {
    enum class Loss { Silent, Drop };
    for (Loss loss : {Loss::Silent, Loss::Drop}) {
        SCOPED_TRACE(loss == Loss::Silent ? "silent" : "drop");
        FakeUi ui;
        // Silence is tried on the serial link and a drop on TCP, where there is a connection to
        // drop.
        SimLink link(loss == Loss::Drop ? Wire::Tcp : Wire::Serial, 1);
        SkipClock clock(link.sim);
        ASSERT_TRUE(link.ready);
        gUploadFamilyZR1 = gDownloadFamilyZR1 = IsFlagSet(FLAG_FAMILY_ZR1);
        {
            frmUpload win;
            bool lost = false;
            xfer::gTransferProbe = [&](const std::string& group) {
                // The lost flag limits the fault to the first pass; the second Start reaches this
                // group again but changes nothing.
                if (group != "UploadFlowInput" || lost) return;
                lost = true;
                link.sim.changeFaults([&](sim::Faults& f) {
                    if (loss == Loss::Silent) f.silent = true;
                    else f.dropAfter = 1;
                });
            };
            win.cmdStart_Click();
            EXPECT_NE(xfer::lastUploadEnd(), xfer::RunEnd::Complete);
            // Both faults are cleared before the second Start; -1 turns the drop off.
            link.sim.changeFaults([](sim::Faults& f) {
                f.silent = false;
                f.dropAfter = -1;
            });
            win.cmdStart_Click();
            EXPECT_EQ(xfer::lastUploadEnd(), xfer::RunEnd::Complete);
            EXPECT_EQ(xfer::uploadView().status().back(), "Upload complete");
            win.cmdClose_Click();
            EXPECT_FALSE(win.isVisible());
        }
        {
            frmDownload win;
            bool lost = false;
            xfer::gTransferProbe = [&](const std::string& group) {
                if (group != "DownloadFlowInput" || lost) return;
                lost = true;
                link.sim.changeFaults([&](sim::Faults& f) {
                    if (loss == Loss::Silent) f.silent = true;
                    else f.dropAfter = 1;
                });
            };
            win.cmdStart_Click();
            EXPECT_NE(xfer::lastDownloadEnd(), xfer::RunEnd::Complete);
            link.sim.changeFaults([](sim::Faults& f) {
                f.silent = false;
                f.dropAfter = -1;
            });
            win.cmdStart_Click();
            EXPECT_EQ(xfer::lastDownloadEnd(), xfer::RunEnd::Complete);
            EXPECT_EQ(xfer::downloadView().status().back(), "Download complete");
            // The second download ends with v14,09 at "0", the release of the serial settings.
            EXPECT_EQ(link.sim.item("v14,09"), "0");
            win.cmdClose_Click();
        }
        // Cleared after both windows, since the probes capture this pass's locals.
        xfer::gTransferProbe = nullptr;
    }
}

// A second upload window that never reached the instrument leaves the setup
// and its changed flag as they were, whatever an earlier window uploaded.
TEST(UploadWindow, SecondWindowThatNeverConnectsChangesNothing) {
    FakeUi ui;
    SimLink link(Wire::Tcp, 1);
    SkipClock clock(link.sim);
    ASSERT_TRUE(link.ready);
    // The family flag is read from the setup so the upload takes the right family path.
    gUploadFamilyZR1 = IsFlagSet(FLAG_FAMILY_ZR1);
    {
        frmUpload win;
        win.cmdStart_Click();
        ASSERT_EQ(xfer::lastUploadEnd(), xfer::RunEnd::Complete);
        win.cmdClose_Click();
    }
    // The changed flag and the snapshot are taken after the first window's complete upload, so
    // only the second window is judged.
    ClearSetupChanged();
    const SetupRecord before = gSetup;
    // The second window's address has no listener, so its run never reaches the instrument.
    gModemPCPhoneNum = "127.0.0.1P1";  // nothing listens there
    fnSetConnectType(gModemPCPhoneNum, 0);
    {
        frmUpload win;
        win.cmdStart_Click();
        win.cmdClose_Click();
    }
    EXPECT_EQ(gSetup, before);
    EXPECT_FALSE(fnSetupChanged());
}

} // namespace

namespace {

// Stop at the start, in the first group and in the last group, then Close: an
// upload leaves the setup as it was, a download leaves the instrument
// calculating with its serial settings released.
TEST(TransferWindows, StopAtEveryStageThenClose) {
    for (int model : {1, 2}) {
        const char* file = model == 1 ? "Default.ZR1" : "Default.ZR2";
        // Stops at the connection and sign-on stages come before any item; the admin and modem
        // groups cover the first and last upload groups.
        for (const char* group : {"connection", "sign-on", "UploadAdmin", "UploadModem"}) {
            SCOPED_TRACE(std::to_string(model) + " " + group);
            Whole w(model, file);
            w.ins.link.sim.setItem("v03,01", "7");
            gSetup.gFlowEquation = "3";
            ClearSetupChanged();
            const SetupRecord before = gSetup;
            frmUpload win;
            xfer::gTransferProbe = [&](const std::string& g) {
                if (g == group) win.cmdStop_Click();
            };
            win.cmdStart_Click();
            // Every stage, including before sign-on, ends the upload as Aborted, and Close then
            // restores the earlier setup without marking it changed.
            EXPECT_EQ(xfer::lastUploadEnd(), xfer::RunEnd::Aborted);
            win.cmdClose_Click();
            EXPECT_EQ(gSetup, before);
            EXPECT_FALSE(fnSetupChanged());
        }
        // The first download group differs by model, so the stop hits the first group of each.
        const char* firstGroup = model == 1 ? "DownloadTimeClock" : "DownloadUnits";
        for (const char* group : {"connection", "sign-on", firstGroup, "DownloadPrint"}) {
            SCOPED_TRACE(std::to_string(model) + " " + group);
            Whole w(model, file);
            frmDownload win;
            xfer::gTransferProbe = [&](const std::string& g) {
                if (g == group) win.cmdStop_Click();
            };
            win.cmdStart_Click();
            win.cmdClose_Click();
            // After a stopped download the serial settings are released (v14,09 at "0"); on model
            // 2 the calculations item is written back to "0" and the program's flag shows them
            // running.
            EXPECT_EQ(w.ins.link.sim.item("v14,09"), "0");
            if (model == 2) { EXPECT_EQ(w.ins.link.sim.item("v03,11"), "0"); }
            EXPECT_EQ(gFlowCalcsStopped, 0);
        }
    }
}

} // namespace

namespace {

// The instrument fell silent in an upload; the technician closes, and once it
// answers again downloads: the setup sent is the one from before the upload.
TEST(TransferWindows, DownloadRightAfterAFailedUpload) {
    Whole w(2, "Default.ZR2");
    w.ins.link.sim.setItem("v03,01", "7");
    gSetup.gFlowEquation = "3";
    {
        frmUpload win;
        xfer::gTransferProbe = [&](const std::string& g) {
            // Silent from the flow input group on, so the upload ends short with part of the setup
            // read.
            if (g == "UploadFlowInput") w.ins.link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
        };
        win.cmdStart_Click();
        w.ins.ui.answers.push_back(vbNo);  // not the half read
        win.cmdClose_Click();
    }
    // No kept the saved flow equation "3", not the instrument's "7".
    EXPECT_EQ(gSetup.gFlowEquation, "3");
    w.ins.link.sim.changeFaults([](sim::Faults& f) { f.silent = false; });
    xfer::gTransferProbe = nullptr;
    frmDownload win;
    win.cmdStart_Click();
    EXPECT_EQ(xfer::downloadView().status().back(), "Download complete");
    EXPECT_TRUE(xfer::downloadView().errors().empty());
    // The download sends the kept "3" to the instrument with no errors and releases the serial
    // settings.
    EXPECT_EQ(w.ins.link.sim.item("v03,01"), "3");
    EXPECT_EQ(w.ins.link.sim.item("v14,09"), "0");
    win.cmdClose_Click();
}

} // namespace

namespace {

// A message upload stopped, then started again in the same window and run to
// its end: Close has nothing to complain about, and the table is complete.
TEST(UploadWindow, MessageUploadStartedAgainAfterStop) {
    Whole w(2, "Default.ZR2");
    gMsgUploadMode = true;
    frmUpload win;
    bool stopped = false;
    auto heard = std::make_unique<QObject>();
    QObject::connect(&messageTableEvents(), &MessageTableEvents::totalChanged, heard.get(), [&] {
        // Only the first totalChanged stops the run; the second run's signal must pass so that run
        // goes to its end.
        if (stopped) return;
        stopped = true;
        win.cmdStop_Click();
    });
    win.cmdStart_Click();
    ASSERT_TRUE(stopped);
    // The command log is cleared so w.all() below holds the second run's commands alone.
    w.ins.link.sim.clearLog();
    win.cmdStart_Click();
    heard.reset();
    EXPECT_NE(win.lstStatus->item(win.lstStatus->count() - 1)->text(), "User cancelled communications");
    // The whole series again, and the calculations running at the end.
    const Lines sent = w.all();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "M0004"), sent.end());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "v03,110");
    const size_t boxes = w.boxes().size();
    win.cmdClose_Click();
    // A run completed in the same window leaves Close nothing to report: no new box.
    EXPECT_EQ(w.boxes().size(), boxes);
    // The second run read the whole table again: five messages.
    EXPECT_EQ(gMsgCount, 5);
}

} // namespace
