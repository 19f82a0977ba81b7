#pragma once
// "Sign-on Message": the two lines the instrument shows while it powers up.
// They belong to the installation's OEM data, not to the setup: OK asks before
// it replaces the stored lines and writes them to the OEM data file, and never
// marks the setup changed. When the file cannot be written the dialog stays
// open with the edit and the previous lines stay in force.
#include <array>
#include <string>

#include "kit/SetupDialog.h"

class QFrame;
class QLabel;
class QPushButton;
class TextBox;

class frmSetup_SignOnMessage : public SetupDialog {
    Q_OBJECT
public:
    explicit frmSetup_SignOnMessage(QWidget* parent = nullptr);

    QFrame* Frame3D1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<TextBox*, 2> txtLine{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    void cmdOK_Click() { acceptClick(); }
    void cmdCancel_Click() { cancelClick(); }

    static constexpr int kLineLength = 20;
    // The question OK asks after an edit, with the lines stored now.
    static std::string saveQuestion(const std::string& line1, const std::string& line2);

protected:
    bool loadValues() override;
    void storeValues() override;
    bool acceptChanges() override;

private:
    // The two message lines, kept as typed.
    std::vector<FieldBinding> fields();
};
