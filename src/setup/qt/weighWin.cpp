#include "setup/qt/weighWin.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "record/cData.h"
#include "shell/cPrefs.h"
#include "shell/qt/WindowBuilder.h"
#include "texts/LocalizationStrings.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

weighWin::weighWin(Parts parts, QWidget* parent)
    : MeasurementWin(parts.live, parts.services, Setup::MeasurementKind::weight, parent), prefs_(parts.prefs)
{
    // A sheet on the set-up window: modal to it.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);

    WindowBuilder b(this, anchors());
    build(b);
    progress = b.get<QLabel>("progress");
    wtfld = b.get<QLabel>("wtfld");
    wtunits = b.get<QLabel>("wtunits");

    if (const auto unit = Setup::WeightMeasurement::unitLabel(prefs_.pUnits))
        wtunits->setText(q(*unit));
    // The unit shows with the first weight measured.
    wtunits->setVisible(false);
}

void weighWin::starting() { progress->setText(q(LocalizationStrings::waitingstepstr())); }

void weighWin::withoutData() { progress->clear(); }

void weighWin::linkEnded()
{
    // A weight measured on a link that has gone is no weight to take.
    progress->clear();
    wtfld->clear();
    wtunits->setVisible(false);
}

void weighWin::weightimer_Action()
{
    const Setup::WeightMeasurement::Tick t = w_.tick(live(), prefs_.pUnits, QLocale().decimalPoint().toStdString());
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

std::optional<double> weighWin::stored() const { return w_.doneEnabled() ? w_.accepted() : std::nullopt; }
