/*
 * Reads and writes the per-user settings through a QSettings object opened anew for each call: on
 * the INI file given by setSettingsFile when one is set, otherwise on the per-user INI file. Each
 * write ends with sync(), so the file is written before the call returns. Serial device paths are
 * stored under SerialPorts/COMn only when they differ from the default. The two file-level strings
 * redirect the settings file and the data folder.
 */
#include "platform/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace plat {
namespace {

std::string gSettingsFile;
std::string gDataFolder;

std::unique_ptr<QSettings> openSettings() {
    if (!gSettingsFile.empty())
        return std::make_unique<QSettings>(QString::fromStdString(gSettingsFile), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "flowsetup", "flowsetup");
}

QString portKey(int port) { return QStringLiteral("SerialPorts/COM%1").arg(port); }

} // namespace

std::string defaultSerialDevicePath(int port) {
    // Port 1 maps to /dev/ttyS0; port 0 and negative ports fall back to /dev/ttyS0 as well.
    return "/dev/ttyS" + std::to_string(port > 0 ? port - 1 : 0);
}

std::string serialDevicePath(int port) {
    const QString v = openSettings()->value(portKey(port)).toString();
    // A stored empty value counts as missing and gives the default path.
    return v.isEmpty() ? defaultSerialDevicePath(port) : v.toStdString();
}

void setSerialDevicePath(int port, const std::string& path) {
    auto s = openSettings();
    // An empty path or the default itself removes the key instead of storing it.
    if (path.empty() || path == defaultSerialDevicePath(port))
        s->remove(portKey(port));
    else
        s->setValue(portKey(port), QString::fromStdString(path));
    s->sync();
}

std::string userSetting(const std::string& key, const std::string& def) {
    const QVariant v = openSettings()->value(QString::fromStdString(key));
    // Only an absent key gives def; a key stored with an empty value returns "".
    return v.isValid() ? v.toString().toStdString() : def;
}

void setUserSetting(const std::string& key, const std::string& value) {
    auto s = openSettings();
    s->setValue(QString::fromStdString(key), QString::fromStdString(value));
    s->sync();
}

std::string userDataFolder() {
    QString dir = QString::fromStdString(gDataFolder);
    if (dir.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // Falls back to ~/.local/share when Qt reports no writable location.
        dir = (base.isEmpty() ? QDir::homePath() + "/.local/share" : base) + "/flowsetup";
    }
    QDir().mkpath(dir);
    return dir.toStdString();
}

void setSettingsFile(const std::string& path) { gSettingsFile = path; }
void setUserDataFolder(const std::string& folder) { gDataFolder = folder; }

} // namespace plat
