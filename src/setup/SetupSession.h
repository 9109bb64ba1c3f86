#pragma once
// One showing of the prosthesis set-up window, from the control panel's
// showsetup to Save, Cancel or the close box, over the live record.
//
//   session.shown();                                  // each time the window is shown
//   ... the window loads the live record afresh (showSetup) ...
//   ... the level, orientation and identifier reach the live record as they change ...
//   const StoreOutcome r = session.save(shown, entry, dp);   // Save
//   session.cancel();                                 // Cancel, or the close box
//
// Showing notes whether the master unit was streaming, stops the stream (the
// laser keeps its state) and keeps the live record's set-up as it stands.
//
// Save stores the controls (storeSetup); when the store is refused nothing
// else happens and the window stays open. Otherwise the live view's angle
// indicator shows the stored correction, the control panel's set-up lamp
// turns green with "Prosthesis Defined", step collection restarts, and the
// stream runs again if it ran when the window was shown.
//
// Cancel, and the close box alike, put back whatever the window wrote into
// the live record that the alignment models and the moments read: the level
// (which model runs), the pyramid orientation (the moments' signs), the
// angle correction and the body weight a measurement stored. The identifier
// typed stays, as it changes no figure. The stream runs again if it ran when
// the window was shown; the lamp and the steps stay as they were.
//
// The stream starts again only through the link's gate: while the sensor
// unit may not be used (a cell written meanwhile left in doubt) it stays
// stopped, and the link says why.

#include <string_view>

#include "setup/SetupForm.h"
#include "shell/GlobalsEnums.h"

class cData;

namespace Setup {

class SetupServices;

class SetupSession {
public:
    SetupSession(cData& live, SetupServices& services);

    void shown();
    StoreOutcome save(const SetupDisplay& shown, const SetupEntry& entry, std::string_view decimalPoint);
    void cancel();

    // Whether the master unit was streaming when the window was shown.
    bool wasstreaming() const { return wasstreaming_; }
    // Whether the window is between shown() and Save or Cancel.
    bool isOpen() const { return open_; }

private:
    struct Kept {
        Globals::amputationlevel level = Globals::amputationlevel::transtibial;
        Globals::pyramidorientation orientation = Globals::pyramidorientation::down;
        double angle = 0;
        double bodywt = 0;
    };

    void restartStream();

    cData& live_;
    SetupServices& services_;
    bool wasstreaming_ = false;
    bool open_ = false;
    Kept kept_;
};

} // namespace Setup
