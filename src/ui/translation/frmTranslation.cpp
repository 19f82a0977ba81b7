/*
 * Implements the translation editor: a tabbed dialog over the shared message table (gMessages,
 * gMsgIndex, gMsgCount, gTransChanged), together with the file dialog, the open-or-raise entry
 * point and the quit-time save prompt used elsewhere. The Translate tab edits one record at a
 * time. ShowCurrentMessage loads a record into the boxes and snapshots them. Every action that
 * moves, saves, prints or transfers first calls StoreCurrentMessage, which writes the boxes back
 * and sets gTransChanged when they differ from the snapshot. Actions that replace the table run
 * the save prompt first. The three hooks let other code replace the file and print dialogs.
 */
#include "translation/frmTranslation.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <initializer_list>

#include "kit/printer.h"
#include "kit/window_utils.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "translation/frmEnglish.h"
#include "translation/frmgoto.h"
#include "translation/frmsearch.h"
#include "translation/message_table.h"
#include "translation/trans_hooks.h"
#include "translation/trans_widgets.h"

std::function<void(QDialog*)> gTransDialogHook;
// When set, ShowTranslationFileDialog calls this with the save flag, the file type and the current
// gTransFile instead of showing a QFileDialog; an empty result counts as a cancel.
std::function<std::string(bool, const TransFileType&, const std::string&)> gTransFileDialogHook;
// When set, printListing passes the shared printer to this instead of running a QPrintDialog;
// returning true goes on to print, false stops quietly.
std::function<bool(QPrinter&)> gTransPrintDialogHook;

namespace {

// A QPointer clears itself when the editor is destroyed, so instance() returns null once the
// dialog is gone and OpenTranslationEditor builds a fresh one.
QPointer<frmTranslation> gOpenEditor;

// Paths are held as std::string in the local 8-bit file name encoding; decodeName turns them into
// QString for labels and QFileInfo, the reverse of the encodeName in ShowTranslationFileDialog.
QString pathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// Save: a file dialog when the table has no file yet (cancelled: false), then
// the write when there is something to write or the file was just chosen.
bool saveTableToFile(QWidget* parent) {
    bool chosen = false;
    if (gTransFileName.empty()) {
        // The dialog fills gTransFile and gTransFileName on success; an empty name means it was
        // cancelled and nothing is written.
        if (ShowTranslationFileDialog(parent, true).empty()) return false;
        chosen = true;
    }
    // A file just chosen gets the table even without an edit: the person asked
    // for it to be there.
    if (!gTransChanged && !chosen) return true;
    // Only the write's own result decides the return value here.
    return WriteTranslationFile();
}

// The save prompt around any save routine; see frmTranslation::askSaveChanges.
bool askSave(const std::function<bool()>& save, bool goOnAfterFailedSave) {
    // An empty table cannot be saved; there is nothing to lose.
    if (!gTransChanged || gMsgCount < 1) return true;
    // Yes returns the save's result, or true anyway when goOnAfterFailedSave is set. No drops the
    // edits by clearing gTransChanged, so later prompts stay quiet. Cancel or closing the box
    // returns false and the caller stops. Example: cmdOK_Click passes true, so a failed save still
    // lets the editor close.
    switch (MsgBox("Save current changes?", vbYesNoCancel, "Save Changes")) {
    case vbYes: return save() || goOnAfterFailedSave;
    case vbNo: gTransChanged = false; return true;
    default: return false;
    }
}

QPushButton* newButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Not auto-default, so Enter in a text box goes to cmdOK, the dialog's one default button, and
    // not to whichever button last had focus.
    b->setAutoDefault(false);
    return b;
}

// The page's buttons one below the other, of one width, centred.
void stackButtons(QWidget* page, std::initializer_list<QPushButton*> buttons) {
    auto* col = new QVBoxLayout(page);
    for (QPushButton* b : buttons) {
        // One fixed width of 140 pixels keeps the column even whatever the caption lengths are.
        b->setFixedWidth(140);
        col->addWidget(b, 0, Qt::AlignHCenter);
    }
    col->addStretch();
}

