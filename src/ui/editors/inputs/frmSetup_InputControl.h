#pragma once
// "Setup/Input/Control Inputs": the function of each of the three control
// inputs, one group of option buttons per input (the option's index is the
// code stored in gCtrlInput). The functions a batcher or a rate/totalizer of
// the model cannot use are disabled; a stored code is kept as it is until the
// user picks another option for that input.
#include <array>
#include <cstdint>
#include <vector>

#include "kit/SetupDialog.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// One option of the table: its code, input (0..2), caption and place.
struct ControlInputOption {
    int code;
    int input;
    const char* caption;
    int left, top;  // twips inside the input's frame
};
const std::vector<ControlInputOption>& controlInputOptions();
// Whether the option of `code` is offered (enabled) and shown for the model.
bool controlInputEnabled(int code, bool batcher, int model);
bool controlInputShown(int code, int model);
// The input (0..2) whose option shows the code; -1 for a code no option shows.
int controlInputOf(int code);

class frmSetup_InputControl : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_InputControl(QWidget* parent = nullptr);

    static constexpr int kMaxCode = 300;
    std::array<QGroupBox*, 3> fraCtrlInp{};
    // Indexed by code; null where no option has that code.
    std::array<QRadioButton*, kMaxCode + 1> optCtrlInput{};
    QPushButton* SystemInputOK = nullptr;
    QPushButton* SystemInputCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    // The working copy of gCtrlInput entries 0..2.
    std::array<int16_t, 3> CtrlInput{};

    QRadioButton* option(int code) const;
    void optCtrlInput_Click(int code);
    // Copies the working copy into the setup and clears the changed flag.
    void SaveControlInputs();

    void SystemInputOK_Click() { acceptClick(); }
    void SystemInputCancel_Click() { cancelClick(); }

protected:
    void arrangeLayout() override;
    bool loadValues() override;
    void applyConditions() override;
    void storeValues() override;

private:
    // The three codes of the setup record and their working copy.
    std::vector<FieldBinding> fields();
};
