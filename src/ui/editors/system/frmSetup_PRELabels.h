#pragma once
// "Relay Preset Labels": the short label (up to 5 characters) of each of the
// four relays' presets (gSetup.gRelay[i].PresetLabel), kept exactly as typed,
// blanks included. Relay 4's label is edited whatever the relay count.
#include <array>

#include "kit/SetupDialog.h"

class QLabel;
class QPushButton;
class TextBox;

class frmSetup_PRELabels : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_PRELabels(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<TextBox*, 4> TextLine{};
    QPushButton* cmdOkay = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    void cmdOkay_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }

    static constexpr int kLabelLength = 5;

protected:
    // Opens where the window was designed, not over the main window.
    void arrangeLayout() override;
    bool loadValues() override;
    void storeValues() override;

private:
    // The four relays' preset labels, stored as typed.
    std::vector<FieldBinding> fields();
};
