/*
 * Reads the first line of the start-up file in the program folder and turns it into the data
 * folder. readStartupLine yields the raw line, folderFromStartupLine pulls the folder text out of
 * it, and resolveDataFolder makes that text absolute and falls back to the program folder.
 * Conversions go through QFile's encodeName and decodeName, so paths keep the byte form the file
 * system uses.
 */
#include "main/startup_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/profile.h"
#include "platform/text.h"

std::string folderFromStartupLine(const std::string& line) {
    // The marker may sit anywhere in the line: only whether it is present is tested. The cut that
    // follows counts from the start of the trimmed line.
    if (line.find("[fp]") == std::string::npos) return "";
    return fnMid(fnPrintableOnly(fnTrim(line)), 5);
}

// Paths are kept as the bytes the system takes.
namespace {
QString qPath(const std::string& path) { return QFile::decodeName(path.c_str()); }
std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }
} // namespace

std::string resolveDataFolder(const std::string& folderText, const std::string& programFolder) {
    if (folderText.empty()) return programFolder;
    QString folder = qPath(plat::nativeRelative(folderText));
    // A relative text is joined to the program folder; cleanPath then folds "." and ".." and
    // doubled separators, so "/opt/app" with "data/../tpl" gives "/opt/app/tpl".
    if (QDir::isRelativePath(folder)) folder = qPath(programFolder) + "/" + folder;
    folder = QDir::cleanPath(folder);
    // A text naming a file or a folder that does not exist gives the program folder, not an error.
    if (!QFileInfo(folder).isDir()) return programFolder;
    return nativePath(folder);
}

bool readStartupLine(const std::string& programFolder, std::string& line, std::string* why) {
    QFile file(qPath(plat::findFileNoCase(programFolder, kStartupFileName)));
    if (!file.open(QIODevice::ReadOnly)) {
        if (why) *why = fromQ(file.errorString());
        return false;
    }
    const QByteArray first = file.readLine();
    // readLine gives an empty array both at end of file and on a read error; the error state tells
    // the two apart for *why.
    if (first.isEmpty()) {
        if (why) *why = file.error() != QFileDevice::NoError ? fromQ(file.errorString()) : "The file is empty.";
        return false;
    }
    line.assign(first.constData(), static_cast<std::size_t>(first.size()));
    // readLine keeps the line break, and a CRLF line ends at its CR. A first line holding only a
    // break becomes "" and still counts as read.
    line = line.substr(0, line.find_first_of("\r\n"));
    return true;
}
