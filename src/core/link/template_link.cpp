// Loading a template applies the PC link settings it holds: the link kind,
// the short connect test of a network link, and the serial port settings.
// The setup layer emits these; the link answers them here.
#include "link/template_link.h"

#include "link/link.h"
#include "link/modem.h"
#include "setup/template_service.h"

void connectTemplateLink() {
    // The connections' context: a fresh one drops the earlier connections,
    // so each load reaches the link once however often the program starts.
    static QObject* link = nullptr;
    delete link;
    link = new QObject;
    TemplateService& s = templateService();
    QObject::connect(&s, &TemplateService::connectTypeSelected, link, [](const std::string& address, int16_t kind) {
        fnSetConnectType(address, kind);
        fnModemWake();  // the modem menus follow the loaded address
    });
    // The kind the loader sees is the one the link shows, whoever selected it.
    s.noteConnectType(gConnectType);
    QObject::connect(&comm::linkStatus(), &comm::LinkStatus::connectTypeShown, link,
                     [](int16_t kind) { templateService().noteConnectType(kind); });
    s.setNetConnect(link, [](const std::string& address) { return fnNetConnect(address) == 1; });
    QObject::connect(&s, &TemplateService::netCloseRequested, link, [] { fnNetClose(); });
    QObject::connect(&s, &TemplateService::commSettingsLoaded, link, [] { fnApplyTemplateCommSettings(); });
}
