#pragma once
// The instrument's display-message table as the translation editor and the
// message transfers share it. The translation editor owns the table; the
// transfer windows move it to and from the instrument.
//
// Message n is record n of gMessages (n = 1..gMsgCount, at most 1800); record 0
// belongs to no message. The table, the count, the shown message and the
// changed flag live for the whole run: closing the editor keeps them.
// (gTransInitPending, which the main window sets at start-up so that the first
// opening of the editor starts from an empty table, is with the other start-up
// state in setup/state.h.)
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/answerer.h"

class QWidget;

// One display message: Windows-1252 texts, each a single line.
struct MessageRecord {
    std::string English;  // the instrument's own text; never typed in the editor
    std::string Other;    // the translation
    std::string Comment;  // the translator's note; only in the program and in files
};

// The most messages the table holds.
constexpr int16_t kMaxMessages = 1800;

// Records 0..1800.
extern std::array<MessageRecord, kMaxMessages + 1>& gMessages;

// Messages in the table (0: no table).
extern int16_t& gMsgCount;
// The message shown in the editor, 1..gMsgCount; 0 while no table is loaded.
extern int16_t& gMsgIndex;
// The table holds changes that are not saved.
extern bool& gTransChanged;
// The translation file: a full file path, or the data folder while the table
// comes from no file.
extern std::string& gTransFile;
// The name part of the file last opened or saved in the editor; empty while
// the table comes from no file (at the start and after a message upload).
extern std::string& gTransFileName;

// The three texts the editor showed when it last showed a message; a shown
// text that differs from its copy is an edit.
extern std::string &gSnapEnglish, &gSnapOther, &gSnapComment;

// Set by the translation editor before it opens the upload or the download
// window: the window then moves the message table instead of the setup. The
// window clears its flag when it closes.
extern bool& gMsgUploadMode;
extern bool& gMsgDownloadMode;
// Cleared by the editor before it opens the upload window; set by the message
// upload when it starts, so the editor knows a new table arrived.
extern bool& gMsgUploadDone;

// Where the English texts of a new translation come from (the editor's New).
enum EnglishSource : int16_t { kEnglishFromUnit = -1, kEnglishFromFile = 0, kEnglishCancelled = 1 };
extern int16_t& gEnglishSource;

// The last search the user accepted: the text as typed and the three fields
// searched (0 clear, 1 ticked).
extern std::string& gSearchText;
extern int16_t &gSearchEnglish, &gSearchOther, &gSearchComment;

// --- the editor's labels and the transfer windows in message mode --------

// lblMessageTotal shows gMsgCount / lblPath shows gTransFile, when the editor
// is open (nothing happens otherwise).
void ShowMsgTotal();
void ShowTransPath();

class MessageTableEvents : public QObject {
    Q_OBJECT
public:
    // Show the upload / the download window modally over `parent` and return
    // when it has closed; the editor sets the mode flags first. The transfer
    // windows register how they open; until they do, the editor's Upload and
    // Download stay disabled.
    using WindowOpener = std::function<void(QWidget* parent)>;
    void setUploadWindow(QObject* context, WindowOpener open) { upload_.set(context, std::move(open)); }
    void setDownloadWindow(QObject* context, WindowOpener open) { download_.set(context, std::move(open)); }
    bool hasUploadWindow() const { return static_cast<bool>(upload_); }
    bool hasDownloadWindow() const { return static_cast<bool>(download_); }
    void showUploadWindow(QWidget* parent) const { upload_.tell(parent); }
    void showDownloadWindow(QWidget* parent) const { download_.tell(parent); }

signals:
    // The editor's labels are to follow the table (the open editor connects).
    void totalChanged();
    void pathChanged();

private:
    plat::Answerer<void(QWidget*)> upload_;
    plat::Answerer<void(QWidget*)> download_;
};
MessageTableEvents& messageTableEvents();
