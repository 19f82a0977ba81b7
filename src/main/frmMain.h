#pragma once
// The main window: four tabbed pages of commands, a status row and a help line.
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QCloseEvent;
class QDateTime;
class QShowEvent;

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

    // ===== Start-up and shut-down (frmMain_startup.cpp) =====
public:
    // The load step: OEM data, variant adaptations, preset model, option flags.
    // main() runs it once after building the window.
    void Form_Load();
    // The start-up work of the first activation (text tables, the start-up
    // file, the model and template); later activations do nothing.
    void Form_Activate();
    // The model (chosen in frmSelectModel when none is preset), the template
    // selection, then the File page and the menus.
    void SelectModelAndTemplate();
    // Closes the main window: asks to save, then ends the program.
    void ExitProgram();

    // Five characters from the date and time, shown with the debug switch.
    static std::string diagnosticCode(const QDateTime& when);

    // Takes the place of the template selection (SelectAndLoadTemplate) when set.
    static inline std::function<void()> SelectAndLoadTemplateHook;
    // Ends the program once the main window has agreed to close. Tests replace it.
    static inline std::function<void()> EndProgramHook;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void installStartupHooks();
    void adaptToTemplateVariant();
    void readStartupFile();
    void endProgram();

    bool mFirstActivate = false;
    // ===== end of start-up and shut-down =====
};
