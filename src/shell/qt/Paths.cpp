/*
 * Hands out the application's folders under the user's generic config location, each created and
 * limited to its owner before it is returned. sharedDocuments and preferences give the same
 * folder.
 */
#include "shell/qt/Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace Paths {

namespace {

QString ensured(const QString& folder)
{
    // An empty config location or a failed mkpath gives an empty string, which callers read as
    // failure.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    // This is applied on every call, also to a folder that already existed; its result is ignored.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

QString sharedDocuments()
{
    return ensured(configHome() + "/Kavren");
}

QString preferences()
{
    return ensured(configHome() + "/Kavren");
}

QString makerShared()
{
    return ensured(configHome() + "/Velmora");
}

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace Paths
