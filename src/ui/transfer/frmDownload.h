#pragma once
// The download window: sends the whole setup to the instrument (setup mode,
// from the main window) or the message table (message mode, from the
// translation editor, which sets gMsgDownloadMode first). It also holds the
// date and time the download sets in the instrument: filled from the PC clock
// when it opens and kept current by Timer1, except for the fields the
// technician has edited.
#include <QDateTime>
#include <array>
#include <cstdint>
#include <functional>

#include "transfer/transfer_window.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QTimer;
class QToolButton;

// Two arrows (up, down) that never take the focus, so they act on the field
// that has it.
class SpinArrows : public QWidget {
    Q_OBJECT
public:
    SpinArrows(QWidget* parent, const char* name);
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
};

class frmDownload : public TransferWindow {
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
    QFrame* Frame3D2 = nullptr;
    QTimer* Timer1 = nullptr;

    // Focus members (the spin buttons act on the field whose member is set).
    bool HourHasFocus = false, MinuteHasFocus = false;
    bool MonthHasFocus = false, DayHasFocus = false, YearHasFocus = false;

    static int16_t DaysInMonth(int16_t year, int16_t month);

    void cmdStart_Click() override;
    void cmdClose_Click() override;
    void SetTransferControls(bool enable) override;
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

    // The date and time fields the technician edited (the timer leaves them).
    bool edited(const QLineEdit* field) const;

protected:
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

    int interval_ = 500;
    int64_t nextTickMs_ = 0;
    std::array<bool, 5> edited_{};  // month, day, year, hour, minute
};

// Opens the download window modally.
void ShowDownloadWindow(QWidget* parent = nullptr);
