#pragma once
// Where the application's pictures and sounds lie: the folder named by
// KAVREN_RESOURCES when it is set, else <folder of the executable>/../share/kavren
// (an installation), else <folder of the executable>/share/kavren (a build tree).

#include <QIcon>
#include <QString>

QString resourcesFolder();

// The application's icon, from the icon theme folder made beside the
// pictures (share/icons/hicolor), else from the desktop's icon theme.
QIcon applicationIcon();

// Makes `folder` (and its parents) if it is missing and lets its owner read,
// write and enter it. Answers whether the folder can now be written into.
// This stands for the folder-permission script of other platforms.
bool SetFolderPermissionScript(const QString& folder);