QLabel* newLabel(QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    // Plain text, so message texts and paths containing < or & show literally rather than being
    // taken as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

frmTranslation::frmTranslation(QWidget* parent) : QDialog(parent) {
    // Registered first, so instance() already returns this editor while the rest of the
    // constructor runs.
    gOpenEditor = this;
    setObjectName("frmTranslation");
    setWindowTitle("Translation Utility");
    buildWindow();
    buildMenus();
    wireHelp();
    // The total and the path can change through code outside this dialog; these signals keep the
    // two labels current without a manual refresh.
    connect(&messageTableEvents(), &MessageTableEvents::totalChanged, this, [this] { showTotal(); });
    connect(&messageTableEvents(), &MessageTableEvents::pathChanged, this, [this] { showPath(); });

    // An exception during the first display only produces a message box; the dialog is still built
    // and shown.
    try {
        CenterForm(this);
        fileType_ = transFileType(gModelNumber);
        // gTransInitPending is a one-shot. The first editor after it is set starts with the
        // directory path as gTransFile and no file name, and clears records 1..kMaxMessages;
        // record 0 is left as it was.
        if (gTransInitPending) {
            gTransFile = gDirFilePath;
            gTransFileName.clear();
            for (int n = 1; n <= kMaxMessages; ++n) gMessages[static_cast<size_t>(n)] = MessageRecord{};
            gTransInitPending = 0;
        }
        // Display follows the table setup, so the boxes, scroll bar, path and total all reflect
        // the state just prepared.
        ShowCurrentMessage();
        refreshScrollBar(true);
        showPath();
        showTotal();
    } catch (const std::exception&) {
        MsgBox(" Error loading form", vbInformation, "Read error");
    }
}

frmTranslation::~frmTranslation() = default;

frmTranslation* frmTranslation::instance() { return gOpenEditor.data(); }

// ============================================================== building

void frmTranslation::buildWindow() {
    cmdOK = newButton(this, "cmdOK", "OK");
    // cmdOK is the only default button, so Enter anywhere exits through cmdOK_Click and its save
    // prompt.
    cmdOK->setAutoDefault(true);
    cmdOK->setDefault(true);
    cmdCancel = newButton(this, "cmdCancel", "Cancel");
    pnlMiniHelp = newLabel(this, "pnlMiniHelp", "");
    pnlMiniHelp->setFrameShape(QFrame::Panel);
    pnlMiniHelp->setFrameShadow(QFrame::Sunken);
    pnlMiniHelp->setMinimumHeight(22);

    tabTranslation = new QTabWidget(this);
    tabTranslation->setObjectName("tabTranslation");

    // ---- File
    auto* filePage = new QWidget;
    filePage->setObjectName("tabFile");
    cmdNew_Translation = newButton(filePage, "cmdNew_Translation", "New");
    cmdOpen_Translation = newButton(filePage, "cmdOpen_Translation", "Open");
    cmdSave_Translation = newButton(filePage, "cmdSave_Translation", "Save");
    cmdSaveAs_Translation = newButton(filePage, "cmdSaveAs_Translation", "Save As");
    stackButtons(filePage, {cmdNew_Translation, cmdOpen_Translation, cmdSave_Translation, cmdSaveAs_Translation});

    // ---- Translate
    auto* transPage = new QWidget;
    transPage->setObjectName("tabTranslate");
    lblEnglish = newLabel(transPage, "lblEnglish", "English");
    tbEnglish = newLabel(transPage, "tbEnglish", "");
    tbEnglish->setFrameShape(QFrame::Panel);
    tbEnglish->setFrameShadow(QFrame::Sunken);
    tbEnglish->setMinimumHeight(24);
    tbEnglish->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With the Ignored horizontal policy a long English text is cut off instead of widening the
    // window.
    tbEnglish->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblOther = newLabel(transPage, "lblOther", "Other");
    tbOther = new MessageTextBox(transPage);
    tbOther->setObjectName("tbOther");
    lblComment = newLabel(transPage, "lblComment", "Comment");
    tbComment = new MessageTextBox(transPage);
    tbComment->setObjectName("tbComment");
    // Room for 40 characters of the instrument's texts.
    const int textWidth = QFontMetrics(tbOther->font()).horizontalAdvance(QString(40, QLatin1Char('W'))) * 3 / 4;
    tbOther->setMinimumWidth(textWidth);

    cmdPrevious = new QToolButton(transPage);
    cmdPrevious->setObjectName("cmdPrevious");
    cmdPrevious->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    cmdPrevious->setText("Previous");
    cmdPrevious->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdNext = new QToolButton(transPage);
    cmdNext->setObjectName("cmdNext");
    cmdNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    cmdNext->setText("Next");
    cmdNext->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdNext->setLayoutDirection(Qt::RightToLeft);  // the arrow after the caption
    // The bar's range and enabled state are set only by refreshScrollBar, from gMsgCount and
    // gMsgIndex.
    HScroll1 = new QScrollBar(Qt::Horizontal, transPage);
    HScroll1->setObjectName("HScroll1");
    cmdGoto = newButton(transPage, "cmdGoto", "Goto...");
    cmdSearch = newButton(transPage, "cmdSearch", "Search...");
    lblMessage = newLabel(transPage, "lblMessage", "Msg #");
    lblMessageNum = newLabel(transPage, "lblMessageNum", "0");
    lblOf = newLabel(transPage, "lblOf", " of ");
    lblMessageTotal = newLabel(transPage, "lblMessageTotal", "0");
    lblPath = newLabel(transPage, "lblPath", "");
    lblPath->setFrameShape(QFrame::Panel);
    lblPath->setFrameShadow(QFrame::Sunken);
    lblPath->setMinimumHeight(22);
    {
        auto* grid = new QGridLayout;
        grid->addWidget(lblEnglish, 0, 0);
        grid->addWidget(tbEnglish, 0, 1);
        grid->addWidget(lblOther, 1, 0);
        grid->addWidget(tbOther, 1, 1);
        grid->addWidget(lblComment, 2, 0);
        grid->addWidget(tbComment, 2, 1);
        grid->setColumnStretch(1, 1);
        auto* move = new QHBoxLayout;
        move->addWidget(cmdPrevious);
        move->addWidget(HScroll1, 1);
        move->addWidget(cmdNext);
        auto* status = new QHBoxLayout;
        // Zero spacing makes "Msg #", the number, " of " and the total read as one phrase; the
        // explicit spacings give the gaps that are wanted.
        status->setSpacing(0);
        status->addWidget(cmdGoto);
        status->addSpacing(6);
        status->addWidget(cmdSearch);
        status->addStretch();
        status->addWidget(lblMessage);
        status->addSpacing(4);
        status->addWidget(lblMessageNum);
        status->addWidget(lblOf);
        status->addWidget(lblMessageTotal);
        auto* col = new QVBoxLayout(transPage);
        col->addLayout(grid);
        col->addSpacing(6);
        col->addLayout(move);
        col->addLayout(status);
        col->addWidget(lblPath);
        col->addStretch();
    }

    // ---- Comm
    auto* commPage = new QWidget;
    commPage->setObjectName("tabComm");
    cmdUpload_Fragments = newButton(commPage, "cmdUpload_Fragments", "Upload");
    cmdDownload_Fragments = newButton(commPage, "cmdDownload_Fragments", "Download");
    cmdPrint = newButton(commPage, "cmdPrint", "Print");
    cmdPrint_Setup = newButton(commPage, "cmdPrint_Setup", "Printer Setup");
    stackButtons(commPage, {cmdUpload_Fragments, cmdDownload_Fragments, cmdPrint, cmdPrint_Setup});
    // The message transfers need the transfer windows; without them the
    // commands stay off.
    cmdUpload_Fragments->setEnabled(messageTableEvents().hasUploadWindow());
    // Upload and download are checked separately, since either window can be registered without
    // the other.
    cmdDownload_Fragments->setEnabled(messageTableEvents().hasDownloadWindow());

    tabTranslation->addTab(filePage, "File");
    tabTranslation->addTab(transPage, "Translate");
    tabTranslation->addTab(commPage, "Comm");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(tabTranslation, 1);
    top->addLayout(buttons);
    top->addWidget(pnlMiniHelp);

    connect(cmdOK, &QPushButton::clicked, this, &frmTranslation::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTranslation::cmdCancel_Click);
    connect(cmdNew_Translation, &QPushButton::clicked, this, &frmTranslation::cmdNew_Translation_Click);
    connect(cmdOpen_Translation, &QPushButton::clicked, this, &frmTranslation::cmdOpen_Translation_Click);
    connect(cmdSave_Translation, &QPushButton::clicked, this, &frmTranslation::cmdSave_Translation_Click);
    connect(cmdSaveAs_Translation, &QPushButton::clicked, this, &frmTranslation::cmdSaveAs_Translation_Click);
    connect(cmdUpload_Fragments, &QPushButton::clicked, this, &frmTranslation::cmdUpload_Fragments_Click);
    connect(cmdDownload_Fragments, &QPushButton::clicked, this, &frmTranslation::cmdDownload_Fragments_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmTranslation::cmdPrint_Click);
    connect(cmdPrint_Setup, &QPushButton::clicked, this, &frmTranslation::cmdPrint_Setup_Click);
    // Next acts as soon as the button goes down, Previous on a full click.
    connect(cmdNext, &QToolButton::pressed, this, &frmTranslation::cmdNext_MouseDown);
    connect(cmdPrevious, &QToolButton::clicked, this, &frmTranslation::cmdPrevious_Click);
    connect(cmdGoto, &QPushButton::clicked, this, &frmTranslation::cmdGoto_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmTranslation::cmdSearch_Click);
    // valueChanged fires for drags, clicks and keys alike; refreshScrollBar blocks it while code
    // sets the value, so only the person's moves reach HScroll1_Change.
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmTranslation::HScroll1_Change);

    resize(600, 330);
}

