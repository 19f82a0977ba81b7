// Placeholders until the link's pieces land.
#include "link/link.h"

// Every call gives the same device id, "d00".
std::string fnDeviceId() { return "d00"; }
// Fails with an empty reply and sets gReplyStatus to -1; no other function here writes a global.
bool fnReadItem(const std::string&, const std::string&, std::string& reply) { reply.clear(); gReplyStatus = -1; return false; }
bool fnModifyItem(const std::string&, const std::string&, const std::string&) { return false; }
bool fnReadExchange(const std::string&, const std::string&, std::string& reply) { reply.clear(); return false; }
bool fnModifyExchange(const std::string&, const std::string&, const std::string&, std::string& reply) { reply.clear(); return false; }
bool fnCommWriteRead(const std::string&, std::string& reply, bool) { reply.clear(); return false; }
void fnResyncComm() {}
int16_t fnReplyCode(const std::string&) { return 0; }
bool fnEstablishComm(const std::string&, bool) { return false; }
int16_t fnReadVersionGeneration(const std::string&) { return 0; }
bool fnOpenCommPort(int16_t, const std::string&) { return false; }
void fnCloseCommPort() {}
void fnApplyTemplateCommSettings() {}
bool fnApplyCommSettings(int16_t&, int32_t, const std::string&) { return false; }
void fnResetCommPort() {}
bool fnCommPortOpen() { return false; }
int16_t fnCommPortNumber() { return 0; }
std::string fnCommPortSettings() { return {}; }
// Gives -1 for every baud rate, while the other numeric queries here give 0.
int32_t fnReplyTimeForBaud(int32_t) { return -1; }
int16_t fnNetConnect(const std::string&, const std::function<void(const std::string&)>&, int16_t) { return 0; }
void fnNetClose() {}
// Always "Closed", whatever fnNetConnect was called with.
std::string fnNetStateText() { return "Closed"; }
void fnSetConnectType(const std::string&, int16_t) {}
// The one answer here taken from state: it follows gConnectType, so choosing the network connect
// type is reported as selected.
bool fnNetworkSelected() { return gConnectType == kConnectNetwork; }
void fnCommTrace(const std::string&) {}
int16_t fnOpenViewLog() { return 0; }
void fnCloseViewLog() {}
std::string fnViewLogPath() { return {}; }
bool fnIsSecretItem(const std::string&) { return false; }
