/*
 * Locates the resources folder, builds the application icon from the hicolor theme folders beside
 * it, and prepares a folder its owner can write into. The resources folder is looked up anew on
 * every call; nothing is cached.
 */
#include "shell/qt/ResourceFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString resourcesFolder()
{
    const QString named = qEnvironmentVariable("KAVREN_RESOURCES");
    if (!named.isEmpty())
        return named;
    const QString exe = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(exe + "/../share/kavren");
    if (QFileInfo(installed).isDir())
        return installed;
    const QString buildTree = QDir::cleanPath(exe + "/share/kavren");
    if (QFileInfo(buildTree).isDir())
        return buildTree;
    // When neither folder exists, the installed path is returned anyway, so the answer may name a
    // missing folder.
    return installed;
}

QIcon applicationIcon()
{
    QIcon icon;
    // One level above the resources folder: /usr/share/kavren gives /usr/share/icons/hicolor. Each
    // size folder holding apps/kavren.png adds a file.
    const QDir sizes(QDir::cleanPath(resourcesFolder() + "/../icons/hicolor"));
    for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = sizes.filePath(size + "/apps/kavren.png");
        if (QFileInfo(file).isFile())
            icon.addFile(file);
    }
    return icon.isNull() ? QIcon::fromTheme("kavren") : icon;
}

bool SetFolderPermissionScript(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // Unlike Paths, this keeps the existing permissions and only adds the owner's.
    QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
    const QFileInfo info(folder);
    // The result of setPermissions is ignored, so writability is checked afterwards.
    return info.isDir() && info.isWritable();
}
