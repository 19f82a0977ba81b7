#pragma once
// "Print Headers": the five lines the instrument prints at the top of its
// print list (gSetup.gPrintHeader). Lines are kept exactly as typed, blanks
// included; a loaded line longer than the 40 the box lets one type stays whole.
#include <array>

#include "kit/SetupDialog.h"

class QFrame;
class QLabel;
class QPushButton;
class TextBox;

class frmSetup_PrintHeader : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_PrintHeader(QWidget* parent = nullptr);

    QFrame* Frame3D1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    std::array<TextBox*, 5> TextLine{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    void cmdOK_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }

    static constexpr int kLineLength = 40;

protected:
    bool loadValues() override;
    void storeValues() override;

private:
    // The five header lines, stored as typed.
    std::vector<FieldBinding> fields();
};
