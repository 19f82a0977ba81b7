/*
 * Implements the report window: one dialog that is either the modal report of a chosen kind or the
 * modeless message log. A pointer kept in a function-local static names the loaded window, and a
 * namespace-scope initializer wires the report document's signals to it for the whole run.
 * Construction runs Form_Load, which records the window and the report kind. The first show defers
 * Form_Activate, which writes the header, may offer a modem call and then runs the kind's builder.
 * Incoming lines are batched through queueLine and flushLines. Print and Save As lay out the
 * document's lines, and the window is held at its loaded size and kept on its screen.
 */
#include "reports/frmShowRpt.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/printer.h"
#include "kit/window_utils.h"
#include "link/link.h"
#include "link/modem.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "reports/report_header.h"
#include "reports/test_script.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {

// QPointer turns null by itself when the window is destroyed, so current() never hands out a
// deleted window; Form_Unload also clears it at once on close.
QPointer<frmShowRpt>& currentWindow() {
    static QPointer<frmShowRpt> w;
    return w;
}

// The kind the loaded window was opened for (the global changes when the
// main window asks for another report).
int& loadedKind() {
    static int k = 0;
    return k;
}

QFont reportFont() {
    // A fixed-pitch face keeps columns aligned; printLines derives the column count from the width
    // of 'M' in this font.
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(10);
    return f;
}

const char* const kWhyPrinterFailed = "The printer did not accept the job.";

// The window layer's side of the report document, for the whole run.
bool connectReportWindow() {
    rpt::ReportWindow& r = rpt::reportWindow();
    r.setLogOpener(nullptr, [] {
        frmShowRpt* w = frmShowRpt::current();
        // A report is open: a log started now would take it over.
        if (w && loadedKind() != kReportLog) return false;
        // A log that is already loaded is simply reused.
        if (w) return true;
        // Set before construction because Form_Load copies gReportKind into loadedKind.
        gReportKind = kReportLog;
        auto* log = new frmShowRpt(nullptr);
        // The modeless log has no owner to free it: deletion on close runs the destructor, which
        // unloads it and clears current().
        log->setAttribute(Qt::WA_DeleteOnClose);
        log->move(0, log->y());
        log->show();
        return true;
    });
    QObject::connect(&r, &rpt::ReportWindow::closeRequested, [] {
        if (frmShowRpt* w = frmShowRpt::current()) {
            // Asked by the program, not the user: no question, no hang-up.
            w->setProperty("unloadByProgram", true);
            w->close();
        }
    });
    // Lines are queued rather than appended, so a burst of trace lines costs one layout of the
    // box.
    QObject::connect(&r, &rpt::ReportWindow::lineAdded, [](const std::string& line) {
        if (frmShowRpt* w = frmShowRpt::current()) w->queueLine(line);
    });
    QObject::connect(&r, &rpt::ReportWindow::cleared, [] {
        if (frmShowRpt* w = frmShowRpt::current()) w->clearText();
    });
    QObject::connect(&r, &rpt::ReportWindow::enabledChanged, [](bool enabled) {
        if (frmShowRpt* w = frmShowRpt::current()) w->setEnabled(enabled);
    });
    // Registered here so Form_Activate finds a builder for the script kind without the main window
    // supplying one.
    rpt::setReportBuilder(kReportScript, BuildTestScript);
    return true;
}
// Initializing this constant runs connectReportWindow once during static initialization, with no
// explicit call needed.
const bool reportWindowConnected = connectReportWindow();

} // namespace

frmShowRpt* frmShowRpt::current() { return currentWindow().data(); }

