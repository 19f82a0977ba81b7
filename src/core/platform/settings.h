#pragma once
// The program's own per-user settings (an INI file in the per-user config
// folder, through QSettings). Template and other INI-style files never go
// through here: they use the profile functions.
#include <string>

namespace plat {

// The device path of serial port N: the user's choice, by default /dev/ttyS(N-1).
std::string serialDevicePath(int port);
// Stores the user's device path for port N; "" restores the default.
void setSerialDevicePath(int port, const std::string& path);
// The default device path of port N.
std::string defaultSerialDevicePath(int port);

// Any other value of the user's settings ("Group/Key"); def when it is missing.
std::string userSetting(const std::string& key, const std::string& def);
void setUserSetting(const std::string& key, const std::string& value);

// The per-user data folder (created when missing) for files the program makes for itself.
std::string userDataFolder();

// Tests: keep the settings in this file and the data in this folder instead of
// the per-user ones ("" restores them).
void setSettingsFile(const std::string& path);
void setUserDataFolder(const std::string& folder);

} // namespace plat
