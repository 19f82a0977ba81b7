/*
 * Finds the readable form of a help file in the help folder beside the program and opens it. The
 * name's folder and extension are dropped, then a .html file and after it a .pdf file with the
 * same base name is looked for, ignoring letter case. A viewer set with setHelpViewer opens the
 * file when one is set; otherwise the desktop's handler for the file is used.
 */
#include "main/main_help.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "platform/text.h"

namespace {
std::function<bool(const std::string&)>& viewer() {
    // This function-local static starts empty, which means the desktop handler is used.
    static std::function<bool(const std::string&)> v;
    return v;
}

// For example, "x\\ZR1HLP.HLP" gives "ZR1HLP". A leading dot, as in ".hlp", is kept, because dot
// must be past position 0.
std::string baseName(const std::string& name) {
    std::string b = name;
    const size_t slash = b.find_last_of("/\\");
    if (slash != std::string::npos) b = b.substr(slash + 1);
    const size_t dot = b.rfind('.');
    if (dot != std::string::npos && dot > 0) b = b.substr(0, dot);
    return b;
}
} // namespace

std::string findHelpFile(const std::string& programFolder, const std::string& helpFileName) {
    const std::string base = baseName(helpFileName);
    // A name that is empty or only a folder finds nothing.
    if (base.empty()) return {};
    // Folder paths are kept as the system gives them (UTF-8).
    const QDir dir(QString::fromStdString(programFolder) + "/help");
    const QStringList entries = dir.entryList(QDir::Files | QDir::Readable);
    // The extension loop is the outer loop, so a .html file wins over a .pdf file even when the
    // .pdf comes first in the folder listing.
    for (const char* ext : {".html", ".pdf"}) {
        const QString wanted = toQ(base + ext);
        for (const QString& e : entries)
            if (e.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(e).toStdString();
    }
    return {};
}

bool openHelpFile(const std::string& programFolder, const std::string& helpFileName) {
    const std::string path = findHelpFile(programFolder, helpFileName);
    if (path.empty()) return false;
    // The viewer's own result is returned, so false can also mean that the viewer refused the
    // file.
    if (viewer()) return viewer()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void setHelpViewer(std::function<bool(const std::string&)> v) { viewer() = std::move(v); }