void frmTranslation::buildMenus() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    // setMenuBar needs the dialog layout made in buildWindow, so buildMenus must run after
    // buildWindow.
    layout()->setMenuBar(menuBar);
    auto menu = [this](const char* name, const char* caption) {
        QMenu* m = menuBar->addMenu(caption);
        m->setObjectName(name);
        return m;
    };
    auto entry = [this](QMenu* m, const char* name, const char* caption, void (frmTranslation::*slot)()) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    mnuFile = menu("mnuFile", "&File");
    mnuFileNew = entry(mnuFile, "mnuFileNew", "&New", &frmTranslation::cmdNew_Translation_Click);
    mnuFileOpen = entry(mnuFile, "mnuFileOpen", "&Open", &frmTranslation::cmdOpen_Translation_Click);
    mnuFile->addSeparator();
    mnuFileSave = entry(mnuFile, "mnuFileSave", "&Save", &frmTranslation::cmdSave_Translation_Click);
    mnuFileSaveAs = entry(mnuFile, "mnuFileSaveAs", "Save &As", &frmTranslation::cmdSaveAs_Translation_Click);
    mnuFile->addSeparator();
    mnuFilePrint = entry(mnuFile, "mnuFilePrint", "&Print", &frmTranslation::cmdPrint_Click);
    mnuFilePrintSetup = entry(mnuFile, "mnuFilePrintSetup", "Print Setup", &frmTranslation::cmdPrint_Setup_Click);
    mnuFile->addSeparator();
    // Exit in the menu goes through the same path as OK, including storing the boxes and the save
    // prompt.
    mnuFileExit = entry(mnuFile, "mnuFileExit", "E&xit", &frmTranslation::cmdOK_Click);
    mnuTranslate = menu("mnuTranslate", "&Translate");
    mnuTranslatePrevious =
        entry(mnuTranslate, "mnuTranslatePrevious", "&Previous", &frmTranslation::cmdPrevious_Click);
    // Next in the menu calls the same handler as the button press, so it keeps the same
    // end-of-table check.
    mnuTranslateNext = entry(mnuTranslate, "mnuTranslateNext", "&Next", &frmTranslation::cmdNext_MouseDown);
    mnuTranslateSearch = entry(mnuTranslate, "mnuTranslateSearch", "&Search", &frmTranslation::cmdSearch_Click);
    mnuTranslateGoto = entry(mnuTranslate, "mnuTranslateGoto", "&Goto", &frmTranslation::cmdGoto_Click);
    mnuCommunication = menu("mnuCommunication", "&Communication");
    mnuCommUpload = entry(mnuCommunication, "mnuCommUpload", "&Upload", &frmTranslation::cmdUpload_Fragments_Click);
    mnuCommDownload =
        entry(mnuCommunication, "mnuCommDownload", "&Download", &frmTranslation::cmdDownload_Fragments_Click);
    // The menu entries copy the enabled state the buttons got in buildWindow, so both ways of
    // starting a transfer agree.
    mnuCommUpload->setEnabled(cmdUpload_Fragments->isEnabled());
    mnuCommDownload->setEnabled(cmdDownload_Fragments->isEnabled());
}

