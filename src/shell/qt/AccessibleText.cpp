#include "shell/qt/AccessibleText.h"

#include <QLabel>
#include <QString>

namespace AccessibleText {

void followText(QLabel& label, const QString& about)
{
    // An accessible name of its own would stand in for the text for good.
    label.setAccessibleName(QString());
    label.setAccessibleDescription(about);
}

void setState(QWidget& control, const QString& words)
{
    if (control.accessibleDescription() != words)
        control.setAccessibleDescription(words);
}

} // namespace AccessibleText
