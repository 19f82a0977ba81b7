/*
 * Implements the setup download window, which also downloads message fragments when
 * gMsgDownloadMode is set. Five digit fields hold month, day, year, hour and minute. They start
 * from the PC clock, and a field the user has changed is no longer refreshed. Each text change
 * copies the fields and the two check boxes into xfer::downloadClockFields(), which the download
 * reads. A 100 ms timer checks a clock-based deadline: the first refresh comes after 500 ms, later
 * ones every 5000 ms. The spin arrows step whichever field had focus last, and leaving a field
 * corrects its values into range.
 */
#include "transfer/frmDownload.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "kit/NumericBox.h"
#include "kit/UpDown.h"
#include "kit/window_utils.h"
#include "link/frmSetup_PC_Comm.h"
#include "link/link.h"
#include "link/modem.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "document/showrpt.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/setup_record.h"
#include "setup/state.h"
#include "transfer/map_system.h"
#include "transfer/message_transfer.h"
#include "transfer/setup_transfer.h"
#include "transfer/transfer_engine.h"
#include "transfer/transfer_widgets.h"
#include "translation/message_table.h"

// A replaceable clock source; fillFromClock reads the time only through it.
std::function<QDateTime()> frmDownload::pcClock = [] { return QDateTime::currentDateTime(); };

namespace {

// Positions inside the date-time frame are given in twips, 15 to a pixel.
constexpr int px(int twips) { return twips / 15; }
// Only the polling period: Timer1_Timer itself runs when nextTickMs_ has passed.
constexpr int kPollMs = 100;
// The order matches the fields arrays used below; Year (index 2) is the one four-digit field.
enum Field { Month, Day, Year, Hour, Minute };

// floor takes the whole part of the field's value; the validator admits only digits, so values are
// normally non-negative.
int wholeOf(const QLineEdit* field) { return static_cast<int>(std::floor(fnVal(fromQ(field->text())))); }

} // namespace

// The two 16×11 arrows are stacked into one 16×22 widget.
SpinArrows::SpinArrows(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(name);
    up = new QToolButton(this);
    down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setObjectName("up");
    down->setObjectName("down");
    for (QToolButton* b : {up, down}) {
        // The arrows never take focus, so the focus flags still name the field that was edited
        // last, and stepDate and stepTime act on that field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    up->setGeometry(0, 0, 16, 11);
    down->setGeometry(0, 11, 16, 11);
    setFixedSize(16, 22);
}

frmDownload::frmDownload(QWidget* parent) : TransferWindow(parent) {
    setObjectName("frmDownload");
    build();
    Form_Load();
}

frmDownload::~frmDownload() = default;

int16_t frmDownload::DaysInMonth(int16_t year, int16_t month) {
    // Out-of-range input gives 1, which forces any day back to 1 in normaliseDate and stepDate.
    if (year < 1980 || year > 2099 || month < 1 || month > 12) return 1;
    switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    // Within 1980 to 2099 every fourth year is a leap year, 2000 included.
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 31;
    }
}