void frmTranslation::wireHelp() {
    // The help line shows its texts in pnlMiniHelp, which therefore must exist before this runs.
    help_ = new HelpLine(pnlMiniHelp, this);
    const std::string number = "Current message number";
    const struct {
        QWidget* control;
        std::string text;
    } rows[] = {
        {this, ""},
        {pnlMiniHelp, ""},
        {tabTranslation->widget(0), ""},
        {tabTranslation->widget(1), ""},
        {tabTranslation->widget(2), ""},
        {cmdOK, "Exit translation utility with option to save changes"},
        {cmdCancel, "Exit translation utility with no option to save"},
        {cmdNew_Translation, "Create new translation file"},
        {cmdOpen_Translation, "Open existing translation file"},
        {cmdSave_Translation, "Save current translation file"},
        {cmdSaveAs_Translation, "Save current translation file as..."},
        {cmdPrint, "Print current translation file"},
        {cmdPrint_Setup, "Set up printer to use"},
        {cmdUpload_Fragments, "Upload messages from unit"},
        {cmdDownload_Fragments, "Download current translation file to unit"},
        {cmdNext, "Go to the next message"},
        {cmdPrevious, "Go to the previous message"},
        {cmdGoto, "Bring up the goto utility"},
        {cmdSearch, "Bring up the search utility"},
        {tbEnglish, "English message to be translated"},
        {tbOther, "Text edit box for the translated message"},
        {tbComment, "Text edit box for a comment on the translation"},
        {lblMessage, number},
        {lblMessageNum, number},
        {lblOf, number},
        {lblMessageTotal, number},
        {lblPath, "Current file path"},
        {tabTranslation->tabBar(), "Click on tab headers to go to that tab"},
    };
    // The window, the panel and the tab pages are registered with empty text like any other
    // control.
    for (const auto& r : rows) help_->add(r.control, r.text);
}

