#pragma once
// "Goto ": takes the number of the message to show. Every change of the number
// box is checked at once: a number outside the table or a text that is not a
// number says so and brings back the current number.
#include <QDialog>

class NumericBox;
class QLabel;
class QPushButton;
class QToolButton;
class HelpLine;

class frmgoto : public QDialog {
    Q_OBJECT
public:
    explicit frmgoto(QWidget* parent = nullptr);

    NumericBox* tbGoto = nullptr;
    QWidget* tbGoto_UpDn = nullptr;  // spin buttons: one up, one down
    QToolButton* upButton = nullptr;
    QToolButton* downButton = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    // The spin buttons: the number one up (+1) or down (-1), kept within the table.
    void tbGoto_UpDn_Change(int by);
    void tbGoto_Change();

    std::string helpText(const QObject* control) const;

private:
    void putBackCurrent();

    HelpLine* help_ = nullptr;
    bool puttingBack_ = false;
};
