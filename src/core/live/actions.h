#pragma once
// Instrument actions of the main window's Misc page and Actions menu: resets of
// the totalizers, alarms, alarm history and peak demand, the data-logger clear
// and the unit self-check. Each asks first, talks to the instrument with the
// main window locked, and ends with a plain result message.
#include <QObject>
#include <cstdint>
#include <string>

// What an action tells the main window. The action emits; the main window
// connects with itself as the context, so a closed window hears nothing.
class ActionEvents : public QObject {
    Q_OBJECT
signals:
    // The main window is to be disabled while an action runs, and enabled
    // again when it ends.
    void mainWindowEnableRequested(bool enabled);
};
ActionEvents& actionEvents();

// Modifies an item and tells whether the instrument took it: "INACTIVE ITEM"
// counts as not taken, since the instrument then did nothing.
bool modifyTaken(const std::string& deviceId, const std::string& item, const std::string& value);

// Misc page buttons (the peak-demand and data-logger buttons call the
// operations below directly).
void resetTotalizers();
void resetAlarmHistory();
// The reset-alarm button (or menu entry) for alarm index + 1.
void resetAlarmButton(int16_t index);
void runSelfCheck();

// alarm 0: every alarm; 1..4: that alarm.
void ResetAlarm(int16_t alarm);
void ResetPeakDemand();
void fnClearDataLogger();

// The longest the self-check waits for the instrument, per round (ms).
constexpr int64_t kSelfCheckWaitMs = 300000;
