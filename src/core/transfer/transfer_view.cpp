#include "transfer/transfer_view.h"

#include "document/showrpt.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "transfer/transfer_engine.h"

namespace xfer {

void TransferView::start() {
    bar_ = 0;
    total_ = 0;
    errorAdded_ = false;
    notify(Change::Bar);
}

void TransferView::setBar(double value) {
    bar_ = value < 0 ? 0 : (value > 100 ? 100 : value);
    notify(Change::Bar);
}

std::string TransferView::percentText() const { return fnStr(static_cast<long>(bar_)) + "%"; }

void TransferView::clearStatus() {
    status_.clear();
    notify(Change::Status);
}

void TransferView::addStatus(const std::string& line) {
    status_.push_back(line);
    notify(Change::Status);
}

void TransferView::clearErrors() {
    errors_.clear();
    selected_ = -1;
    notify(Change::Errors);
}

void TransferView::addError(const std::string& line) {
    errors_.push_back(line);
    selected_ = static_cast<int>(errors_.size()) - 1;
    errorAdded_ = true;
    notify(Change::Errors);
}

void TransferView::setStopping(bool stopping) {
    if (stopping_ == stopping) return;
    stopping_ = stopping;
    notify(Change::Status);
}

void TransferView::reset() {
    bar_ = 0;
    total_ = 0;
    status_.clear();
    errors_.clear();
    selected_ = -1;
    errorAdded_ = false;
    stopping_ = false;
}

TransferView& uploadView() {
    static TransferView v;
    return v;
}

TransferView& downloadView() {
    static TransferView v;
    return v;
}

namespace {
const bool registered = plat::registerStateReset([] {
    uploadView().reset();
    downloadView().reset();
});
// The link sits below the transfers, so its version probe cannot name a view.
// The route is set here, beside the upload view: whatever can look at that
// view links this file and so has the route.
const bool routed = (rpt::setReadErrorSink([](const std::string& line) { readErrorView().addError(line); }), true);
} // namespace

} // namespace xfer
