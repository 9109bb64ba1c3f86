#include "setup/qt/weighWin.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "record/cData.h"
#include "setup/SetupLayout.h"
#include "setup/SetupServices.h"
#include "setup/qt/SetupControls.h"
#include "shell/cPrefs.h"
#include "shell/qt/WindowBuilder.h"
#include "texts/LocalizationStrings.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

weighWin::weighWin(Parts parts, QWidget* parent)
    : QDialog(parent), live_(parts.live), prefs_(parts.prefs),
      run_(parts.live, parts.services, Setup::MeasurementKind::weight)
{
    // A sheet on the set-up window: modal to it, movable, with a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowTitle(q(LocalizationStrings::WeighStr()));
    setAccessibleName(windowTitle());
    setFixedSize(SetupLayout::kWeightWidth, SetupLayout::kWeightHeight);

    WindowBuilder b(this, anchors_);
    b.make("Separator1", SetupControls::separator());
    b.build(SetupLayout::weightMeasurement());
    donebtn = b.get<QPushButton>("donebtn");
    instruction = b.get<QLabel>("instruction");
    cancelbtn = b.get<QPushButton>("cancelbtn");
    Separator1 = b.get<QFrame>("Separator1");
    progress = b.get<QLabel>("progress");
    wtfld = b.get<QLabel>("wtfld");
    wtunits = b.get<QLabel>("wtunits");
    weightimer = new QTimer(this);
    weightimer->setObjectName(QStringLiteral("weightimer"));
    weightimer->setInterval(200);

    if (const auto unit = Setup::WeightMeasurement::unitLabel(prefs_.pUnits))
        wtunits->setText(q(*unit));
    // The unit shows with the first weight measured.
    wtunits->setVisible(false);

    connect(donebtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelbtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(weightimer, &QTimer::timeout, this, &weighWin::weightimer_Action);
}

weighWin::~weighWin() { weightimer->stop(); }

void weighWin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!started_) {
        started_ = true;
        startWeigh();
    }
}

void weighWin::startWeigh()
{
    progress->setText(q(LocalizationStrings::waitingstepstr()));
    run_.open();
    weightimer->start();
}

void weighWin::weightimer_Action()
{
    const Setup::WeightMeasurement::Tick t = w_.tick(live_, prefs_.pUnits, QLocale().decimalPoint().toStdString());
    progress->setText(q(t.progress));
    if (t.reading) {
        wtfld->setText(q(*t.reading));
        wtunits->setVisible(true);
    }
    // Cancel holds the focus while there is nothing to accept; the first
    // weight worth taking hands it to Done, so Return keeps the weight.
    const bool offered = !donebtn->isEnabled() && w_.doneEnabled();
    donebtn->setEnabled(w_.doneEnabled());
    if (offered)
        donebtn->setFocus();
}

void weighWin::done(int result)
{
    weightimer->stop();
    const bool accepted = result == QDialog::Accepted && w_.doneEnabled();
    run_.close(accepted ? w_.accepted() : std::nullopt);
    QDialog::done(accepted ? QDialog::Accepted : QDialog::Rejected);
}