// Forwards to the HelpLine made in wireHelp, so it is valid only after the constructor has run.
std::string frmTranslation::helpText(const QObject* control) const { return help_->textFor(control); }

// ============================================================== display

void frmTranslation::ShowCurrentMessage() {
    // An index of 0, or one past gMsgCount, means there is no table. The boxes then show hints and
    // are disabled, so nothing can be typed into a record outside 1..gMsgCount.
    const bool table = gMsgIndex >= 1 && gMsgIndex <= gMsgCount;
    if (table) {
        const MessageRecord& m = gMessages[static_cast<size_t>(gMsgIndex)];
        tbEnglish->setText(toQ(m.English));
        tbOther->setLoadedText(toQ(m.Other));
        tbComment->setLoadedText(toQ(m.Comment));
    } else {
        tbEnglish->setText(kHintEnglish);
        tbOther->setLoadedText(kHintOther);
        tbComment->setLoadedText(QString());
    }
    tbOther->setEnabled(table);
    tbComment->setEnabled(table);
    // The label shows the raw index, so with no table it reads 0.
    lblMessageNum->setText(toQ(fnStr(gMsgIndex)));
    // The snapshot is taken from the boxes as shown, hints included, so StoreCurrentMessage sees
    // no change until the person types.
    SnapshotCurrentMessage();
}

void frmTranslation::SnapshotCurrentMessage() {
    gSnapEnglish = fromQ(tbEnglish->text());
    gSnapOther = fromQ(tbOther->text());
    gSnapComment = fromQ(tbComment->text());
}

void frmTranslation::StoreCurrentMessage() {
    const std::string english = fromQ(tbEnglish->text());
    const std::string other = fromQ(tbOther->text());
    const std::string comment = fromQ(tbComment->text());
    // Only a difference from the snapshot marks the table changed; storing unedited text never
    // does.
    if (english != gSnapEnglish || other != gSnapOther || comment != gSnapComment) gTransChanged = true;
    // The record is written whenever the index lies in 0..kMaxMessages, even past gMsgCount; with
    // an index of 0 the hint texts go to record 0, outside the messages 1..gMsgCount.
    if (gMsgIndex >= 0 && gMsgIndex <= kMaxMessages) gMessages[static_cast<size_t>(gMsgIndex)] = {english, other, comment};
}

// Message numbers start at 1; without a table the bar does nothing.
void frmTranslation::refreshScrollBar(bool setValue) {
    // The blocker keeps these setters from firing HScroll1_Change, which would store the boxes and
    // reload a message in the middle of a refresh.
    const QSignalBlocker quiet(HScroll1);
    HScroll1->setMinimum(1);
    // The maximum is at least 1, so the minimum never exceeds it; for example, a gMsgCount of 0
    // gives the range 1..1 with the bar disabled.
    HScroll1->setMaximum(std::max<int>(1, gMsgCount));
    HScroll1->setEnabled(gMsgCount >= 1 && gMsgIndex >= 1);
    // An index of 0 is shown as position 1, the bar's minimum.
    if (setValue) HScroll1->setValue(std::max<int>(1, gMsgIndex));
}

