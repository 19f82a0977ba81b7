#include "translation/message_table.h"

#include "platform/reset.h"

std::array<MessageRecord, kMaxMessages + 1> gMessages;
int16_t gMsgCount = 0;
int16_t gMsgIndex = 0;
bool gTransChanged = false;
std::string gTransFile;
std::string gTransFileName;
std::string gSnapEnglish, gSnapOther, gSnapComment;
bool gMsgUploadMode = false;
bool gMsgDownloadMode = false;
bool gMsgUploadDone = false;
int16_t gEnglishSource = kEnglishFromFile;
std::string gSearchText;
int16_t gSearchEnglish = 0, gSearchOther = 0, gSearchComment = 0;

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
const bool registered = plat::registerStateReset([] {
    gMessages.fill(MessageRecord{});
    gMsgCount = 0;
    gMsgIndex = 0;
    gTransChanged = false;
    gTransFile.clear();
    gTransFileName.clear();
    gSnapEnglish.clear();
    gSnapOther.clear();
    gSnapComment.clear();
    gMsgUploadMode = false;
    gMsgDownloadMode = false;
    gMsgUploadDone = false;
    gEnglishSource = kEnglishFromFile;
    gSearchText.clear();
    gSearchEnglish = gSearchOther = gSearchComment = 0;
});
} // namespace
