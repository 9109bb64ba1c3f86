#include "shell/qt/AccessibleText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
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

QString spoken(const QString& text)
{
    static const QRegularExpression lineEnds(QStringLiteral("[ \\t]*[\\r\\n]+[ \\t]*"));
    return QString(text).replace(lineEnds, QStringLiteral(" ")).trimmed();
}

namespace {

// A message box as the desktop's own accessibility gives it (an alert named
// by its title, its text as the value, the further text as help), the texts
// as spoken() makes them.
class MessageBoxAccessible final : public QAccessibleWidget {
public:
    explicit MessageBoxAccessible(QMessageBox* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* box = static_cast<const QMessageBox*>(widget());
        switch (t) {
        case QAccessible::Name: {
            const QString name = QAccessibleWidget::text(t);
            return name.isEmpty() ? box->windowTitle() : name;
        }
        case QAccessible::Description:
            return spoken(box->accessibleDescription());
        case QAccessible::Value:
            return spoken(box->text());
        case QAccessible::Help:
            return spoken(box->informativeText());
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* messageBoxAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("QMessageBox") || !object || !object->isWidgetType())
        return nullptr;
    return new MessageBoxAccessible(static_cast<QMessageBox*>(object));
}

} // namespace

void speakMessageBoxesWithoutLineEnds()
{
    static const bool installed = (QAccessible::installFactory(messageBoxAccessible), true);
    (void)installed;
}

} // namespace AccessibleText
