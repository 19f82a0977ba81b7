/*
 * Shows the template window and the file dialog that the template logic asks for. The list is
 * filled from gTemplateList and gTemplateCount. OK stores the picked file in gTemplateChoice, or
 * calls SelectDefaultTemplate, and sets gTemplateChosen to -1; Cancel sets it to 0. Open File and
 * Rebuild List pass the work to LoadTemplateOrFile and RebuildTemplateList. An event filter shows
 * a help sentence from help_ for the control under the mouse. installTemplateWindowHooks registers
 * the window and the file dialog with templateService.
 */
#include "main/frmSelectTemplate.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <filesystem>

#include "kit/window_utils.h"
#include "main/frmMain.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_service.h"

namespace {

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool fileOnDisk(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Auto-default is off so that only OK, made default below, answers the Enter key.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmSelectTemplate::frmSelectTemplate(QWidget* parent) : QDialog(parent) {
    buildWindow();
    Form_Load();
}

void frmSelectTemplate::buildWindow() {
    setObjectName("frmSelectTemplate");
    setWindowTitle("Select Template");
    setMouseTracking(true);

    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;

    OpenTemplate = new QListWidget(this);
    OpenTemplate->setObjectName("OpenTemplate");
    OpenTemplate->setMinimumSize(340, 180);
    // A double click on a template works the same as OK.
    connect(OpenTemplate, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
    row->addWidget(OpenTemplate, 1);

    auto* buttons = new QVBoxLayout;
    cmdOK = makeButton(this, "cmdOK", "OK");
    cmdOK->setDefault(true);
    cmdCancel = makeButton(this, "cmdCancel", "Cancel");
    cmdOpenFile = makeButton(this, "cmdOpenFile", "Open File ...");
    cmdRebuildList = makeButton(this, "cmdRebuildList", "Rebuild List");
    for (auto* b : {cmdOK, cmdCancel, cmdOpenFile, cmdRebuildList}) buttons->addWidget(b);
    buttons->addStretch(1);
    row->addLayout(buttons);
    v->addLayout(row);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdOpenFile, &QPushButton::clicked, this, [this] { cmdOpenFile_Click(); });
    connect(cmdRebuildList, &QPushButton::clicked, this, [this] { cmdRebuildList_Click(); });

    TemplateHelpFrame = new QLabel(this);
    TemplateHelpFrame->setObjectName("TemplateHelpFrame");
    TemplateHelpFrame->setFrameShape(QFrame::Panel);
    TemplateHelpFrame->setFrameShadow(QFrame::Sunken);
    TemplateHelpFrame->setMinimumHeight(22);
    v->addWidget(TemplateHelpFrame);

    help_ = {{cmdOK, "Load the selected template"},
             {cmdCancel, "Exit without loading a template"},
             {cmdOpenFile, "Load a custom template/file"},
             {cmdRebuildList, "Rebuild the template list"},
             {OpenTemplate, "Select a predefined template"},
             {this, ""}};
    // The dialog itself is in help_ with an empty sentence, so moving onto bare window area clears
    // the help line.
    for (auto& [object, text] : help_) object->installEventFilter(this);
}

bool frmSelectTemplate::eventFilter(QObject* watched, QEvent* event) {
    // Child controls report Enter. Mouse moves count only for the dialog, which has mouse tracking
    // on, so that returning to bare area after a control also updates the help line.
    const bool overIt = event->type() == QEvent::Enter ||
                        (event->type() == QEvent::MouseMove && watched == this);
    if (overIt) {
        const auto it = help_.find(watched);
        if (it != help_.end()) TemplateHelpFrame->setText(toQ(it->second));
    }
    return QDialog::eventFilter(watched, event);
}

void frmSelectTemplate::Form_Load() {
    CenterOnMainForm(this);
    // When a template is required, no Cancel button is offered.
    if (gTemplateRequired) cmdCancel->hide();
    // Rebuild List is available only in supervisor mode and when no preset model is set (gOemModel
    // of -1).
    SetEnabledVisible(gOemModel == -1 && gSupervisorMode, cmdRebuildList);
    fillList();
}

void frmSelectTemplate::fillList() {
    OpenTemplate->clear();
    for (int i = 0; i < gTemplateCount; ++i)
        OpenTemplate->addItem(toQ(gTemplateList[static_cast<std::size_t>(i)].description));
    // The first row is selected so that OK works at once; an empty list leaves no selection, which
    // sends OK to its other branches.
    if (OpenTemplate->count() > 0) OpenTemplate->setCurrentRow(0);
}

void frmSelectTemplate::cmdOK_Click() {
    const int index = OpenTemplate->currentRow();
    // A missing file only warns. The choice is still stored, and the message tells the person that
    // default values follow.
    if (gTemplateCount > 0 && index >= 0 && index < gTemplateCount) {
        const TemplateListEntry& entry = gTemplateList[static_cast<std::size_t>(index)];
        if (!fileOnDisk(entry.filePath))
            MsgBox("This template is not available on disk.\r'" + displayPath(entry.filePath) +
                       "'\r\rProceeding to load default values ...",
                   vbExclamation);
        // The choice becomes current only when its load works.
        gTemplateChoice = entry.filePath;
    } else if (gTemplateFile.empty()) {
        // Nothing listed and nothing loaded yet: the model's default is the
        // only sensible thing to load.
        SelectDefaultTemplate();
    } else {
        // Nothing valid is selected but a file is already loaded, so that file stays the choice.
        gTemplateChoice = gTemplateFile;
    }
    // -1 marks that OK was taken; cmdCancel_Click sets 0.
    gTemplateChosen = -1;
    accept();
}

void frmSelectTemplate::cmdCancel_Click() {
    gTemplateChosen = 0;
    reject();
}

void frmSelectTemplate::cmdOpenFile_Click() {
    // The window closes only when the file load reports success. On failure the window stays open
    // for another try.
    if (LoadTemplateOrFile()) reject();
}

void frmSelectTemplate::cmdRebuildList_Click() {
    // The list is refilled only when the rebuild succeeds; otherwise the old entries stay.
    if (RebuildTemplateList()) fillList();
}

std::string showTemplateFileDialog(const TemplateFileDialogRequest& request) {
    // An action of 2 makes this a save dialog; any other value opens a file.
    QFileDialog dialog(frmMain::instance(), request.action == 2 ? "Save As" : "Open");
    dialog.setObjectName("templateFileDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.action == 2 ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode((request.flags & kOfnFileMustExist) ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
    // Overwrite confirmation is turned off unless the request carries kOfnOverwritePrompt.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & kOfnOverwritePrompt));
    dialog.setNameFilter(toQ(request.filterName));
    dialog.setDefaultSuffix(toQ(request.defaultExtension));
    // Paths arrive in the local 8-bit file name encoding. decodeName here and encodeName on return
    // keep the caller's encoding both ways.
    dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(request.initialFolder)));
    if (!request.fileName.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(request.fileName)));
    // An empty string means the dialog was cancelled or returned no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

void installTemplateWindowHooks(QObject* context) {
    TemplateService& tpl = templateService();
    tpl.setSelectTemplateWindow(context, [] {
        // Each request builds a new window on top of the main window and shows it modally.
        ShowFormModal([] { return new frmSelectTemplate(frmMain::instance()); });
    });
    tpl.setFileDialog(context, showTemplateFileDialog);
}