frmShowRpt::frmShowRpt(QWidget* parent) : QDialog(parent) {
    setObjectName("frmShowRpt");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    fpmReport = new QPlainTextEdit(this);
    fpmReport->setObjectName("fpmReport");
    fpmReport->setReadOnly(true);
    fpmReport->setFont(reportFont());
    fpmReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    fpmReport->setUndoRedoEnabled(false);

    pnlButtonBar = new QFrame(this);
    pnlButtonBar->setObjectName("pnlButtonBar");
    // setAutoDefault(false) keeps Enter from pressing a button of the bar.
    const auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), pnlButtonBar);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    cmdPrnSetup = button("cmdPrnSetup", "&Setup Printer");
    cmdPrint = button("cmdPrint", "&Print");
    cmdSaveAs = button("cmdSaveAs", "Save &As");
    cmdClose = button("cmdClose", "&Close");
    auto* bar = new QHBoxLayout(pnlButtonBar);
    bar->setContentsMargins(0, 4, 0, 0);
    for (QPushButton* b : {cmdPrnSetup, cmdPrint, cmdSaveAs, cmdClose}) bar->addWidget(b);

    cmdlgSaveAs = new QFileDialog(this);
    cmdlgSaveAs->setObjectName("cmdlgSaveAs");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fpmReport, 1);
    layout->addWidget(pnlButtonBar);

    connect(cmdPrnSetup, &QPushButton::clicked, this, &frmShowRpt::cmdPrnSetup_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmShowRpt::cmdPrint_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &frmShowRpt::cmdSaveAs_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmShowRpt::cmdClose_Click);

    // Runs last because Form_Load works on the finished widgets.
    Form_Load();
}

// Form_Unload is guarded by mUnloaded, so a window already unloaded by closeEvent is not unloaded
// twice.
frmShowRpt::~frmShowRpt() { Form_Unload(); }

void frmShowRpt::Form_Load() {
    setWindowTitle(toQ(fnSubstModelName("<<ModelName>> Report")));
    resize(720, 520);
    CenterOnMainForm(this);
    // Recorded before ClearReport so that anything ClearReport sets off through current() reaches
    // this window.
    currentWindow() = this;
    loadedKind() = gReportKind;
    ClearReport();
    // The loaded size becomes the floor that setMinimumSize and resizeEvent both enforce.
    mMinSize = size();
    setMinimumSize(mMinSize);
    // Form_Activate builds only while this flag is set and clears it afterwards, so the build runs
    // once per window.
    gReportBuildPending = true;
}

void frmShowRpt::Form_Unload() {
    if (mUnloaded) return;
    mUnloaded = true;
    gReportShown = false;
    // Cleared only if it still names this window, so a newer window registered since then stays
    // current.
    if (currentWindow() == this) currentWindow() = nullptr;
}

void frmShowRpt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once, after the window is on the screen, so the header and the questions
    // appear over it. A window activation comes again after every message box.
    if (mFirstShow) {
        mFirstShow = false;
        // A zero timer runs Form_Activate once control returns to the event loop, after the show
        // has completed.
        QTimer::singleShot(0, this, &frmShowRpt::Form_Activate);
    }
}

