// The trial window's File menu: Close, Save, Export, Print, the records
// export and Store on the sensor unit, and the save dialogs behind them.
// Each of these runs once at a time for its window: asked again while its
// dialog is up (a screen reader's press on the control panel's Save As, the
// menu item picked again), it brings that dialog forward and opens no other.
#include <QPointer>

#include "shell/qt/ModalRun.h"
#include "trialview/TrialOpening.h"
#include "trialview/TrialPanel.h"
#include "trialview/TrialSaving.h"
#include "trialview/qt/OverReadQuestion.h"
#include "trialview/qt/cWin.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

FileShared cWin::fileShared()
{
    return FileShared{services_.trialID ? *services_.trialID : ownTrialID_,
                      services_.lastDir ? *services_.lastDir : ownLastDir_};
}

bool cWin::SaveAs()
{
    if (!services_.chooser)
        return false;
    // The dialogs are this window's: should it go meanwhile, nothing is
    // saved and nothing of it touched. Asked again while its dialog is up,
    // Save opens no second one.
    const QPointer<cWin> self(this);
    const ModalRun::Command command(this, "Save");
    if (command.again())
        return false;
    FileShared shared = fileShared();
    const TrialSaving::Outcome out =
        TrialSaving::SaveAs(trialData, *services_.chooser, shared, [this](const std::string& question) {
            return askOverRead(question);
        });
    if (!self || out.status != TrialSaving::Status::saved)
        return false;
    changes_.saved(trialData);
    setTitle(q(out.title));
    if (panel_)
        panel_->setFileLabel(TrialOpening::fileLabel(windowTitle().toStdString()));
    return true;
}

void cWin::Export()
{
    if (!services_.chooser)
        return;
    const ModalRun::Command command(this, "Export");
    if (command.again())
        return;
    FileShared shared = fileShared();
    TrialSaving::Export(trialData, *services_.chooser, shared,
                        [this](const std::string& question) { return askOverRead(question); });
}

OverReadAnswer cWin::askOverRead(const std::string& question, QWidget* alsoFor)
{
    if (services_.askOverRead)
        return services_.askOverRead(*this, question);
    return OverReadQuestion::ask(*this, question, alsoFor);
}

bool cWin::_fileclose_Action()
{
    close();
    return true;
}

bool cWin::_fileExport_Action()
{
    Export();
    return true;
}

bool cWin::_FilePrint_Action()
{
    const ModalRun::Command command(this, "Print");
    if (!command.again() && services_.print)
        services_.print(*this);
    return true;
}

bool cWin::_filesaverecord_Action()
{
    SaveAs();
    return true;
}

bool cWin::_FileSavetoQUIL_Action()
{
    // A cancelled or failed export leaves the title as it was; the export
    // says itself what went wrong. Its dialogs end should this window go.
    const QPointer<cWin> self(this);
    const ModalRun::Command command(this, "Save to QUIL");
    if (!command.again() && services_.saveToQuil && services_.saveToQuil(trialData) == TrialSaving::Status::saved && self) {
        changes_.saved(trialData);
        setTitle(q(TrialOpening::displayName(trialData.myFile)));
    }
    return true;
}

bool cWin::_FileStoreData_Action()
{
    // The name asked for, and the question before it, end should this window go.
    const ModalRun::Command command(this, "Store");
    if (!command.again() && services_.storeOnDV)
        services_.storeOnDV(trialData);
    return true;
}
