#pragma once
// What loading a template asks of the main window and of the PC link. The
// setup layer never calls up into those layers: the main window and the link
// fill these hooks when they start. Until then each hook does the least that
// keeps a load meaningful (flags set, nothing shown, no port opened), which is
// also what the tests and the fuzz target run with.
#include <cstdint>
#include <functional>
#include <string>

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

struct TemplateHooks {
    // Presses an option button: exactly one click (flag toggled, caption, menu
    // check mark, page refresh). The loader calls it directly, not through the
    // command guard, so a load in progress does not refuse its own presses.
    // Least: toggles the flag (the three-relays button only on family ZR2).
    std::function<void(OptionButton)> pressOptionButton;

    // Shows the link kind the PC address selects (kind 0: derived from the
    // address; 1 network; 2 serial cable; other: none shown).
    // Least: remembers the kind for connectType().
    std::function<void(const std::string& address, int16_t kind)> setConnectType;
    // The link kind shown: 0 modem, 1 network, 2 serial cable, -1 none.
    std::function<int16_t()> connectType;

    // Caption and text colour of the PC link label (lblModemMsg2). Least: nothing.
    std::function<void(const std::string& caption)> setLinkLabelText;
    std::function<void(uint32_t colour)> setLinkLabelColour;
    // Shows the network link's state text in the status label (lblModemMsg).
    // Least: nothing.
    std::function<void()> showNetState;
    // Connects to the address for the load's connect test, reporting in the
    // status label; true when connected. Least: false (no network yet).
    std::function<bool(const std::string& address)> netConnect;
    // Closes the test connection. Least: nothing.
    std::function<void()> netClose;
    // Opens the PC serial port with the settings just loaded. Least: nothing.
    std::function<void()> applyTemplateCommSettings;

    // Where the PC-side link settings that travel in a template's SystemComm
    // section live: the address field (empty: serial cable; with a '.':
    // network; else a modem dial string) and the modem hang-up delay in
    // seconds. The link owns them and points these at its own globals.
    // Least: a store of the setup layer.
    std::function<std::string&()> pcAddress;
    std::function<int16_t&()> pcHangUpDelay;

    // The check met a model number it has no family for and has told the
    // person so. The model choice makes this unreachable; the guard ends the
    // program (freeing the instrument link first). Least: ends the process.
    std::function<void()> unknownModel;
};

// The hooks in force. Assign members to fill them; resetTemplateHooks() puts
// the least behaviour back (plat::resetAllState() does that too).
TemplateHooks& templateHooks();
void resetTemplateHooks();