void frmTranslation::showPath() { lblPath->setText(pathText(gTransFile)); }
void frmTranslation::showTotal() { lblMessageTotal->setText(toQ(fnStr(gMsgCount))); }

bool frmTranslation::needTable() {
    // A table whose index is 0 also counts as empty, and the person gets the message box.
    if (gMsgIndex >= 1 && gMsgCount >= 1) return true;
    MsgBox("There are no messages", vbInformation, "No Message");
    return false;
}

bool frmTranslation::askSaveChanges(bool goOnAfterFailedSave) {
    // Saving goes through saveTable, so a save from the prompt also needs a table, stores the
    // boxes and asks for a file when none is set.
    return askSave([this] { return saveTable(); }, goOnAfterFailedSave);
}

// ============================================================== actions

void frmTranslation::cmdOK_Click() {
    // The boxes are stored first, so typing not yet stored counts as a change for the prompt.
    StoreCurrentMessage();
    // Passing true means a failed save still closes the editor; only Cancel keeps it open.
    if (!askSaveChanges(true)) return;
    accept();
}

void frmTranslation::cmdCancel_Click() { reject(); }

void frmTranslation::cmdNew_Translation_Click() {
    StoreCurrentMessage();
    if (!askSaveChanges(false)) return;
    frmEnglish source(this);
    // gEnglishSource is read only after the dialog closes; Cancel, Esc or the close box leave
    // kEnglishCancelled, and nothing further happens.
    runTransDialog(&source);
    switch (gEnglishSource) {
    // Each branch runs its own store and save prompt before replacing the table.
    case kEnglishFromUnit: cmdUpload_Fragments_Click(); break;
    case kEnglishFromFile: cmdOpen_Translation_Click(); break;
    default: break;
    }
}

void frmTranslation::cmdOpen_Translation_Click() {
    StoreCurrentMessage();
    if (!askSaveChanges(false)) return;
    // A cancelled dialog leaves the table untouched; on success gTransFile and gTransFileName
    // already name the chosen file.
    if (ShowTranslationFileDialog(this, false).empty()) return;
    const bool ok = ReadTranslationFile();
    // Also after a failed read: the table now holds what was read of the file.
    ShowCurrentMessage();
    refreshScrollBar(true);
    showPath();
    showTotal();
    // The Translate tab is opened only after a read that succeeded.
    if (ok) tabTranslation->setCurrentIndex(1);
}

void frmTranslation::cmdSave_Translation_Click() { saveTable(); }

bool frmTranslation::saveTable() {
    // needTable's message also stops Save when there is no table to write.
    if (!needTable()) return false;
    StoreCurrentMessage();
    const bool ok = saveTableToFile(this);
    // The path is refreshed even after a failure, since the file dialog may already have set a new
    // file.
    showPath();
    // After a successful save the shown texts become the new baseline for detecting the next
    // change.
    if (ok) SnapshotCurrentMessage();
    return ok;
}

void frmTranslation::cmdSaveAs_Translation_Click() {
    if (!needTable()) return;
    // The dialog sets gTransFileName, so saveTableToFile skips its own dialog and writes to the
    // new file.
    if (ShowTranslationFileDialog(this, true).empty()) return;
    showPath();
    // The write is forced even without edits, so the new file always receives the table.
    gTransChanged = true;
    saveTable();
}

void frmTranslation::cmdUpload_Fragments_Click() {
    // This guard matters for cmdNew_Translation_Click, which calls this directly whatever state
    // the button is in.
    if (!messageTableEvents().hasUploadWindow()) return;
    StoreCurrentMessage();
    if (!askSaveChanges(false)) return;
    // gMsgUploadMode is on only while the window runs; gMsgUploadDone is cleared here and read
    // once the window closes.
    gMsgUploadMode = true;
    gMsgUploadDone = false;
    messageTableEvents().showUploadWindow(this);
    gMsgUploadMode = false;
    // The view goes back to the first message, or to 0 if the table is empty, whatever the upload
    // did.
    gMsgIndex = gMsgCount >= 1 ? 1 : 0;
    if (gMsgUploadDone) {
        gMsgUploadDone = false;
        // After a completed upload the table has no file, so the next Save asks where to put it
        // instead of overwriting the old file.
        gTransFileName.clear();
    }
    ShowCurrentMessage();
    refreshScrollBar(true);
    showPath();
    showTotal();
}

