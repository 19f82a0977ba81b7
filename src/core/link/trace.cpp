// The communication trace: the report window (while it takes lines) and the view log.
#include "link/link.h"
#include "link/link_internal.h"

#include "platform/settings.h"
#include "document/showrpt.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FILE* gViewLog = nullptr;

void stopViewLog(const std::string& why) {
    if (gViewLog) std::fclose(gViewLog);
    gViewLog = nullptr;
    gViewLogFile = 0;
    comm::showStatus("View log off: " + fnViewLogPath() + ": " + why);
}

} // namespace

std::string fnViewLogPath() { return plat::userDataFolder() + "/Rqv_View.Log"; }

int16_t fnOpenViewLog() {
    fnCloseViewLog();
    const std::string path = fnViewLogPath();
    // Only the user may read it: it shows everything said to the instrument.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        const std::string why = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        stopViewLog(why);
        return 0;
    }
    gViewLog = ::fdopen(fd, "wb");
    if (!gViewLog) {
        ::close(fd);
        stopViewLog(std::strerror(errno));
        return 0;
    }
    gViewLogFile = 1;
    return gViewLogFile;
}

void fnCloseViewLog() {
    if (gViewLog) std::fclose(gViewLog);
    gViewLog = nullptr;
    gViewLogFile = 0;
}

void fnCommTrace(const std::string& line) {
    if (gReportShown) AppendReportLine(line);
    if (gViewLogFile == 0 || !gViewLog) return;
    if (std::fputs(line.c_str(), gViewLog) < 0 || std::fputs("\r\n", gViewLog) < 0 || std::fflush(gViewLog) != 0)
        stopViewLog(std::strerror(errno));
}

bool fnIsSecretItem(const std::string& item) {
    // The operator and supervisor access codes, in any of the item forms.
    return item.size() == 6 && (item.compare(1, 5, "03,02") == 0 || item.compare(1, 5, "03,03") == 0);
}
