#pragma once
// The folder the render-shot programs write their PNG files to: the first
// argument, or the current folder. Each file written is named on the console.
#include <QDir>
#include <QString>
#include <QWidget>

class ShotFolder {
public:
    ShotFolder(int argc, char** argv)
        : folder_(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath())
    {
        QDir().mkpath(folder_);
    }

    QString path(const QString& name) const { return folder_ + "/" + name + ".png"; }

    void save(QWidget* w, const QString& name) const
    {
        const QString p = path(name);
        w->grab().save(p);
        qInfo("%s", qPrintable(p));
    }

private:
    QString folder_;
};
