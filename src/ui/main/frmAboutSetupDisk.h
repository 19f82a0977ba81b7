#pragma once
// The about window: the installation's branding, the model picture and which
// template or file is loaded. A double click on the picture shows the build.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <string>

class frmAboutSetupDisk : public QDialog {
    Q_OBJECT
public:
    explicit frmAboutSetupDisk(QWidget* parent = nullptr);

    // The texts of impMessage and Information, with CR LF line breaks.
    static std::string brandingText();
    static std::string informationText();

    QLabel* impMessage = nullptr;
    QLabel* Information = nullptr;
    QLabel* pctModel = nullptr;
    QLabel* lblBuild = nullptr;
    QLabel* lblFileExtension = nullptr;
    QPushButton* cmdOkay = nullptr;

public slots:
    void cmdOkay_Click();
    void pctModel_DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
