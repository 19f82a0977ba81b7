#pragma once
// "Translation Utility": the editor of the instrument's display-message table.
// The window holds no table of its own: every action works on the program-wide
// table (translation/message_table.h), so closing and opening it again shows
// the same message.
//
// The shown message goes into the table (StoreCurrentMessage) before every
// action that moves away from it or uses the table; Cancel and the close box
// drop what was typed into it.
#include <QDialog>
#include <cstdint>
#include <string>

#include "translation/translation_file.h"

class HelpLine;
class MessageTextBox;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QToolButton;

class frmTranslation : public QDialog {
    Q_OBJECT
public:
    explicit frmTranslation(QWidget* parent = nullptr);
    ~frmTranslation() override;

    // The editor that is open, or nullptr.
    static frmTranslation* instance();

    // ---------------------------------------------------------------- controls
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* pnlMiniHelp = nullptr;
    QTabWidget* tabTranslation = nullptr;
    // File tab
    QPushButton* cmdNew_Translation = nullptr;
    QPushButton* cmdOpen_Translation = nullptr;
    QPushButton* cmdSave_Translation = nullptr;
    QPushButton* cmdSaveAs_Translation = nullptr;
    // Translate tab
    QLabel* lblEnglish = nullptr;
    QLabel* tbEnglish = nullptr;
    QLabel* lblOther = nullptr;
    MessageTextBox* tbOther = nullptr;
    QLabel* lblComment = nullptr;
    MessageTextBox* tbComment = nullptr;
    QToolButton* cmdPrevious = nullptr;
    QToolButton* cmdNext = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QPushButton* cmdGoto = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLabel* lblMessage = nullptr;  // "Msg #"
    QLabel* lblMessageNum = nullptr;
    QLabel* lblOf = nullptr;       // " of "
    QLabel* lblMessageTotal = nullptr;
    QLabel* lblPath = nullptr;
    // Comm tab
    QPushButton* cmdUpload_Fragments = nullptr;
    QPushButton* cmdDownload_Fragments = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrint_Setup = nullptr;
    // Menus
    QMenuBar* menuBar = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFilePrintSetup = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuTranslate = nullptr;
    QAction* mnuTranslatePrevious = nullptr;
    QAction* mnuTranslateNext = nullptr;
    QAction* mnuTranslateSearch = nullptr;
    QAction* mnuTranslateGoto = nullptr;
    QMenu* mnuCommunication = nullptr;
    QAction* mnuCommUpload = nullptr;
    QAction* mnuCommDownload = nullptr;

    // ---------------------------------------------------------------- actions
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdNew_Translation_Click();
    void cmdOpen_Translation_Click();
    void cmdSave_Translation_Click();
    void cmdSaveAs_Translation_Click();
    void cmdUpload_Fragments_Click();
    void cmdDownload_Fragments_Click();
    void cmdPrint_Click();
    void cmdPrint_Setup_Click();
    void cmdNext_MouseDown();
    void cmdPrevious_Click();
    void cmdGoto_Click();
    void cmdSearch_Click();
    void HScroll1_Change();

    // The shown texts into record gMsgIndex; an edit sets gTransChanged.
    void StoreCurrentMessage();
    // The shown texts become the copies edits are measured against.
    void SnapshotCurrentMessage();
    // Shows message gMsgIndex (the start hint while there is no table).
    void ShowCurrentMessage();

    // Asks "Save current changes?" when the table holds unsaved changes.
    // Returns whether the asking action may go on: not after Cancel, and not
    // after a Yes whose save failed or was cancelled unless `goOnAfterFailedSave`.
    bool askSaveChanges(bool goOnAfterFailedSave);

    // The help sentence of a control ("" for none).
    std::string helpText(const QObject* control) const;

    // The start hint shown while no table is loaded.
    static constexpr const char* kHintEnglish = "To start, open a translation file or";
    static constexpr const char* kHintOther = "upload English from the unit";

private:
    void buildWindow();
    void buildMenus();
    void wireHelp();
    void refreshScrollBar(bool setValue);
    void showPath();
    void showTotal();
    bool needTable();
    bool saveTable();
    bool printListing();

    HelpLine* help_ = nullptr;
    TransFileType fileType_;
};

// The file dialog of the editor over `parent`: opens (an existing file) or
// saves (asking before overwriting) with the model's file type, starting at
// gTransFile. A chosen file becomes gTransFile and its name part
// gTransFileName, which is returned; "" when cancelled (nothing changes).
std::string ShowTranslationFileDialog(QWidget* parent, bool save);

// Opens the editor from the main window: modally, or modeless when the caller
// set gShowModelessOnce and no model is preset. An editor already open comes
// to the front instead.
void OpenTranslationEditor(QWidget* parent);

// The main window's close request: with unsaved changes in the table (an open
// editor's shown message counted) the editor's save prompt asks first. False
// keeps the program running (Cancel, or a save that did not happen).
bool TransQueryExit(QWidget* parent);
