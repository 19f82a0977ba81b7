#pragma once
// The output simulation window: makes the instrument drive a test frequency or
// a fixed current on current output 1 or 2, and stops what it started when it
// is closed.
#include <QBoxLayout>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

class frmSimulate : public QDialog {
    Q_OBJECT
public:
    explicit frmSimulate(QWidget* parent = nullptr);

    QGroupBox* pnlSimChoice = nullptr;
    std::array<QRadioButton*, 3> optSimType{};
    QGroupBox* pnlFreqParam = nullptr;
    std::array<QRadioButton*, 5> optFreq{};
    QGroupBox* pnlCurrentParam = nullptr;
    std::array<QRadioButton*, 6> optCurrent{};
    QGroupBox* pnlSimStatus = nullptr;
    QLabel* lblFreqStatus = nullptr;
    QLabel* lblCurrent1Status = nullptr;
    QLabel* lblCurrent2Status = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    // Handlers (also what a test presses).
    void optSimType_Click(int index);
    void optFreq_Click(int index);
    void optCurrent_Click(int index);
    void cmdStart_Click();
    void cmdStop_Click();
    void cmdClose_Click();

    // Running state of frequency (0), current 1 (1) and current 2 (2).
    bool running(int sim) const { return sim >= 0 && sim < 3 && running_[sim]; }

protected:
    // The close box and the Escape key end here: stop what runs, then close.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    // A titled column of option buttons, one per caption, each calling click with its index.
    QGroupBox* addOptionGroup(QBoxLayout* row, const char* name, const char* title, const char* optionName,
                              std::initializer_list<const char*> captions, QRadioButton** options,
                              void (frmSimulate::*click)(int));
    void Form_Load();
    int selectedSim() const;
    // Sends the stop of one simulation and updates its label; false when it failed.
    bool stopSim(const std::string& devId, int sim);
    // Stops everything running; true when the window may close.
    bool stopAllForClose();
    // Locks the window and starts a series of commands: true when the instrument answers.
    bool beginCommands(const std::string& devId);
    void lock(bool locked);
    QLabel* statusLabel(int sim) const;

    std::string freqCode_;
    std::string currentCode_;
    std::string simName_;
    std::array<int, 3> lastIndex_{};
    std::array<bool, 3> running_{};
    std::map<QObject*, QString> help_;
};
