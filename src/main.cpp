// Kavren: connects to the master unit, records trials while the client
// stands and walks, and turns them into alignment advice.
#include <QTimer>

#include "app/qt/App.h"
#include "app/qt/KavrenApplication.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/ResourceFolder.h"

int main(int argc, char** argv)
{
    KavrenApplication qtApp(argc, argv);
    // The desktop entry and the icon the window manager shows for our windows.
    QGuiApplication::setDesktopFileName("kavren");
    QApplication::setWindowIcon(applicationIcon());
    App app;
    // No exception ends the application: one that escapes is reported.
    qtApp.setFailureReporter([&app](const std::string& text) { app.host().alert(2, text); });

    const QStringList documents = QCoreApplication::arguments().mid(1);
    QTimer::singleShot(0, &app, [&app, documents] {
        app.Event_Open();
        if (documents.isEmpty())
            app.Event_NewDocument();
        else
            for (const QString& d : documents)
                app.Event_OpenDocument(d);
    });
    return qtApp.exec();
}
