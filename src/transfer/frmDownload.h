#pragma once
// The download window: sends the whole setup to the instrument (setup mode,
// from the main window) or the message table (message mode, from the
// translation editor, which sets gMsgDownloadMode first). It also holds the
// date and time the download sets in the instrument: filled from the PC clock
// when it opens and kept current by Timer1, except for the fields the
// technician has edited.
#include <QDateTime>
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class NumericBox;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class UpDown;

namespace xfer {
class MiniHelp;
class ViewBinding;
} // namespace xfer

// Two arrows (up, down) that never take the focus, so they act on the field
// that has it.
class SpinArrows : public QWidget {
    Q_OBJECT
public:
    SpinArrows(QWidget* parent, const char* name);
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
};

class frmDownload : public QDialog {
    Q_OBJECT
public:
    explicit frmDownload(QWidget* parent = nullptr);
    ~frmDownload() override;

    // The PC clock the date and time fields follow (tests set another).
    static std::function<QDateTime()> pcClock;

    QFrame* pnlDateTime = nullptr;
    QCheckBox* chkDate = nullptr;
    QCheckBox* chkTime = nullptr;
    std::array<QLineEdit*, 3> mskDate{};
    std::array<QLineEdit*, 2> mskTime{};
    std::array<QLabel*, 2> lblDateSlash{};
    QLabel* lblTimeColon = nullptr;
    QFrame* shpDateRect = nullptr;
    QFrame* shpTimeRect = nullptr;
    SpinArrows* spnDate = nullptr;
    SpinArrows* spnTime = nullptr;
    QLabel* lblDeviceId = nullptr;
    NumericBox* txtDeviceId = nullptr;
    UpDown* txtDeviceId_UpDn = nullptr;
    QFrame* Frame3D2 = nullptr;
    QLabel* lblStatus = nullptr;
    QListWidget* lstStatus = nullptr;
    QLabel* lblErrors = nullptr;
    QListWidget* lstError = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdCommPort = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* pnlPercentage = nullptr;
    QLabel* LabelPercentDone = nullptr;
    QLabel* pnlMiniHelp = nullptr;
    QTimer* Timer1 = nullptr;

    // Focus members (the spin buttons act on the field whose member is set).
    bool HourHasFocus = false, MinuteHasFocus = false;
    bool MonthHasFocus = false, DayHasFocus = false, YearHasFocus = false;

    static int16_t DaysInMonth(int16_t year, int16_t month);

    void cmdStart_Click();
    void cmdStop_Click();
    void cmdCommPort_Click();
    void cmdClose_Click();
    void txtDeviceId_LostFocus();
    void SetTransferControls(bool enable);
    void mskDate_GotFocus(int index);
    void mskDate_LostFocus(int index);
    void mskTime_GotFocus(int index);
    void mskTime_LostFocus(int index);
    void spnDate_UpClick();
    void spnDate_DownClick();
    void spnTime_UpClick();
    void spnTime_DownClick();
    // One tick of Timer1; pollTimer() ticks when the program's clock says it is due.
    void Timer1_Timer();
    void pollTimer();
    int timerInterval() const { return interval_; }

    bool running() const { return running_; }
    xfer::MiniHelp* help() const { return help_; }
    // The date and time fields the technician edited (the timer leaves them).
    bool edited(const QLineEdit* field) const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void Form_Load();
    void fillFromClock(bool all);
    void normaliseDate();
    void normaliseTime();
    void stepDate(int by);
    void stepTime(int by);
    void setField(QLineEdit* field, int value, int digits, bool byUser);
    void syncClockFields();

    bool running_ = false;
    bool closeAfterRun_ = false;
    bool closing_ = false;
    int interval_ = 500;
    int64_t nextTickMs_ = 0;
    std::array<bool, 5> edited_{};  // month, day, year, hour, minute
    std::unique_ptr<xfer::ViewBinding> binding_;
    xfer::MiniHelp* help_ = nullptr;
};

// Opens the download window modally.
void ShowDownloadWindow(QWidget* parent = nullptr);
