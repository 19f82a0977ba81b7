#pragma once
// The report window: the one text window of the program. Modal, it writes the
// header block, offers a modem call when live data are wanted, runs the
// report's builder and lets the user print or save the document; modeless, it
// is the message log the link and the transfers write into. Its text is the
// document of document/showrpt.h; this window only shows it.
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <string>

#include "document/showrpt.h"

class QPrinter;

class frmShowRpt : public QDialog {
    Q_OBJECT
public:
    explicit frmShowRpt(QWidget* parent = nullptr);
    ~frmShowRpt() override;

    // The window that is loaded now, or nullptr.
    static frmShowRpt* current();

    QPlainTextEdit* fpmReport = nullptr;
    QFrame* pnlButtonBar = nullptr;
    QPushButton* cmdPrnSetup = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSaveAs = nullptr;
    QPushButton* cmdClose = nullptr;
    QFileDialog* cmdlgSaveAs = nullptr;

    // Where Save As asks for the file name: the dialog by default; tests put a
    // stand-in here. An empty answer is a cancel.
    std::function<QString(QFileDialog*)> askSaveAsName;

    // Lines appended since the box was last brought up to date go into it
    // together; flushLines() does it at once.
    void queueLine(const std::string& line);
    void flushLines();
    void clearText();

    // The loaded size: the window never gets smaller.
    QSize minimumLoadedSize() const { return mMinSize; }

public slots:
    void Form_Activate();
    void cmdClose_Click();
    void cmdPrnSetup_Click();
    void cmdPrint_Click();
    void cmdSaveAs_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void reject() override;

private:
    void Form_Load();
    void Form_Unload();
    // Hidden flag of the old window: false while the modem call runs.
    void setButtonsEnabled(bool enabled);
    // Keeps the window on its screen.
    void keepOnScreen();
    bool printLines(QPrinter& printer, std::string* why);

    QSize mMinSize;
    QStringList mPending;
    bool mFlushQueued = false;
    bool mFirstShow = true;
    bool mWorking = false;   // a build, print or save runs: closing is refused
    bool mUnloaded = false;
    bool mPlacing = false;
};

// Opens the report window modally for a report kind (1..3) with its builder,
// closing the message log first: what the main window's report commands do.
void OpenReportWindow(int kind, rpt::ReportBuilder builder);

// The document text as Print and Save As lay it out: TABs expanded to the
// next multiple of 8 columns.
std::string expandReportTabs(const std::string& line);
