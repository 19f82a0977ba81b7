#pragma once
// "English Origin": where the English texts of a new translation come from,
// the instrument ("Unit") or a translation file ("File on disk"). The answer is
// left in gEnglishSource.
#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

class frmEnglish : public QDialog {
    Q_OBJECT
public:
    explicit frmEnglish(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QRadioButton* optUnit = nullptr;
    QRadioButton* optFile = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void optUnit_Click();
    void optFile_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Esc and the close box cancel as the Cancel button does.
    void reject() override;
};
