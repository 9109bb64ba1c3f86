#pragma once
// The set-up's controls as the set-up window and a trial window's Setup tab
// both have them, under their own names and at their own places: what the
// user leaves in them is read as one SetupEntry, and a set-up's components
// are shown in them, in one way for both.

#include <array>
#include <functional>

#include "setup/ComponentDetails.h"
#include "setup/SetupForm.h"
#include "shell/qt/WindowBuilder.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QObject;
class QRadioButton;

namespace SetupControls {

// The components section: the foot, the knee (check boxes in bit order), the
// suspension and the physical function level.
struct Components {
    QComboBox* foot = nullptr;
    std::array<QCheckBox*, 4> footBoxes{};
    QLineEdit* footNote = nullptr;
    QComboBox* knee = nullptr;
    std::array<QCheckBox*, 4> kneeBoxes{};
    QLineEdit* kneeNote = nullptr;
    QComboBox* suspension = nullptr;
    QLineEdit* suspensionNote = nullptr;
    QComboBox* functionLevel = nullptr;

    // A row with no item in its pop-up shows no choice.
    void show(const Setup::ComponentDetails& c) const;
    // Read whether or not the controls are enabled.
    Setup::ComponentDetails read() const;
};

// The components of a window whose controls bear the set-up's names.
template <class Window>
Components componentsOf(const Window& w)
{
    return Components{w.footpop,
                      {w.boxVerticalShock, w.boxTorsionAdapter, w.boxDynamicPylon, w.boxElectronicControlFoot},
                      w.footnote,
                      w.kneepop,
                      {w.boxManualLock, w.boxSwingAndStance, w.boxStanceFlexion, w.boxElectronicControlKnee},
                      w.kneenote,
                      w.suspensionpop,
                      w.suspensionNote,
                      w.functionpop};
}

// Every control Save reads.
struct Entry {
    QLineEdit* id = nullptr;
    QComboBox* level = nullptr;
    QComboBox* side = nullptr;
    QRadioButton* pointsDown = nullptr;
    QLineEdit* angle = nullptr;
    QLineEdit* weight = nullptr;
    QLineEdit* height = nullptr;
    QLineEdit* apOffset = nullptr;
    QLineEdit* lrOffset = nullptr;
    QCheckBox* include = nullptr;
    Components components;

    Setup::SetupEntry read() const;
    // The field a refused store names; null for one the surface does not type into.
    QLineEdit* field(Setup::Field f) const;
};

// Runs `chosen` each time the radio button becomes the selected one of its
// pair (a pair's toggled signal fires for both buttons).
void onChosen(QRadioButton* button, QObject* context, std::function<void()> chosen);

// A horizontal line, for a control table's separator rows.
WindowBuilder::Make separator();

} // namespace SetupControls