void frmTranslation::cmdDownload_Fragments_Click() {
    if (!messageTableEvents().hasDownloadWindow()) return;
    if (!needTable()) return;
    // What goes to the instrument is what the person sees.
    StoreCurrentMessage();
    // gMsgDownloadMode is on only while the download window runs, the same bracketing that upload
    // uses.
    gMsgDownloadMode = true;
    messageTableEvents().showDownloadWindow(this);
    gMsgDownloadMode = false;
    // The download blanks the reserved messages in the table.
    ShowCurrentMessage();
}

void frmTranslation::cmdGoto_Click() {
    if (!needTable()) return;
    StoreCurrentMessage();
    {
        // The dialog is scoped so it is gone before the reload, which then shows whatever index it
        // left in gMsgIndex.
        frmgoto dialog(this);
        runTransDialog(&dialog);
    }
    ShowCurrentMessage();
    // The thumb is moved to match the index the dialog chose.
    refreshScrollBar(true);
}

void frmTranslation::cmdSearch_Click() {
    if (!needTable()) return;
    StoreCurrentMessage();
    {
        frmsearch dialog(this);
        runTransDialog(&dialog);
    }
    ShowCurrentMessage();
    refreshScrollBar(true);
}

void frmTranslation::cmdNext_MouseDown() {
    if (!needTable()) return;
    // At the last message nothing is stored or moved; for example, at message 12 of 12 only the
    // box appears.
    if (gMsgIndex >= gMsgCount) {
        MsgBox("There are no more messages", vbInformation, "Last Message");
        return;
    }
    // The current edits are saved to their record before the index moves on.
    StoreCurrentMessage();
    ++gMsgIndex;
    ShowCurrentMessage();
}

void frmTranslation::cmdPrevious_Click() {
    // This check comes before needTable, so at index 0 the "no messages" box appears instead of
    // this one.
    if (gMsgIndex == 1) {
        MsgBox("This is the first message", vbInformation, "First Message");
        return;
    }
    if (!needTable()) return;
    StoreCurrentMessage();
    --gMsgIndex;
    ShowCurrentMessage();
}

void frmTranslation::HScroll1_Change() {
    // With an empty table the bar is disabled anyway; this guard keeps record 0 from being stored
    // or loaded.
    if (gMsgCount < 1) return;
    StoreCurrentMessage();
    // The range set by refreshScrollBar keeps the value within 1..gMsgCount, or 1 when the table
    // is empty.
    gMsgIndex = static_cast<int16_t>(HScroll1->value());
    ShowCurrentMessage();
}

void frmTranslation::cmdPrint_Click() {
    if (!needTable()) return;
    // What is printed is what the person sees.
    StoreCurrentMessage();
    printListing();
}

void frmTranslation::cmdPrint_Setup_Click() {
    // Printer Setup changes the shared programPrinter, which printListing uses next.
    showPrinterSetup(this);
}

// ============================================================== printing