void frmShowRpt::Form_Activate() {
    rpt::letWindowMessagesRun();
    const int kind = loadedKind();
    if (kind == kReportLog) {
        setWindowTitle(QStringLiteral("Message Log"));
        return;
    }
    // A window closed before its deferred activation must not build into the document.
    if (!gReportBuildPending || mUnloaded) return;

    for (const std::string& line : reportHeaderLines(kind, QDateTime::currentDateTime())) AppendReportLine(line);

    // Live data come over the modem when the PC reaches the instrument that
    // way. The test script needs none, and a failed call would leave no script.
    const bool callNeeded = kind != kReportScript && gRemoteLinkEnabled && !gModemPCPhoneNum.empty() &&
                            gModemTaskPhase == kModemPhaseIdle && gModemConnState == kModemNotConnected &&
                            !fnNetworkSelected();
    if (callNeeded) {
        const char* question = kind == kReportSetup ? "Call instrument to obtain Version & Audit information?"
                                                    : "Call instrument to obtain maintenance information?";
        const int answer = MsgBox(question, vbYesNoCancel, "Modem");
        if (answer == vbCancel) return;
        if (answer == vbYes) {
            // self becomes null if the window is destroyed while the call runs, and nothing of it
            // is touched then.
            QPointer<frmShowRpt> self(this);
            // During the call Close reads "Modem stop"; cmdClose_Click then sees the calling phase
            // and asks the modem task to abort.
            setButtonsEnabled(false);
            const int16_t called = fnModemCall();
            if (!self) return;
            setButtonsEnabled(true);
            // A result of 1 while still not connected is taken as a failed call, and the build is
            // skipped.
            if (called == 1 && gModemConnState == kModemNotConnected) {
                // The modem only says so in its status line; a window with
                // nothing but the header would leave the person guessing.
                MsgBox("The call to the instrument failed, so the report was not made.\r\n\r\n"
                       "Open the report again and answer 'No' to report without the instrument's data.",
                       vbExclamation, "Modem");
                return;
            }
        }
    }

    switch (kind) {
    case kReportMaintenance: setWindowTitle(toQ(fnSubstModelName("<<ModelName>> Maintenance report"))); break;
    case kReportSetup: setWindowTitle(toQ(fnSubstModelName("<<ModelName>> system setup report"))); break;
    default: setWindowTitle(toQ(fnSubstModelName("Test script for <<ModelName>> setup"))); break;
    }
    // While mWorking is set, cmdClose_Click refuses to close the window.
    mWorking = true;
    if (rpt::ReportBuilder build = rpt::reportBuilder(kind)) build();
    else gReportComplete = false;
    mWorking = false;
    // The document can disable the window through enabledChanged, so it is enabled again once the
    // build is over.
    setEnabled(true);
    gReportBuildPending = false;

    const std::string b = "Please click on 'Print' to send the report to a printer.\r\nClick 'Save As' to save it to a text file.";
    std::string text;
    // Complete gives the print or save hint; otherwise maintenance reports failure, setup reports
    // missing unit data, and the script is called possibly invalid.
    if (gReportComplete) text = "The report has been generated.\r\n\r\n" + b;
    else if (kind == kReportMaintenance) text = "The report could not be generated.";
    else if (kind == kReportSetup) text = "This report does not include data loaded from the unit.\r\n\r\n" + b;
    else text = "This script could not be generated completely, and may be invalid.";
    // A finished document is read from its top.
    flushLines();
    // Lines still queued are flushed first; a later flush would otherwise append them after the
    // cursor had moved to the top.
    fpmReport->moveCursor(QTextCursor::Start);
    MsgBox(text, vbInformation);
    fpmReport->setFocus();
}

// Example: three lines queued before the event loop runs become one appendPlainText of "a\nb\nc".
void frmShowRpt::queueLine(const std::string& line) {
    // A trace writes a line per exchange: the box takes them in one piece
    // whenever the program next lets window messages run, which costs far less
    // than laying the box out again for every line.
    mPending += toQ(line);
    if (!mFlushQueued) {
        mFlushQueued = true;
        QTimer::singleShot(0, this, &frmShowRpt::flushLines);
    }
}

void frmShowRpt::flushLines() {
    // Reset first, so a line queued after this flush schedules a new one. A direct call from
    // Form_Activate leaves the scheduled timer to find an empty list.
    mFlushQueued = false;
    if (mPending.isEmpty()) return;
    fpmReport->appendPlainText(mPending.join(QLatin1Char('\n')));
    mPending.clear();
}

void frmShowRpt::clearText() {
    // Pending lines are dropped too, or a later flush would bring back text from before the clear.
    mPending.clear();
    fpmReport->clear();
}

void frmShowRpt::setButtonsEnabled(bool enabled) {
    cmdClose->setText(enabled ? QStringLiteral("&Close") : QStringLiteral("Modem stop"));
    for (QPushButton* b : {cmdPrnSetup, cmdPrint, cmdSaveAs}) b->setEnabled(enabled);
}

