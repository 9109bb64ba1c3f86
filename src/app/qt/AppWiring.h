#pragma once
// The application's side of the seams between its objects: what the device
// link, the live record, the recording control, an alert, the live window
// and the connection start ask of the rest of the application. Each passes
// a call on to the window or object it concerns, through the application's
// accessors, and does nothing where that window is absent (the control
// panel during start-up and shut-down, a closed live view).
//
//   auto linkEvents = makeLinkEvents(app);   // the link's observer, alive as long as the link

#include <memory>

class App;
class AcquisitionStop;
class DeviceConnectionSteps;
class LinkObserver;
class LiveServices;
class RecordObserver;
namespace ControlPanel {
class Acquisition;
}
namespace Setup {
class SetupServices;
}

// What the device link tells the control panel: lamps, status texts, the
// laser button, the battery gauge, the data mode's buttons, the wait cursor.
std::unique_ptr<LinkObserver> makeLinkEvents(App& app);
// What the live record tells the windows as frames arrive.
std::unique_ptr<RecordObserver> makeRecordEvents(App& app);
// The master unit's stream and the data mode, for the recording control.
std::unique_ptr<ControlPanel::Acquisition> makeAcquisition(App& app);
// What an alert stops before it shows its message.
std::unique_ptr<AcquisitionStop> makeAlertStop(App& app);
// What the live window asks of the application.
std::unique_ptr<LiveServices> makeLiveWiring(App& app);
// What the prosthesis set-up window and its measurements ask of the
// application: the links, the stream and laser, the control panel, the live view.
std::unique_ptr<Setup::SetupServices> makeSetupWiring(App& app);
// The connection start over the control panel and the device link (made
// for each connection, once the link exists).
std::unique_ptr<DeviceConnectionSteps> makeConnection(App& app);