bool frmTranslation::printListing() {
    // The program's shared printer, so the choices made in Printer Setup carry over to this print.
    QPrinter& printer = programPrinter();
    bool go = false;
    if (gTransPrintDialogHook) {
        go = gTransPrintDialogHook(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        // Page range, selection and current page are turned off, because the listing is always
        // printed whole.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        go = dialog.exec() == QDialog::Accepted;
    }
    if (!go) return false;

    BusyCursor busy;
    // The error detail is chosen by output format: a PDF names the file, a real printer names the
    // printer.
    const std::string target = printer.outputFormat() == QPrinter::PdfFormat
                                   ? "The file \"" + fromQ(printer.outputFileName()) + "\" could not be written."
                                   : "The printer \"" + fromQ(printer.printerName()) + "\" did not take the job.";
    auto failed = [&] {
        ShowErrorMessage("The translation table was not printed.", target);
        return false;
    };

    // Without a printer Qt falls back to a PDF file without a name: nothing can
    // start, and a failed start would leave the shared printer marked busy.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        ShowErrorMessage("The translation table was not printed.",
                         "No printer is chosen. Click 'Printer Setup' to choose a printer or a PDF file.");
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        // A printer left Active after a failed begin is aborted, so it is not left marked busy for
        // later jobs.
        if (printer.printerState() == QPrinter::Active) printer.abort();
        return failed();
    }
    // A monospaced font keeps the "English", "Other" and "Comment" labels and the texts after them
    // in line.
    QFont font("DejaVu Sans Mono", 10);
    font.setStyleHint(QFont::Monospace);
    QFont bold = font;
    bold.setBold(true);
    // Metrics are taken against the printer device, so line heights match its resolution, not the
    // screen's.
    const QFontMetrics metrics(font, &printer);
    const int lineHeight = metrics.lineSpacing();
    const int pageHeight = painter.viewport().height();
    // y is a baseline; starting it one ascent down puts the top of the first line at the top of
    // the page.
    int y = metrics.ascent();
    bool ok = true;
    auto line = [&](const QString& text, bool emphasised = false) {
        if (!ok) return;
        // A line that would end below the page goes to a new page. For example, with pageHeight
        // 1000 and descent 4, a baseline at 997 gives 1001 and moves on.
        if (y + metrics.descent() > pageHeight) {
            // A failed newPage sets ok to false, which makes every later line() return at once and
            // ends the record loop.
            if (!printer.newPage()) {
                ok = false;
                return;
            }
            y = metrics.ascent();
        }
        painter.setFont(emphasised ? bold : font);
        painter.drawText(0, y, text);
        y += lineHeight;
    };

    // The layout is a blank line, the bold path and two blank lines, then each record as three
    // labelled lines followed by a blank one.
    line(QString());
    line(pathText(gTransFile), true);
    line(QString());
    line(QString());
    // The count is capped at kMaxMessages, so a large gMsgCount never indexes past the table.
    const int last = std::min<int>(gMsgCount, kMaxMessages);
    for (int n = 1; n <= last && ok; ++n) {
        const MessageRecord& m = gMessages[static_cast<size_t>(n)];
        line(toQ("English  " + m.English));
        line(toQ("Other    " + m.Other));
        line(toQ("Comment   " + m.Comment));
        line(QString());
    }
    // end() runs even after a page failure, so the painter is closed before the error box is
    // shown.
    if (!painter.end() || !ok) return failed();
    return true;
}

// ============================================================== module functions

std::string ShowTranslationFileDialog(QWidget* parent, bool save) {
    // The filter and default extension depend on the instrument's model number.
    const TransFileType type = transFileType(gModelNumber);
    std::string path;
    if (gTransFileDialogHook) {
        path = gTransFileDialogHook(save, type, gTransFile);
    } else {
        QFileDialog dialog(parent, save ? "Save As" : "Open");
        dialog.setObjectName("CMTranslationDlg");
        // Qt's own dialog, told to match the filter without regard to case, lists
        // files named *.LT1 as well.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setNameFilter(toQ(type.filter));
        dialog.setDefaultSuffix(toQ(type.defaultExt));
        // gTransFile may be a directory (gDirFilePath after initialisation) or a file. A directory
        // opens in place; a file opens its folder with its name preselected.
        const QFileInfo start(pathText(gTransFile));
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = QFile::encodeName(dialog.selectedFiles().first()).toStdString();
    }
    // An empty path means cancelled, and gTransFile and gTransFileName keep their values.
    if (path.empty()) return {};
    gTransFile = path;
    // The name is whatever follows the last '/'; for example, "/tmp/msgs.txt" gives "msgs.txt",
    // and a path without '/' is used whole.
    const size_t slash = path.find_last_of('/');
    gTransFileName = slash == std::string::npos ? path : path.substr(slash + 1);
    return gTransFileName;
}

void OpenTranslationEditor(QWidget* parent) {
    // An editor that is already open is brought to the front instead of building a second one.
    if (frmTranslation* open = frmTranslation::instance()) {
        gShowModelessOnce = 0;
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    // The editor is built inside the factory that ShowFormModal runs.
    ShowFormModal([parent]() -> QWidget* { return new frmTranslation(parent); });
}

bool TransQueryExit(QWidget* parent) {
    // With an editor open, its boxes are stored first so unsaved typing counts, and the prompt
    // then saves through saveTable.
    if (frmTranslation* open = frmTranslation::instance()) {
        open->StoreCurrentMessage();
        return open->askSaveChanges(false);
    }
    // Without an editor the prompt saves through saveTableToFile, skipping needTable and the box
    // store; an empty table still means no prompt at all.
    return askSave([parent] { return saveTableToFile(parent); }, false);
}