void frmShowRpt::cmdClose_Click() {
    if (gModemTaskPhase == kModemPhaseCalling) {
        // The call ends at the modem task's next look at the flag.
        gModemAbort = -1;
        cmdClose->setText(QStringLiteral("Wait"));
        return;
    }
    // A running build, print or save is never cut short by Close.
    if (mWorking) return;
    fnModemHangup();
    // The property makes the close() below pass straight through closeEvent.
    setProperty("unloadByProgram", true);
    close();
}

// Escape ends up in the same path as the Close button.
void frmShowRpt::reject() { cmdClose_Click(); }

// The close box is ignored and Close is scheduled instead. cmdClose_Click sets the property and
// calls close() again, and that second pass is accepted here.
void frmShowRpt::closeEvent(QCloseEvent* event) {
    if (property("unloadByProgram").toBool()) {
        // Not QDialog's own close step: it would call reject(), which is Close.
        Form_Unload();
        event->accept();
        return;
    }
    // The close box does what Close does.
    event->ignore();
    QTimer::singleShot(0, this, &frmShowRpt::cmdClose_Click);
}

void frmShowRpt::cmdPrnSetup_Click() {
    showPrinterSetup(this);
}

void frmShowRpt::cmdPrint_Click() {
    // Both No and Cancel abandon the print.
    if (!gReportComplete &&
        MsgBox("Report was not generated completely. \r\n\r\nDo you still wish to print it ?", vbYesNoCancel + vbQuestion) !=
            vbYes)
        return;
    BusyCursor busy;
    mWorking = true;
    // The window stays disabled while the lines are painted, and mWorking refuses closing
    // meanwhile.
    setEnabled(false);
    std::string why;
    if (printLines(programPrinter(), &why)) MsgBox("The report has been sent to the print spooler.", vbInformation);
    else ShowErrorMessage("Error printing the report.", why);
    setEnabled(true);
    mWorking = false;
}

// Columns count within the expanded output: "ab\tc" becomes "ab", six blanks and "c"; a TAB at
// column 8 adds eight blanks, since the loop always writes at least one.
std::string expandReportTabs(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c == '\t') {
            do out.push_back(' ');
            while (out.size() % 8 != 0);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool frmShowRpt::printLines(QPrinter& printer, std::string* why) {
    // With no printer installed the printer falls back to a PDF file without
    // a name: nothing can start, and a failed start leaves the printer marked
    // busy, so that the printer setup could no longer change it.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        *why = "No printer is chosen. Click 'Setup Printer' to choose a printer or a PDF file.";
        return false;
    }
    QPainter p;
    if (!p.begin(&printer)) {
        if (printer.printerState() == QPrinter::Active) printer.abort();
        const QString file = printer.outputFileName();
        *why = file.isEmpty() ? "The printer \"" + fromQ(printer.printerName()) + "\" could not start the job."
                              : "The file \"" + fromQ(file) + "\" could not be written.";
        return false;
    }
    // Building the font against the painter's device scales it to the printer's resolution.
    p.setFont(QFont(reportFont(), p.device()));
    const QFontMetrics fm = p.fontMetrics();
    // The paintable rectangle in device pixels, the same units the painter draws in.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const int lineHeight = std::max(1, fm.lineSpacing());
    // Example: an area 4800 pixels wide with an 'M' 60 pixels wide gives 80 columns; every max(1,
    // …) keeps the division and the stepping above zero.
    const int columns = std::max(1, area.width() / std::max(1, fm.horizontalAdvance(QLatin1Char('M'))));
    int y = 0;
    const auto printRow = [&](const std::string& row) {
        // The y > 0 test puts at least one row on each page, so a row taller than the page cannot
        // loop on new pages.
        if (y > 0 && y + lineHeight > area.height()) {
            printer.newPage();
            y = 0;
        }
        // drawText takes a baseline, so the row's top y is moved down by the ascent.
        p.drawText(0, y + fm.ascent(), toQ(row));
        y += lineHeight;
    };
    for (const std::string& line : reportLines()) {
        const std::string text = expandReportTabs(line);
        // An empty line still takes a row; the loop below does not run for it.
        if (text.empty()) printRow(text);
        // A line wider than the page goes on in the next line.
        for (size_t at = 0; at < text.size(); at += static_cast<size_t>(columns))
            printRow(text.substr(at, static_cast<size_t>(columns)));
    }
    if (!p.end()) {
        *why = kWhyPrinterFailed;
        return false;
    }
    return true;
}

