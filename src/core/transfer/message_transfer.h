#pragma once
// The message-table transfers: UploadMessages fetches the instrument's display
// messages into the translation table (gMessages, translation/message_table.h),
// English always and the other language when the person asked for both;
// DownloadMessages sends the table back. They run from the Start buttons of the
// transfer windows in message mode and report into the transfer views
// (transfer_view.h) like every other transfer.
//
// Record r of the table is the instrument's message r - 1, item "M" & the
// message number in four digits. Messages 666 to 671 (records 667 to 672) are
// reserved on the instrument: the upload never reads them and the download
// always sends them as a single blank.
//
// Both stop the instrument's flow calculations once connected, and read its
// display language before they switch it; however they end, the language is
// put back and the calculations started again, as far as the instrument
// still answers. The result is decided before those closing writes (the last
// series done, or the way out taken): a Stop under them changes nothing. A
// message that fails is listed and the series goes on, but an instrument that
// replies to none of the attempts at three messages in a row
// (an echo is no reply) is taken as lost: the series ends there, failed. A
// transfer that missed any message ends failed or incomplete with the count
// of messages not transferred, never with the lines of a complete one.
// Neither ever shrinks the editor's table: a failed or zero count
// read leaves gMsgCount alone, and the download leaves gMsgCount as the table
// has it.
//
// Owns the upload window's message options (messageUploadOptions()).
#include <functional>
#include <string>

void UploadMessages();
void DownloadMessages();
// The same for the instrument deviceId ("d01") names: the window hands the id
// it checked; the plain forms address the unit of the setup.
void UploadMessages(const std::string& deviceId);
void DownloadMessages(const std::string& deviceId);

namespace xfer {

// The upload window's two message options, chEnglish and chBoth, as the
// message upload sees them. The window writes `both` when the person picks an
// option, and binds the options' Enabled state to `enabled` through the
// listener: the upload disables them while its series run.
struct MessageUploadOptions {
    bool both = false;     // chBoth is selected (chEnglish otherwise)
    bool enabled = true;   // both options can be picked
    std::function<void()> listener;

    void setEnabled(bool on) {
        enabled = on;
        if (listener) listener();
    }
};
MessageUploadOptions& messageUploadOptions();

// The instrument's item of message n: "M" & n in four digits ("M0005").
std::string messageItem(int n);

} // namespace xfer