void frmDownload::build() {
    setWindowTitle("Downloading Setup");

    pnlDateTime = new QFrame(this);
    pnlDateTime->setObjectName("pnlDateTime");
    pnlDateTime->setFrameShape(QFrame::StyledPanel);
    pnlDateTime->setFixedHeight(64);
    // 6900 twips at 15 to a pixel gives 460 pixels.
    pnlDateTime->setMinimumWidth(px(6900));

    shpDateRect = new QFrame(pnlDateTime);
    shpDateRect->setObjectName("shpDateRect");
    shpDateRect->setFrameShape(QFrame::Box);
    shpDateRect->setGeometry(px(255), 28, px(1980), 30);
    shpTimeRect = new QFrame(pnlDateTime);
    shpTimeRect->setObjectName("shpTimeRect");
    shpTimeRect->setFrameShape(QFrame::Box);
    shpTimeRect->setGeometry(px(2325), 28, px(1230), 30);

    chkDate = new QCheckBox("Download Date", pnlDateTime);
    chkDate->setObjectName("chkDate");
    chkDate->move(px(330), 4);
    chkTime = new QCheckBox("Download Time", pnlDateTime);
    chkTime->setObjectName("chkTime");
    chkTime->move(px(2400), 4);

    const int twoDigits = 22, fourDigits = 40;
    const int dateX[3] = {px(330), px(750), px(1200)};
    // One validator serves all five fields; it also accepts an empty text.
    const auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this);
    for (int i = 0; i < 3; ++i) {
        auto* f = new QLineEdit(pnlDateTime);
        f->setObjectName(QString("mskDate(%1)").arg(i));
        f->setMaxLength(i == 2 ? 4 : 2);
        f->setValidator(digits);
        f->setGeometry(dateX[i], 32, i == 2 ? fourDigits : twoDigits, 22);
        mskDate[i] = f;
    }
    for (int i = 0; i < 2; ++i) {
        lblDateSlash[i] = label(pnlDateTime, i == 0 ? "lblDateSlash(0)" : "lblDateSlash(1)", "/");
        lblDateSlash[i]->setGeometry(dateX[i] + twoDigits, 34, 6, 18);
        lblDateSlash[i]->setAlignment(Qt::AlignCenter);
    }
    const int timeX[2] = {px(2400), px(2805)};
    for (int i = 0; i < 2; ++i) {
        auto* f = new QLineEdit(pnlDateTime);
        f->setObjectName(QString("mskTime(%1)").arg(i));
        f->setMaxLength(2);
        f->setValidator(digits);
        f->setGeometry(timeX[i], 32, twoDigits, 22);
        mskTime[i] = f;
    }
    lblTimeColon = label(pnlDateTime, "lblTimeColon", ":");
    // The colon label fills the whole gap between the hour and minute fields.
    lblTimeColon->setGeometry(timeX[0] + twoDigits, 34, timeX[1] - timeX[0] - twoDigits, 18);
    lblTimeColon->setAlignment(Qt::AlignCenter);

    spnDate = new SpinArrows(pnlDateTime, "spnDate");
    spnDate->move(dateX[2] + fourDigits + 3, 32);
    spnTime = new SpinArrows(pnlDateTime, "spnTime");
    spnTime->move(timeX[1] + twoDigits + 3, 32);

    makeDeviceId(pnlDateTime);
    lblDeviceId->move(px(5640), 8);
    txtDeviceId->setText("0");
    txtDeviceId->setGeometry(px(5640), 32, 30, 22);
    txtDeviceId_UpDn->placeBesideBuddy();

    Frame3D2 = new QFrame(this);
    Frame3D2->setObjectName("Frame3D2");
    makeLists(Frame3D2);
    auto* lists = new QVBoxLayout(Frame3D2);
    lists->setContentsMargins(0, 0, 0, 0);
    lists->addWidget(lblStatus);
    lists->addWidget(lstStatus);
    lists->addWidget(lblErrors);
    lists->addWidget(lstError, 1);

    makeButtons("&Start", "S&top", "&PC Comm");
    makeProgress();

    auto* v = new QVBoxLayout(this);
    v->addWidget(pnlDateTime);
    v->addLayout(buttonRow());
    v->addWidget(Frame3D2, 1);
    v->addLayout(progressRow());
    v->addWidget(pnlMiniHelp);
    resize(px(6900) + 24, 400);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kPollMs);
    // Timer1 only polls; the 500 ms and 5000 ms refreshes come from comparing against nextTickMs_.
    connect(Timer1, &QTimer::timeout, this, &frmDownload::pollTimer);

    connectCommon();
    connect(spnDate->up, &QToolButton::clicked, this, &frmDownload::spnDate_UpClick);
    connect(spnDate->down, &QToolButton::clicked, this, &frmDownload::spnDate_DownClick);
    connect(spnTime->up, &QToolButton::clicked, this, &frmDownload::spnTime_UpClick);
    connect(spnTime->down, &QToolButton::clicked, this, &frmDownload::spnTime_DownClick);
    // textChanged also fires on programmatic setText, so the clock-fields record follows every
    // change, the clock refreshes included.
    connect(chkDate, &QCheckBox::toggled, this, &frmDownload::syncClockFields);
    connect(chkTime, &QCheckBox::toggled, this, &frmDownload::syncClockFields);
    QLineEdit* fields[5] = {mskDate[0], mskDate[1], mskDate[2], mskTime[0], mskTime[1]};
    for (int i = 0; i < 5; ++i) {
        fields[i]->installEventFilter(this);
        connect(fields[i], &QLineEdit::textChanged, this, &frmDownload::syncClockFields);
        // textEdited fires only on typing, so typed fields are marked edited and left alone by
        // later clock refreshes.
        connect(fields[i], &QLineEdit::textEdited, this, [this, i] { edited_[i] = true; });
    }

    help_ = new xfer::MiniHelp(this, pnlMiniHelp);
    help_->add(chkDate, "Click to download date");
    help_->add(chkTime, "Click to download time");
    help_->add(cmdStart, "Start the download procedure");
    help_->add(cmdStop, "Stop the download procedure");
    help_->add(cmdCommPort, "Change the PC COM port settings");
    help_->add(cmdClose, "Exit the download screen");
    help_->add(lblDateSlash[0], "Enter the date to download to the unit");
    help_->add(lblDateSlash[1], "Enter the date to download to the unit");
    help_->add(lblTimeColon, "Enter the time to download to the unit");
    help_->add(lblDeviceId, "The device ID of the unit that will receive the download");
    help_->add(lstStatus, "The download communication status");
    help_->add(lstError, "A report of errors that occur during the download");
    help_->add(pnlPercentage, "The download completion percentage");
    // Zones are given in twips, so the pixel x is scaled back by 15 before the ranges are tested.
    help_->addZones(pnlDateTime, [](int x) -> std::string {
        const int twips = x * 15;
        if (twips > 210 && twips < 2130) return "Enter the date to download to the unit";
        if (twips > 3115 && twips < 4500) return "Enter the time to download to the unit";
        if (twips > 5650) return "The device ID of the unit that will receive the download";
        return {};
    });
}

