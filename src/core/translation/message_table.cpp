#include "translation/message_table.h"

#include "platform/reset.h"

namespace {
struct MessageTableState {  // the translation table's globals, at their start values
    std::array<MessageRecord, kMaxMessages + 1> messages;
    int16_t msgCount = 0;
    int16_t msgIndex = 0;
    bool transChanged = false;
    std::string transFile;
    std::string transFileName;
    std::string snapEnglish, snapOther, snapComment;
    bool msgUploadMode = false;
    bool msgDownloadMode = false;
    bool msgUploadDone = false;
    int16_t englishSource = kEnglishFromFile;
    std::string searchText;
    int16_t searchEnglish = 0, searchOther = 0, searchComment = 0;
};
MessageTableState state;
} // namespace

std::array<MessageRecord, kMaxMessages + 1>& gMessages = state.messages;
int16_t& gMsgCount = state.msgCount;
int16_t& gMsgIndex = state.msgIndex;
bool& gTransChanged = state.transChanged;
std::string& gTransFile = state.transFile;
std::string& gTransFileName = state.transFileName;
std::string& gSnapEnglish = state.snapEnglish;
std::string& gSnapOther = state.snapOther;
std::string& gSnapComment = state.snapComment;
bool& gMsgUploadMode = state.msgUploadMode;
bool& gMsgDownloadMode = state.msgDownloadMode;
bool& gMsgUploadDone = state.msgUploadDone;
int16_t& gEnglishSource = state.englishSource;
std::string& gSearchText = state.searchText;
int16_t& gSearchEnglish = state.searchEnglish;
int16_t& gSearchOther = state.searchOther;
int16_t& gSearchComment = state.searchComment;

MessageTableEvents& messageTableEvents() {
    // Never destroyed: windows may still disconnect from it while the program ends.
    static auto* events = new MessageTableEvents;
    return *events;
}

void ShowMsgTotal() { emit messageTableEvents().totalChanged(); }

void ShowTransPath() { emit messageTableEvents().pathChanged(); }

// The signal connections are wiring, not state: the editor's go with it, and
// the transfer windows register theirs once.
namespace {
const bool registered = plat::registerStateReset([] { state = {}; });
} // namespace
