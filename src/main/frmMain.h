#pragma once
// The main window: four tabbed pages of commands, a status row and a help line.
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <QWidget>
#include <array>

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The one instance (created by main() or a test).
    static frmMain* instance();

    QTabWidget* tabMain = nullptr;
    std::array<QWidget*, 4> pnlPage{};
    QLabel* lblModemMsg = nullptr;
    QLabel* lblModemMsg2 = nullptr;
    QLabel* lblVer16 = nullptr;
    QLabel* pnlMiniHelp = nullptr;

private:
    void buildWindow();
};
