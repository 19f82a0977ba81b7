#pragma once
// What loading a template tells the main window and the PC link. The setup
// layer never calls up into those layers: it emits, and they connect.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/answerer.h"
#include "setup/program_state.h"

struct TemplateFileDialogRequest;  // setup/template_list.h

// The option buttons of the main window's "Misc" page that a template sets.
enum class OptionButton : int16_t {
    NetworkCard,  // btnNetworkCard, FLAG_NETWORK_CARD
    Stacking,     // btnStacking, FLAG_STACKING
    NX19,         // btnNX19, FLAG_NX19
    PeakDemand,   // cmdOptions_PeakDemand, FLAG_PEAK_DEMAND
    ThreeRelays,  // cmdOptions_ThreeRelays, FLAG_THREE_RELAYS
};

// Text colours of the link label, in the old blue-green-red order.
constexpr uint32_t kLinkLabelBlue = 0xC00000;
constexpr uint32_t kLinkLabelRed = 0x0000FF;

// The PC-side link settings that travel in a template's SystemComm section.
// The setup layer owns them because loading and saving a template reads and
// writes them; the link uses them. The address field: "" serial cable, a
// dotted address & "P" & port the network, anything else a telephone number
// (the modem's dial string).
extern std::string& gModemPCPhoneNum;
extern int16_t& gModemPCHangUpDelay;  // seconds

// What the setup layer (loading a template, the template list, the model
// choice, the caption) tells the main window and the PC link, and the few
// answers it needs back (from them and from the open flow input editor). The loader calls the functions below; each does the
// least that keeps a load meaningful (flags set, the kind remembered, nothing
// shown, no port opened), which is all that happens with no window and no
// link connected (the tests and the fuzz target run so). The main window and
// the link connect to the signals when they start.
class TemplateService : public QObject {
    Q_OBJECT
public:
    // One click on an option button: toggles the flag (the three-relays
    // button only on family ZR2), then optionButtonPressed tells the main
    // window, which shows the new state (caption, menu check mark, page
    // refresh). The loader calls it directly, not through the command guard,
    // so a load in progress does not refuse its own presses.
    void pressOptionButton(OptionButton button);

    // Selects the link kind the PC address gives (kind 0: derived from the
    // address; 1 network; 2 serial cable; other: none shown): remembered for
    // connectType(), then connectTypeSelected lets the link show it.
    void setConnectType(const std::string& address, int16_t kind);
    // The link kind shown: 0 modem, 1 network, 2 serial cable, -1 none.
    int16_t connectType() const { return connectType_; }
    // The link tells the kind it shows whenever it changes.
    void noteConnectType(int16_t kind) { connectType_ = kind; }

    // Connects to the address for the load's connect test, reporting in the
    // status label; true when connected. One answerer, the link's; without
    // one: false (no network yet).
    void setNetConnect(QObject* context, std::function<bool(const std::string&)> connect) {
        netConnect_.set(context, std::move(connect));
    }
    bool netConnect(const std::string& address) const { return netConnect_.ask(false, address); }

    // The check met a model number it has no family for and has told the
    // person so. The model choice makes this unreachable; the guard ends the
    // program (freeing the instrument link first) unless someone listens to
    // unknownModelMet.
    void unknownModel();

    // Shows the file dialog; returns the path or "" for cancel. One answerer,
    // the window layer's; without one: "" (cancel).
    using FileDialog = std::function<std::string(const TemplateFileDialogRequest&)>;
    void setFileDialog(QObject* context, FileDialog show) { fileDialog_.set(context, std::move(show)); }
    std::string showFileDialog(const TemplateFileDialogRequest& request) const {
        return fileDialog_.ask(std::string(), request);
    }
    // Shows the template window modally and returns when it has closed. One
    // answerer; without one nothing is shown, so nothing is chosen.
    void setSelectTemplateWindow(QObject* context, std::function<void()> show) {
        selectTemplateWindow_.set(context, std::move(show));
    }
    void showSelectTemplateWindow() const { selectTemplateWindow_.tell(); }
    // Presses the main window's cmdTpl_SaveAs button (Save As) and returns
    // when the save is over; false when no window can save.
    void setSaveAs(QObject* context, std::function<void()> press) { saveAs_.set(context, std::move(press)); }
    bool pressSaveAs() const { return saveAs_.tell(); }
    // The flow input editor's current list picks, for the linearization
    // headings. One answerer, the open flow input editor's; without one:
    // nothing selected.
    void setFlowInputListSel(QObject* context, std::function<FlowInputListSel()> answer) {
        flowInputListSel_.set(context, std::move(answer));
    }
    bool hasFlowInputListSel() const { return static_cast<bool>(flowInputListSel_); }
    FlowInputListSel flowInputListSel() const { return flowInputListSel_.ask(FlowInputListSel{}); }

    // Connections and answerers dropped, the kind forgotten (the state reset).
    void reset();

signals:
    void optionButtonPressed(OptionButton button);
    void connectTypeSelected(const std::string& address, int16_t kind);
    // Caption and text colour of the PC link label (lblModemMsg2).
    void linkLabelTextChanged(const std::string& caption);
    void linkLabelColourChanged(uint32_t colour);
    // The network link's state text is to show in the status label (lblModemMsg).
    void netStateShowRequested();
    // The load's test connection is to close.
    void netCloseRequested();
    // The PC serial port is to open with the settings just loaded.
    void commSettingsLoaded();
    void unknownModelMet();
    // The main window's caption is to read `caption`.
    void mainCaptionChanged(const std::string& caption);
    // The main window is to show the model's icon: 0 the OEM model's
    // picture, 1 the maker's.
    void modelIconChanged(int16_t iconIndex);
    // The main window's login button is to be pressed once.
    void loginPressRequested();

private:
    int16_t connectType_ = -1;
    plat::Answerer<bool(const std::string&)> netConnect_;
    plat::Answerer<std::string(const TemplateFileDialogRequest&)> fileDialog_;
    plat::Answerer<void()> selectTemplateWindow_;
    plat::Answerer<void()> saveAs_;
    plat::Answerer<FlowInputListSel()> flowInputListSel_;
};

TemplateService& templateService();
