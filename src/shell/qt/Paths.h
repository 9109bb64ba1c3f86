#pragma once
// The folders the application keeps its files in, on the XDG layout. Each
// is created (for the owner only) before it is handed out, so a new account
// starts cleanly; an empty answer means it could not be created.
//
//   sharedDocuments()  "Kavren Prefs"                       ~/.config/Kavren
//   preferences()      "kavrenxfer.tmp", "Kavren QUIL Prefs" ~/.config/Kavren
//   makerShared()      "Port Aliases"                       ~/.config/Velmora
//
// XDG_CONFIG_HOME moves them all (tests set it to a temporary folder).

#include <QString>

#include <filesystem>

namespace Paths {

QString sharedDocuments();
QString preferences();
QString makerShared();

// A folder or file name as the core takes it.
std::filesystem::path toPath(const QString& path);

} // namespace Paths
