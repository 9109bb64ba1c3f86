// The trial window's Setup tab: the set-up of the window's trial, shown in the
// units of the preferences and stored back by the tab's Save, which then
// saves the trial to a record file.
//
// Filling the tab from the trial runs the controls' handlers as any change
// does (the pictures, the enabling, the side stored again), but writes nothing
// into the live record: opening or refreshing a trial window never changes the
// set-up of the next recording. What the user types or chooses there does.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "analysis/qt/alignWin.h"
#include "graphs/qt/TrialGraphs.h"
#include "setup/SetupRules.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "shell/cPrefs.h"
#include "shell/qt/BackdropCanvas.h"
#include "trialview/qt/cWin.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string text(const QLineEdit* f) { return f->text().toStdString(); }

std::string pictureName(Resources::PictureId id) { return std::string(Resources::pictures[static_cast<std::size_t>(id)].item); }

} // namespace

void cWin::connectSetupHandlers()
{
    setupControls_ = SetupControls::Entry{idfld,  levelpop,   sidepop, cDirBtnDn, canglefld,
                                    ClientWtFld, cHtFld, capfld,  cLRFld,    includebox,
                                    SetupControls::componentsOf(*this)};
    idfld->setPlaceholderText(QStringLiteral("Client ID"));
    connect(PushButton1, &QPushButton::clicked, this, &cWin::PushButton1_Action);
    connect(levelpop, &QComboBox::currentIndexChanged, this, &cWin::levelpop_Change);
    connect(sidepop, &QComboBox::currentIndexChanged, this, &cWin::sidepop_Change);
    connect(idfld, &QLineEdit::textChanged, this, &cWin::idfld_TextChange);
    SetupControls::onChosen(cDirBtnUp, this, [this] { cDirBtnUp_Action(); });
    SetupControls::onChosen(cDirBtnDn, this, [this] { cDirBtnDn_Action(); });
    connect(includebox, &QCheckBox::toggled, this, &cWin::includebox_Action);
}

void cWin::updatesetup()
{
    if (!showsTrial_)
        return;
    const std::string dp = decimalPoint();
    // What the user typed or chose and has not stored stays: only the
    // controls that still show what the tab put there are filled again.
    const Setup::SetupEdits kept =
        setupFilled_ ? Setup::editsOf(setupShown_, setupControls_.read()) : Setup::SetupEdits{};
    setupShown_ = Setup::showSetupAgain(trialData, setupShown_, kept, prefs_.pUnits, Setup::Surface::trialTab, dp);
    setupFilled_ = true;
    const Setup::SetupDisplay& d = setupShown_;
    fillingSetup_ = true;
    // An empty identifier shows the field's hint, never a text Save would store.
    if (!kept.id)
        idfld->setText(q(d.id));
    if (!kept.level)
        levelpop->setCurrentIndex(d.levelRow);
    if (!kept.side)
        sidepop->setCurrentIndex(d.sideRow);
    if (!kept.orientation)
        (d.pyramidDown ? cDirBtnDn : cDirBtnUp)->setChecked(true);
    if (!kept.angle)
        canglefld->setText(q(d.angle));
    canglefld->repaint();
    cSensorAngleGraph->update(); // turned by the record's angle correction
    if (d.units && !kept.measures) {
        cHtFld->setText(q(d.measures.height));
        cLRFld->setText(q(d.measures.lrOffset));
        capfld->setText(q(d.measures.apOffset));
        for (QLabel* l : {htunits, lrunits, apunits})
            l->setText(q(d.lengthUnit));
        ClientWtFld->setText(q(d.measures.weight));
        wtunits->setText(q(d.weightUnit));
    }
    cHtFld->repaint();
    ClientWtFld->repaint();
    if (!kept.components)
        includebox->setChecked(d.included);
    includebox_Action();
    if (d.components && !kept.components)
        setupControls_.components.show(*d.components);
    fillingSetup_ = false;
}

void cWin::saveSetup()
{
    const Setup::StoreOutcome r =
        Setup::storeSetup(trialData, setupShown_, setupControls_.read(), Setup::Surface::trialTab, decimalPoint());
    if (r.refused) {
        // The window may go while the message is up.
        const QPointer<cWin> self(this);
        trialData.context().host.messageBox(r.refused->message);
        if (!self)
            return;
        if (QLineEdit* field = setupControls_.field(r.refused->field)) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    if (r.changed.adviceInputs())
        refreshAdvice();
    // Stored: the tab shows the trial again as it now holds it.
    setupFilled_ = false;
    Update();
    SaveAs();
}

// --- Handlers ---

void cWin::PushButton1_Action() { saveSetup(); }

void cWin::levelpop_Change()
{
    const int row = levelpop->currentIndex();
    const auto level = Setup::levelOfRow(row);
    if (!level)
        return;
    if (const auto picture = Setup::heightPicture(*level))
        htdiagram->setBackdrop(pictures_(pictureName(*picture)));
    htdiagram->update();
    if (services_.live)
        Setup::trialLevelChanged(*services_.live, row,
                                 fillingSetup_ ? Setup::ChangeSource::fill : Setup::ChangeSource::user);
    // The knee of the trial shown follows this tab's own level.
    if (const auto knee = Setup::componentEnabling(includebox->isChecked(), row).knee)
        setKneeEnabled(*knee);
}

void cWin::sidepop_Change()
{
    // The side is the trial's at once: advice on screen follows it.
    const Globals::amputationside before = trialData.ampside;
    Setup::trialSideChanged(trialData, sidepop->currentIndex());
    if (trialData.ampside != before)
        refreshAdvice();
}

void cWin::idfld_TextChange()
{
    if (services_.live)
        Setup::trialIdentifierChanged(*services_.live, text(idfld),
                                      fillingSetup_ ? Setup::ChangeSource::fill : Setup::ChangeSource::user);
}

void cWin::cDirBtnUp_Action()
{
    pyramidupdn->setBackdrop(pictures_(pictureName(Setup::frontPicture(false))));
    pyramidupdn->repaint();
}

void cWin::cDirBtnDn_Action()
{
    pyramidupdn->setBackdrop(pictures_(pictureName(Setup::frontPicture(true))));
    pyramidupdn->repaint();
}

void cWin::includebox_Action()
{
    const Setup::ComponentEnabling e = Setup::componentEnabling(includebox->isChecked(), levelpop->currentIndex());
    GroupBox2->setEnabled(e.group);
    if (e.knee)
        setKneeEnabled(*e.knee);
}

void cWin::setKneeEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{kneepop, boxManualLock, boxSwingAndStance, boxStanceFlexion,
                                                      boxElectronicControlKnee, kneenote})
        w->setEnabled(on);
}
