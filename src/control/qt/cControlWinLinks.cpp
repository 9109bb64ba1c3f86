// The control panel's links: the master, sensor and data lamps and their
// status lines, the link icon, the battery gauge and the Check marker as the
// device link reports them, and the Connect and Laser buttons.
#include "control/qt/cControlWin.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

#include "control/PanelLamp.h"
#include "control/PanelLayout.h"
#include "control/qt/BatteryGauge.h"
#include "control/qt/panelindicator.h"
#include "shell/qt/AccessibleText.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/Pictures.h"

namespace {

using Globals::linkstatus;

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

void cControlWin::setMasterLink(linkstatus state, const std::string& text)
{
    MasterLink = state;
    const ControlPanel::MasterLinkView v = ControlPanel::masterLinkView(state);
    if (v.lamp)
        masterindicator->set(v.lamp->color, v.lamp->mode);
    if (v.linkIconOn) {
        BTINDICATOR->setBackdrop(*v.linkIconOn ? Pictures::BLUETOOTH20() : Pictures::BLUETOOTH20disabled());
        showLinkIcon(*v.linkIconOn);
        BTINDICATOR->repaint();
    }
    if (v.repaintBattery)
        batteryimg->refresh();
    if (v.connectEnabled) {
        connectbtn->setEnabled(*v.connectEnabled);
        if (v.repaintConnect)
            connectbtn->repaint();
    }
    StatusMaster->setText(q(text));
    StatusMaster->repaint();
    setFocus();
}

void cControlWin::showNotesWait(bool waiting)
{
    static const QString kWaiting = QStringLiteral("Waiting for another Kavren");
    if (waiting) {
        if (!beforeNotesWait_)
            beforeNotesWait_ = statuspyramid->text();
        statuspyramid->setText(kWaiting);
        statuspyramid->setToolTip(QStringLiteral(
            "Another copy of Kavren is changing the sensor notes: this copy waits a moment for it."));
    } else if (beforeNotesWait_) {
        if (statuspyramid->text() == kWaiting)
            statuspyramid->setText(*beforeNotesWait_);
        statuspyramid->setToolTip({});
        beforeNotesWait_.reset();
    }
    statuspyramid->setAccessibleDescription(statuspyramid->toolTip());
    statuspyramid->repaint();
}

void cControlWin::setSensorLink(linkstatus state, const std::string& text)
{
    SensorLink = state;
    const ControlPanel::SensorLinkView v = ControlPanel::sensorLinkView(state);
    if (v.lamp)
        sensorindicator->set(v.lamp->color, v.lamp->mode);
    if (v.buttonsEnabled)
        for (QToolButton* b : {laserbtn, pausebtn, playbtn, recbtn, zerobtn})
            b->setEnabled(*v.buttonsEnabled);
    statuspyramid->setText(q(text));
    statuspyramid->repaint();
}

void cControlWin::setDataLink(linkstatus state, const std::string& text)
{
    DataLink = state;
    if (const auto lampSetting = Lamp::forLinkState(state))
        dataindicator->set(lampSetting->color, lampSetting->mode);
    // The stream sets the data link for every good frame: the line is
    // painted only when its text changes.
    const QString line = q(text);
    if (statusdata->text() == line)
        return;
    writeDataLine(line);
}

void cControlWin::writeDataLine(const QString& line)
{
    QFont font = dataLineFont_;
    const int room = statusdata->contentsRect().width();
    // The layout gives its fonts in pixels or in points.
    const bool pixels = font.pixelSize() > 0;
    const qreal least = pixels ? 9 : 7;
    for (qreal size = pixels ? font.pixelSize() : font.pointSizeF();
         size > least && QFontMetrics(font).horizontalAdvance(line) > room;) {
        size = std::max(least, size - (pixels ? 1 : 0.5));
        if (pixels)
            font.setPixelSize(static_cast<int>(size));
        else
            font.setPointSizeF(size);
    }
    statusdata->setFont(font);
    statusdata->setText(line);
    statusdata->repaint();
}

void cControlWin::dataLampWarning()
{
    dataindicator->set(Lamp::indicatorcolor::yellow, Lamp::flashmode::steady);
}

void cControlWin::laserButton(bool down)
{
    const QSignalBlocker quiet(laserbtn);
    laserbtn->setChecked(down);
}

void cControlWin::repaintBattery()
{
    batteryimg->refresh();
}

void cControlWin::showLinkIcon(bool on)
{
    // The icon says in words what its picture shows, as a lamp does.
    const Globals::linkstatus shown = on ? linkstatus::ready : linkstatus::off;
    AccessibleText::setState(*BTINDICATOR, q(Lamp::words(*Lamp::forLinkState(shown))));
}

void cControlWin::checkButton(bool pressed)
{
    btnstatus->setText(pressed ? "*" : ".");
}

// --- Connect and Laser ---

void cControlWin::connectbtn_Action()
{
    playSound("button16");
    if (parts_.connect)
        parts_.connect();
    repaint();
}

void cControlWin::laserbtn_Action()
{
    // The laser sets the button's face itself; until it answers, the face stays.
    {
        const QSignalBlocker quiet(laserbtn);
        laserbtn->setChecked(!laserbtn->isChecked());
    }
    if (parts_.toggleLaser)
        parts_.toggleLaser();
}