void frmShowRpt::cmdSaveAs_Click() {
    cmdlgSaveAs->setAcceptMode(QFileDialog::AcceptSave);
    cmdlgSaveAs->setFileMode(QFileDialog::AnyFile);
    cmdlgSaveAs->setDefaultSuffix(QStringLiteral("TXT"));
    cmdlgSaveAs->setWindowTitle(QStringLiteral("Save report to text file"));
    cmdlgSaveAs->setNameFilter(QStringLiteral("Text Files   (*.TXT)"));
    QString name;
    // When askSaveAsName is set, it alone supplies the name and the dialog is not run.
    if (askSaveAsName) {
        name = askSaveAsName(cmdlgSaveAs);
    } else if (cmdlgSaveAs->exec() == QDialog::Accepted && !cmdlgSaveAs->selectedFiles().isEmpty()) {
        name = cmdlgSaveAs->selectedFiles().first();
    }
    if (name.isEmpty()) return;

    BusyCursor busy;
    mWorking = true;
    setEnabled(false);
    const std::string fileName = fromQ(name);
    // The whole text, then the line break the old file write added after it.
    const std::string bytes = cp1252ToUtf8(reportText() + "\r\n");
    // QSaveFile writes to a temporary file and only commit() replaces the target, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(name);
    // A short write counts as a failure just like a failed open or commit.
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
                    file.commit();
    if (ok) MsgBox("The report has been saved to file : " + fileName, vbInformation);
    else ShowErrorMessage("Error writing report to file : " + fileName, fromQ(file.errorString()));
    setEnabled(true);
    mWorking = false;
}

void frmShowRpt::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Held again here at the loaded size, on top of the minimum size set in Form_Load.
    if (mMinSize.isValid() && (width() < mMinSize.width() || height() < mMinSize.height()))
        resize(std::max(width(), mMinSize.width()), std::max(height(), mMinSize.height()));
    keepOnScreen();
}

void frmShowRpt::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    keepOnScreen();
}

void frmShowRpt::keepOnScreen() {
    // move() raises moveEvent, which calls back here; mPlacing stops that from recursing.
    if (mPlacing || !isVisible()) return;
    QScreen* s = screen();
    if (!s) return;
    const QRect screenRect = s->geometry();
    const QRect frame = frameGeometry();
    QPoint at = frame.topLeft();
    // Example: on a screen spanning x 0 to 1919, an 1800-wide frame at x 300 ends at 2099 and is
    // moved to x 120; a frame larger than the screen keeps its top-left at the screen's corner.
    if (frame.bottom() > screenRect.bottom()) at.setY(screenRect.bottom() + 1 - frame.height());
    if (frame.right() > screenRect.right()) at.setX(screenRect.right() + 1 - frame.width());
    at.setX(std::max(at.x(), screenRect.left()));
    at.setY(std::max(at.y(), screenRect.top()));
    if (at == frame.topLeft()) return;
    mPlacing = true;
    move(at);
    mPlacing = false;
}

void OpenReportWindow(int kind, rpt::ReportBuilder builder) {
    // A null builder keeps whatever builder the kind already has.
    if (builder) rpt::setReportBuilder(kind, builder);
    // Set before construction because Form_Load copies gReportKind.
    gReportKind = kind;
    // When a window is already shown, CloseReport runs before the modal window is created.
    if (gReportShown) CloseReport();
    ShowFormModal([]() -> QWidget* { return new frmShowRpt(nullptr); });
}
