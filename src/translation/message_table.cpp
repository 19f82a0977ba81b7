/*
 * Defines the message count and both transfer-mode flags, with a reset that zeroes all three.
 */
#include "translation/message_table.h"

#include "platform/reset.h"

int16_t gMsgCount = 0;
bool gMsgUploadMode = false;
bool gMsgDownloadMode = false;

namespace {
const bool registered = plat::registerStateReset([] {
    gMsgCount = 0;
    gMsgUploadMode = false;
    gMsgDownloadMode = false;
});
} // namespace
