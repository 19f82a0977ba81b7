#pragma once
// Shared between the link's own files only.
#include <string>

#include "link/transport.h"

namespace comm {

// True while the network link is the selected one.
bool networkLine();
// The line of the selected link: the socket or the serial line.
Transport& currentLine();
// What a trace line shows in place of an access code.
inline const std::string kSecretMask = "****";
// Shows a text in the main window's status label (when a window listens).
void showStatus(const std::string& text);

} // namespace comm
