#pragma once
// The supervisor login dialog: one code field and a Login button. The entered
// code is never written anywhere and shows only as masked characters.
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <string>

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QLineEdit* fpLoginCode = nullptr;
    QWidget* UpDown1 = nullptr;
    QPushButton* SystemInputOK = nullptr;

public slots:
    void SystemInputOK_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// True when the entry unlocks supervisor mode: it equals the setup's service
// code exactly, or its numeric value equals the supervisor code. An empty entry
// never does.
bool fnSupervisorCodeAccepted(const std::string& entry);
