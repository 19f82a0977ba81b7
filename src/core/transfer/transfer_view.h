#pragma once
// What a transfer window shows, kept for the whole run whether a window shows
// it or not: the progress bar, the exact running total behind it, the percent
// label, the status lines and the error lines with the selected one. There is
// one view per direction (uploadView(), downloadView()). The engine and the
// item groups write here and never create a window; the transfer windows bind
// to a view through its listener and draw what it holds.
//
// Framework API for the transfer windows and drivers:
// - start() before the first item of a run: bar 0, total 0, label "0%", and
//   errorAdded() cleared. The lists are left alone (a driver clears them when
//   its window's Part says so: clearStatus(), clearErrors()).
// - bar() is a real value 0..100 that the bar shows as a whole percent;
//   percentText() is the label ("37%"). setBar() clamps into 0..100.
// - total() is the exact running total of a setup transfer in single precision,
//   the same precision as gUploadProgressStep / gDownloadProgressStep; it may
//   pass 100 while the bar stays at 100.
// - addError() appends a line and selects it (selectedError() is its index);
//   errorAdded() tells whether an error line came since start().
// - setListener(): called after every change with what changed; a window
//   redraws that part. One listener per view; nullptr unbinds.
// - setStopping(): from a Stop until the run has ended, a window shows in
//   its status list only that the run is stopping (comm::kStoppingText);
//   the lines the run writes meanwhile are kept and shown once it is over.
#include <functional>
#include <string>
#include <vector>

namespace xfer {

class TransferView {
public:
    enum class Change { Bar, Status, Errors };

    void start();

    double bar() const { return bar_; }
    void setBar(double value);
    float total() const { return total_; }
    void setTotal(float total) { total_ = total; }
    // The whole part of the bar followed by "%".
    std::string percentText() const;

    const std::vector<std::string>& status() const { return status_; }
    void clearStatus();
    void addStatus(const std::string& line);

    const std::vector<std::string>& errors() const { return errors_; }
    int selectedError() const { return selected_; }  // -1: none
    void clearErrors();
    void addError(const std::string& line);
    bool errorAdded() const { return errorAdded_; }

    bool stopping() const { return stopping_; }
    void setStopping(bool stopping);

    void setListener(std::function<void(Change)> listener) { listener_ = std::move(listener); }

    // Everything back to a fresh view (lists emptied, listener kept).
    void reset();

private:
    void notify(Change c) const {
        if (listener_) listener_(c);
    }
    double bar_ = 0;
    float total_ = 0;
    std::vector<std::string> status_;
    std::vector<std::string> errors_;
    int selected_ = -1;
    bool errorAdded_ = false;
    bool stopping_ = false;
    std::function<void(Change)> listener_;
};

// The upload window's view (frmUpload: pnlPercentage, LabelPercentDone, lstStatus, lstError).
TransferView& uploadView();
// The download window's view (frmDownload: the controls of the same names).
TransferView& downloadView();

} // namespace xfer
