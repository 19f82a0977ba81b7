#pragma once
// "Goto ": takes the number of the message to show. Every change of the number
// box is checked at once: a number outside the table or a text that is not a
// number says so and brings back the current number.
#include <QDialog>

class NumericBox;
class QLabel;
class QPushButton;
class UpDown;
class HelpLine;

class frmgoto : public QDialog {
    Q_OBJECT
public:
    explicit frmgoto(QWidget* parent = nullptr);

    NumericBox* tbGoto = nullptr;
    UpDown* tbGoto_UpDn = nullptr;  // steps by one within 1..gMsgCount
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void tbGoto_Change();

    std::string helpText(const QObject* control) const;

private:
    void putBackCurrent();

    HelpLine* help_ = nullptr;
    bool puttingBack_ = false;
};
