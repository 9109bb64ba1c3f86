/*
 * Moves a set-up between the shared controls and plain values: components go into the controls and
 * come back out, and every control Save reads is gathered into one SetupEntry. Each pop-up is set
 * from a stored integer index and read back as its current index, so the order of a pop-up's items
 * must match the values stored for it. Two small helpers are also here: a radio-button hook that
 * fires only for the button being chosen, and a factory for separator rows.
 */
#include "setup/qt/SetupControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

namespace SetupControls {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string text(const QLineEdit* f) { return f->text().toStdString(); }

// Box i gives element i, so the order in which componentsOf lists the boxes is the bit order read
// here.
std::array<bool, 4> checks(const std::array<QCheckBox*, 4>& boxes)
{
    return {boxes[0]->isChecked(), boxes[1]->isChecked(), boxes[2]->isChecked(), boxes[3]->isChecked()};
}

} // namespace

void Components::show(const Setup::ComponentDetails& c) const
{
    foot->setCurrentIndex(static_cast<int>(c.footType));
    for (std::size_t i = 0; i < 4; ++i) {
        footBoxes[i]->setChecked(c.footBoxes[i]);
        kneeBoxes[i]->setChecked(c.kneeBoxes[i]);
    }
    footNote->setText(q(c.footNote));
    knee->setCurrentIndex(static_cast<int>(c.kneeType));
    kneeNote->setText(q(c.kneeNote));
    suspension->setCurrentIndex(static_cast<int>(c.suspensionType));
    suspensionNote->setText(q(c.suspensionNote));
    functionLevel->setCurrentIndex(static_cast<int>(c.functionLevel));
}

Setup::ComponentDetails Components::read() const
{
    Setup::ComponentDetails c;
    // A pop-up that shows no choice reads as -1, and that -1 is what is kept.
    c.footType = foot->currentIndex();
    c.footBoxes = checks(footBoxes);
    c.footNote = text(footNote);
    c.kneeType = knee->currentIndex();
    c.kneeBoxes = checks(kneeBoxes);
    c.kneeNote = text(kneeNote);
    c.suspensionType = suspension->currentIndex();
    c.suspensionNote = text(suspensionNote);
    c.functionLevel = functionLevel->currentIndex();
    return c;
}

Setup::SetupEntry Entry::read() const
{
    Setup::SetupEntry e;
    e.id = text(id);
    e.levelRow = level->currentIndex();
    e.sideRow = side->currentIndex();
    // Only the down button is read; with it unchecked the pyramid counts as pointing up.
    e.pyramidDown = pointsDown->isChecked();
    e.angle = text(angle);
    // These are brace-initialised in order, so weight, height, AP and LR must follow the order of
    // the measures' members.
    e.measures = {text(weight), text(height), text(apOffset), text(lrOffset)};
    e.included = include->isChecked();
    e.components = components.read();
    return e;
}

QLineEdit* Entry::field(Setup::Field f) const
{
    QLineEdit* typed = nullptr;
    switch (f) {
    case Setup::Field::weight: typed = weight; break;
    case Setup::Field::height: typed = height; break;
    case Setup::Field::apOffset: typed = apOffset; break;
    case Setup::Field::lrOffset: typed = lrOffset; break;
    case Setup::Field::angle: typed = angle; break;
    }
    // A read-only field is given as null, so the caller neither focuses nor selects it; a Field
    // that matches no case also gives null.
    return typed && !typed->isReadOnly() ? typed : nullptr;
}

void onChosen(QRadioButton* button, QObject* context, std::function<void()> chosen)
{
    // Acting only when `on` is true gives one call per choice and none for the button that turns
    // off; the connection goes away when `context` is destroyed.
    QObject::connect(button, &QRadioButton::toggled, context, [chosen = std::move(chosen)](bool on) {
        if (on)
            chosen();
    });
}

WindowBuilder::Make separator()
{
    // The row is not used; the frame gets `parent`, which owns it.
    return [](const ControlTable::Row&, QWidget* parent) -> QWidget* {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    };
}

} // namespace SetupControls
