#pragma once
// The two whole-setup transfers: UploadSetup reads every group of the setup
// out of the instrument into gSetup, DownloadSetup writes gSetup into it. Both
// run on the user-interface thread from their window's Start, report into
// their direction's view (transfer_view.h) and end early when gCommAbort is
// set (comm::requestStop() sets it together with gUserStop; the link sets it alone when it
// gives up). Once its result is decided (the last group done, or the way out
// taken) a driver settles the series (comm::settleSeries): a later Stop changes nothing.
//
// Owns: the upload's undo copy (UploadUndo), the outcome of the last run of
// each driver, and the "a transfer runs" mark that keeps other instrument
// commands (and the modem's idle hang-up, and the end of the program) waiting.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "setup/setup_record.h"

// Reads the whole setup out of the instrument (see the file comment).
void UploadSetup();
// The same for the instrument deviceId ("d01") names: the window hands the id
// it checked; the plain form addresses the unit of the setup.
void UploadSetup(const std::string& deviceId);
// Closing report of an upload that was stopped or lost the instrument.
void EndUpload();
// Writes the whole setup into the instrument. Whatever way it ends, the
// instrument's serial settings are released ("v14,09" = "0") and flow
// calculations this download stopped are running again.
void DownloadSetup();
void DownloadSetup(const std::string& deviceId);

namespace xfer {

// How the last run of a driver ended.
enum class RunEnd {
    None,         // not run since the window opened
    NoContact,    // the instrument did not answer at connection (or Stop while connecting)
    Aborted,      // stopped, or the link was lost, after the connection
    Failed,       // an unexpected error ended it, or the instrument could not be put back
    Complete,     // went through to the end
};
RunEnd lastUploadEnd();
RunEnd lastDownloadEnd();
// The upload read a sign-on message that is not yet written to the OEM data
// file: that happens only when the uploaded setup is kept.
bool uploadSignOnPending();

// Everything an upload may change, taken before it runs, so that a stopped or
// rejected upload can be undone completely.
struct UploadUndo {
    SetupRecord setup;
    std::array<std::string, 2> signOn;
    bool networkCard = false;

    // Takes the copy now.
    static UploadUndo take();
    // Puts the copy back: the network option pressed back when it differs,
    // flags recomputed, unit lists refilled; the changed flag is the copy's.
    void restore() const;
};
// The uploaded setup is kept: the sign-on lines read go to the OEM data file.
void keepUploadedSetup();

// True while a driver runs (a series of instrument commands).
bool transferRunning();
// Marks a transfer as running for the life of the object.
class TransferScope {
public:
    TransferScope();
    ~TransferScope();
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;
};

// Called at every group check of both drivers with the name of the group just
// done; tests use it to stop or break a transfer at a chosen point.
extern std::function<void(const std::string& group)> gTransferProbe;

} // namespace xfer