void frmDownload::Form_Load() {
    CenterOnMainForm(this);
    bindView(xfer::downloadView());
    // In message mode the clock controls stay disabled; SetTransferControls skips them in that
    // mode too.
    if (gMsgDownloadMode) {
        setWindowTitle("Downloading message fragments");
        for (QWidget* w : std::initializer_list<QWidget*>{chkDate, chkTime, spnDate, spnTime, mskDate[0], mskDate[1],
                                                          mskDate[2], mskTime[0], mskTime[1]})
            w->setEnabled(false);
    }
    if (gOemModel == -1 && gSupervisorMode) ShowReport();
    HourHasFocus = MinuteHasFocus = MonthHasFocus = DayHasFocus = YearHasFocus = false;
    // On load every field is filled from the clock, whatever was edited.
    fillFromClock(true);
    // A short first interval, after which Timer1_Timer switches to 5000 ms.
    interval_ = 500;
    nextTickMs_ = plat::clock().nowMs() + interval_;
    Timer1->start();
    txtDeviceId->setText(toQ(gSetup.gCommDeviceID));
    txtDeviceId_LostFocus();
    chkDate->setChecked(true);
    chkTime->setChecked(true);
    cmdStop->setEnabled(false);
    // Called again at the end so the record holds the final field texts and check states.
    syncClockFields();
}

bool frmDownload::edited(const QLineEdit* field) const {
    // A field that is not one of the five counts as not edited.
    const QLineEdit* fields[5] = {mskDate[0], mskDate[1], mskDate[2], mskTime[0], mskTime[1]};
    for (int i = 0; i < 5; ++i)
        if (fields[i] == field) return edited_[i];
    return false;
}

void frmDownload::setField(QLineEdit* field, int value, int digits, bool byUser) {
    const QString text = toQ(fnFormat(value + 0.0, digits == 4 ? "0000" : "00"));
    // Writing the same text again is skipped, so no extra textChanged or sync happens.
    if (field->text() == text) return;
    field->setText(text);
    // Values set by correcting or stepping count as the user's own, so the clock stops overwriting
    // them too.
    if (byUser) {
        const QLineEdit* fields[5] = {mskDate[0], mskDate[1], mskDate[2], mskTime[0], mskTime[1]};
        for (int i = 0; i < 5; ++i)
            if (fields[i] == field) edited_[i] = true;
    }
}

