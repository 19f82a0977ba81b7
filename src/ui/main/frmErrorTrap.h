#pragma once
// A window that shows an unhandled error: its number and message, the cascade
// of errors that led to it and the procedure stack. The lists only display:
// clicking them selects nothing of the user's choosing.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string>

class frmErrorTrap : public QDialog {
    Q_OBJECT
public:
    explicit frmErrorTrap(QWidget* parent = nullptr);

    void setError(long number, const std::string& message);
    void addCascade(const std::string& line);
    // A marked stack line stays highlighted.
    void addStack(const std::string& line, bool marked);

    QLabel* lblError = nullptr;
    QLabel* lblErr = nullptr;
    QLabel* lblExplanation = nullptr;
    QLabel* lblErrMsg = nullptr;
    QLabel* lblCascade1 = nullptr;
    QLabel* lblCascade2 = nullptr;
    QLineEdit* txtCascade = nullptr;
    QListWidget* lstCascade = nullptr;
    QLabel* lblStack1 = nullptr;
    QLabel* lblStack2 = nullptr;
    QLineEdit* txtStack = nullptr;
    QListWidget* lstStack = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void cmdClose_Click();
    void lstCascade_Click();
    void lstStack_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mInCascadeClick = false;
    bool mInStackClick = false;
};
