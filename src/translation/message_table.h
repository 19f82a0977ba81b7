#pragma once
// The instrument's display-message table as the translation editor and the
// message transfers share it. The translation editor owns the table; the
// transfer windows move it to and from the instrument.
#include <cstdint>

// Messages in the table (0: no table).
extern int16_t gMsgCount;
// Set by the translation editor before it opens the upload or the download
// window: the window then moves the message table instead of the setup.
extern bool gMsgUploadMode;
extern bool gMsgDownloadMode;