void frmDownload::fillFromClock(bool all) {
    const QDateTime now = pcClock();
    const int values[5] = {now.date().month(), now.date().day(), now.date().year(), now.time().hour(),
                           now.time().minute()};
    QLineEdit* fields[5] = {mskDate[0], mskDate[1], mskDate[2], mskTime[0], mskTime[1]};
    for (int i = 0; i < 5; ++i)
        if (all || !edited_[i]) setField(fields[i], values[i], i == Year ? 4 : 2, false);
}

// The raw texts are copied; values are corrected into range only when a field loses focus.
void frmDownload::syncClockFields() {
    auto& f = xfer::downloadClockFields();
    f.setDate = chkDate->isChecked();
    f.setTime = chkTime->isChecked();
    f.month = fromQ(mskDate[0]->text());
    f.day = fromQ(mskDate[1]->text());
    f.year = fromQ(mskDate[2]->text());
    f.hour = fromQ(mskTime[0]->text());
    f.minute = fromQ(mskTime[1]->text());
}

void frmDownload::Timer1_Timer() {
    fillFromClock(false);
    spnDate->setVisible(true);
    spnTime->setVisible(true);
    // Only the first tick uses 500 ms; every later tick is 5000 ms apart.
    if (interval_ == 500) interval_ = 5000;
    nextTickMs_ = plat::clock().nowMs() + interval_;
}

void frmDownload::pollTimer() {
    // Ticks are measured on plat::clock(), so the refresh interval does not depend on the timer's
    // own period.
    if (plat::clock().nowMs() >= nextTickMs_) Timer1_Timer();
}

// ---- date and time fields --------------------------------------------------------

void frmDownload::normaliseDate() {
    int month = wholeOf(mskDate[0]);
    // The year is corrected before the day because the day's limit depends on year and month: 31
    // April becomes 1 April, 29 February 2023 becomes 1 February.
    if (month < 1 || month > 12) month = 1;
    int year = wholeOf(mskDate[2]);
    if (year < 1980 || year > 2099) year = 1980;
    int day = wholeOf(mskDate[1]);
    if (day < 1 || day > DaysInMonth(year, month)) day = 1;
    setField(mskDate[0], month, 2, true);
    setField(mskDate[2], year, 4, true);
    setField(mskDate[1], day, 2, true);
}

void frmDownload::normaliseTime() {
    int hour = wholeOf(mskTime[0]);
    // Hours outside 0–23 and minutes outside 0–59 become 0.
    if (hour < 0 || hour >= 24) hour = 0;
    int minute = wholeOf(mskTime[1]);
    if (minute < 0 || minute >= 60) minute = 0;
    setField(mskTime[0], hour, 2, true);
    setField(mskTime[1], minute, 2, true);
}

void frmDownload::mskDate_GotFocus(int index) {
    (index == 0 ? MonthHasFocus : index == 1 ? DayHasFocus : YearHasFocus) = true;
}

// Correcting on focus loss goes through setField, which marks the fields edited.
void frmDownload::mskDate_LostFocus(int index) {
    normaliseDate();
    (index == 0 ? MonthHasFocus : index == 1 ? DayHasFocus : YearHasFocus) = false;
}

void frmDownload::mskTime_GotFocus(int index) { (index == 0 ? HourHasFocus : MinuteHasFocus) = true; }

void frmDownload::mskTime_LostFocus(int index) {
    normaliseTime();
    (index == 0 ? HourHasFocus : MinuteHasFocus) = false;
}

bool frmDownload::eventFilter(QObject* watched, QEvent* event) {
    // Focus changes of the five fields drive the focus flags and the corrections; the event is
    // then passed on unchanged.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        for (int i = 0; i < 3; ++i)
            if (watched == mskDate[i]) in ? mskDate_GotFocus(i) : mskDate_LostFocus(i);
        for (int i = 0; i < 2; ++i)
            if (watched == mskTime[i]) in ? mskTime_GotFocus(i) : mskTime_LostFocus(i);
    }
    return TransferWindow::eventFilter(watched, event);
}

