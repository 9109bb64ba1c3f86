#include "setup/qt/MeasurementWin.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QTimer>

#include <string>

#include "record/cData.h"
#include "setup/SetupLayout.h"
#include "setup/qt/SetupControls.h"
#include "shell/ControlTable.h"
#include "shell/Host.h"
#include "shell/qt/WindowBuilder.h"
#include "texts/LocalizationStrings.h"

namespace {

// What each kind of measurement window is made of.
struct Kind {
    std::string title;
    QSize size;
    const char* timer;
    ControlTable::Rows rows;
};

Kind kindOf(Setup::MeasurementKind kind)
{
    if (kind == Setup::MeasurementKind::angle)
        return {LocalizationStrings::MeasureDVAngleStr(), QSize(SetupLayout::kAngleWidth, SetupLayout::kAngleHeight),
                "angletimer", SetupLayout::angleMeasurement()};
    return {LocalizationStrings::WeighStr(), QSize(SetupLayout::kWeightWidth, SetupLayout::kWeightHeight), "weightimer",
            SetupLayout::weightMeasurement()};
}

} // namespace

MeasurementWin::MeasurementWin(cData& live, Setup::SetupServices& services, Setup::MeasurementKind kind,
                               QWidget* parent)
    : QDialog(parent), live_(live), kind_(kind), run_(live, services, kind)
{
    const Kind k = kindOf(kind);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromStdString(k.title));
    setAccessibleName(windowTitle());
    setFixedSize(k.size);
    timer_ = new QTimer(this);
    timer_->setObjectName(QString::fromLatin1(k.timer));
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Nothing of another link, or of none, feeds the measurement.
        if (run_.endIfLinkGone()) {
            showLinkGone();
            return;
        }
        tick();
    });
    // A measurement complete but not yet taken ends with its link too.
    linkWatch_ = new QTimer(this);
    linkWatch_->setInterval(200);
    connect(linkWatch_, &QTimer::timeout, this, [this] {
        if (run_.endIfLinkGone())
            showLinkGone();
    });
}

MeasurementWin::~MeasurementWin()
{
    timer_->stop();
    linkWatch_->stop();
}

void MeasurementWin::build(WindowBuilder& b)
{
    b.make("Separator1", SetupControls::separator());
    b.build(kindOf(kind_).rows);
    donebtn = b.get<QPushButton>("donebtn");
    instruction = b.get<QLabel>("instruction");
    cancelbtn = b.get<QPushButton>("cancelbtn");
    Separator1 = b.get<QFrame>("Separator1");
    connect(donebtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelbtn, &QPushButton::clicked, this, &QDialog::reject);
}

void MeasurementWin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    starting();
    // Refused a stream, the run has closed again: the window measures
    // nothing, says so, and waits for Cancel or its close box.
    if (!run_.open()) {
        withoutData();
        instruction->setText(QString::fromLatin1(Setup::kMeasurementWithoutData));
        donebtn->setEnabled(false);
        cancelbtn->setFocus();
        return;
    }
    timer_->start();
    linkWatch_->start();
}

void MeasurementWin::showLinkGone()
{
    timer_->stop();
    linkWatch_->stop();
    if (shownGone_)
        return;
    shownGone_ = true;
    linkEnded();
    instruction->setText(QString::fromLatin1(Setup::kMeasurementLinkLost));
    donebtn->setEnabled(false);
    cancelbtn->setFocus();
    live_.context().host.beep();
}

void MeasurementWin::done(int result)
{
    // Done on a measurement whose link has gone stores nothing: the window
    // stays to say so, and Cancel closes it.
    if (run_.endIfLinkGone()) {
        showLinkGone();
        if (result == QDialog::Accepted)
            return;
    }
    timer_->stop();
    linkWatch_->stop();
    const std::optional<double> value = result == QDialog::Accepted ? stored() : std::nullopt;
    run_.close(value);
    QDialog::done(value ? QDialog::Accepted : QDialog::Rejected);
}
