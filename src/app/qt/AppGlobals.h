#pragma once
// The shared objects of the running application, where every window reaches
// them: non-owning pointers that App sets when it creates the objects and
// clears when it goes. A window that may be absent is a QPointer, and every
// user checks it before use.
//
//   if (cControlWin* panel = Globals::ControlWin) panel->UIPause();

#include <QPointer>

class App;
class CommandLink;
class DeviceLink;
class cControlWin;
class cData;
class cFlasher;
class cLiveWin;
class cMaster;
class cPrefs;
class cSensor;

namespace Globals {

inline App* application = nullptr;
inline cMaster* master = nullptr;
inline cPrefs* prefs = nullptr;
inline cSensor* sensor = nullptr;
inline cData* LiveData = nullptr;
// The device link: the serial link (link->Bluetooth), the lamps, the master
// unit's operations and the stream reader (link->streamer).
inline DeviceLink* link = nullptr;
inline cFlasher* flasher = nullptr;
inline QPointer<cControlWin> ControlWin;

} // namespace Globals