void frmDownload::stepDate(int by) {
    // A first click with no date field focused only puts focus in the day field.
    if (!MonthHasFocus && !DayHasFocus && !YearHasFocus) {
        mskDate[1]->setFocus();
        DayHasFocus = true;
        return;
    }
    if (MonthHasFocus) {
        int month = wholeOf(mskDate[0]) + by;
        // The month wraps: 12 up gives 1, and 1 down gives 12.
        if (month < 1) month = 12;
        if (month > 12) month = 1;
        setField(mskDate[0], month, 2, true);
    } else if (DayHasFocus) {
        // The limit comes from the fields as they stand, so an invalid month or year leaves only
        // day 1.
        const int days = DaysInMonth(static_cast<int16_t>(wholeOf(mskDate[2])), static_cast<int16_t>(wholeOf(mskDate[0])));
        int day = wholeOf(mskDate[1]);
        day = by < 0 ? (day > 1 ? day - 1 : days) : (day < days ? day + 1 : 1);
        setField(mskDate[1], day, 2, true);
    } else {
        int year = wholeOf(mskDate[2]);
        // Stepping wraps in 1996 to 2095: 2095 up gives 1996, and any year at or below 1996
        // stepped down gives 2095.
        year = by < 0 ? (year > 1996 ? year - 1 : 2095) : (year < 2095 ? year + 1 : 1996);
        setField(mskDate[2], year, 4, true);
    }
}

void frmDownload::stepTime(int by) {
    // As with the date, the first click only focuses the minute field.
    if (!HourHasFocus && !MinuteHasFocus) {
        mskTime[1]->setFocus();
        MinuteHasFocus = true;
        return;
    }
    if (HourHasFocus) {
        int hour = wholeOf(mskTime[0]);
        // Hours wrap between 0 and 23 and minutes between 0 and 59.
        hour = by < 0 ? (hour > 0 ? hour - 1 : 23) : (hour < 23 ? hour + 1 : 0);
        setField(mskTime[0], hour, 2, true);
    } else {
        int minute = wholeOf(mskTime[1]);
        minute = by < 0 ? (minute > 0 ? minute - 1 : 59) : (minute < 59 ? minute + 1 : 0);
        setField(mskTime[1], minute, 2, true);
    }
}

void frmDownload::spnDate_UpClick() { stepDate(1); }
void frmDownload::spnDate_DownClick() { stepDate(-1); }
void frmDownload::spnTime_UpClick() { stepTime(1); }
void frmDownload::spnTime_DownClick() { stepTime(-1); }

// ---- buttons -----------------------------------------------------------------------

void frmDownload::SetTransferControls(bool enable) {
    TransferWindow::SetTransferControls(enable);
    // For the ZR1 family or in message mode, the clock controls are left as they are.
    if (!IsFlagSet(FLAG_FAMILY_ZR1) && !gMsgDownloadMode)
        for (QWidget* w : std::initializer_list<QWidget*>{spnDate, spnTime, mskDate[0], mskDate[1], mskDate[2],
                                                          mskTime[0], mskTime[1], chkDate, chkTime})
            w->setEnabled(enable);
}

void frmDownload::cmdStart_Click() {
    if (!beginRun()) return;

    const bool variant = gTemplateV425 || gTemplateZR1LE;
    // The step picked depends on whether the flowmeter uses a table, on more than 16 linear points
    // and on the template variant.
    if (!FlowmeterUsesTable(fnCInt(fnVal(gSetup.gFlowmeterType))))
        gDownloadProgressStep = variant ? 0.86f : 0.35f;
    else if (gNumLinearPoints > 16)
        gDownloadProgressStep = 0.15f;
    else
        gDownloadProgressStep = variant ? 0.33f : 0.25f;

    restartView(xfer::downloadView());
    // The record is refreshed just before the download so it holds the fields as they are at the
    // click.
    syncClockFields();
    if (gMsgDownloadMode) {
        xfer::TransferScope series;
        DownloadMessages(runDeviceId());
    } else {
        DownloadSetup(runDeviceId());
    }
    // endRun follows whichever download ran.
    endRun();
}

void frmDownload::cmdClose_Click() {
    // While a run is going on, Close acts as Stop and the window stays open.
    if (closeMeansStop()) return;
    // The device ID is taken before closing, as on leaving its field; message mode is switched off
    // so the next opening downloads the setup.
    txtDeviceId_LostFocus();
    Timer1->stop();
    gMsgDownloadMode = false;
    finishClose();
}

void ShowDownloadWindow(QWidget* parent) {
    ShowFormModal([parent]() -> QWidget* { return new frmDownload(parent); });
}
