/*
 * Makes, fills and shows a read-only support window, with at most one open at a time through the
 * static QPointer open_. Because the window deletes itself on close, open_ then goes null and the
 * next instance() builds a fresh one. The constructor builds the controls from SupportLayout's
 * table and records each by name in controls_. fill() looks each field text up by that name and
 * sets it on a QLineEdit or QLabel. Names it does not find, and controls of other types, are
 * skipped.
 */
#include "service/qt/SupportWin.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QResizeEvent>

#include "record/cData.h"
#include "service/ServiceLayout.h"
#include "shell/cPrefs.h"
#include "shell/qt/WindowBuilder.h"
#include "shell/qt/WindowFrame.h"
#include "texts/LocalizationStrings.h"

QPointer<SupportWin> SupportWin::open_;

SupportWin* SupportWin::openWindow() { return open_.data(); }

SupportWin* SupportWin::instance(const Parts& parts, const std::function<void(SupportWin*)>& dress)
{
    // An open window is returned as it is: the given parts and dress are ignored and nothing is
    // refilled.
    if (open_)
        return open_.data();
    auto* w = new SupportWin(parts);
    open_ = w;
    // The dress callback runs before sizing, so the menu bar it may add is counted in the window
    // height below.
    if (dress)
        dress(w);
    // The content keeps its size; a menu bar adds to the window's.
    const int bar = w->menuWidget() ? w->menuWidget()->sizeHint().height() : 0;
    w->resize(SupportLayout::kWidth, SupportLayout::kHeight + bar);
    placeBesidePanel(*w);
    w->show();
    // The filling happens only here, after show(), so each window shows a single snapshot.
    w->Event_Open();
    return w;
}

SupportWin::SupportWin(const Parts& parts, QWidget* parent) : QMainWindow(parent), parts_(parts)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // Deleting on close is what clears open_.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(LocalizationStrings::supportwinStr()));

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->resize(SupportLayout::kWidth, SupportLayout::kHeight);
    setCentralWidget(content_);
    // The minimum and maximum bound the content area, which the window's resizing cannot cross.
    content_->setMinimumSize(SupportLayout::kMinimum, SupportLayout::kMinimum);
    content_->setMaximumSize(SupportLayout::kMaximum, SupportLayout::kMaximum);
    resize(SupportLayout::kWidth, SupportLayout::kHeight);

    WindowBuilder b(content_, anchors_);
    b.make("Separator1", WindowBuilder::separator());
    b.build(SupportLayout::controls());
    for (const ControlTable::Row& row : SupportLayout::controls()) {
        QWidget* w = b.widget(row.name);
        controls_[std::string(row.name)] = w;
        // Controls that the table names as headings are underlined; a name with no widget is
        // skipped.
        if (SupportLayout::isHeading(row.name) && w) {
            QFont f = w->font();
            f.setUnderline(true);
            w->setFont(f);
        }
        // Display-only fields: no border, no focus ring, the page's background.
        if (auto* field = qobject_cast<QLineEdit*>(w)) {
            field->setFrame(false);
            field->setAttribute(Qt::WA_MacShowFocusRect, false);
            QPalette p = field->palette();
            p.setColor(QPalette::Base, Qt::white);
            field->setPalette(p);
        }
    }
}

SupportWin::~SupportWin() = default;

QWidget* SupportWin::control(std::string_view name) const
{
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

void SupportWin::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The anchors are applied after the base resize, so the controls follow the content's new
    // size.
    anchors_.apply();
}

void SupportWin::fill(const Service::Fill& texts)
{
    for (const Service::FieldText& t : texts) {
        QWidget* w = control(t.field);
        const QString text = QString::fromStdString(t.text);
        if (auto* field = qobject_cast<QLineEdit*>(w))
            field->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
    }
}

void SupportWin::Event_Open()
{
    UpdateMaster();
    UpdateDV();
}

void SupportWin::UpdateMaster() { fill(Service::supportMaster(parts_.master)); }

void SupportWin::UpdateDV()
{
    // The raw counts and the real values are of one sample, the last the
    // live record decoded.
    fill(Service::supportSensor(parts_.sensor, parts_.connection, Service::lastReading(parts_.live),
                                static_cast<int64_t>(parts_.prefs.pUnits),
                                QLocale().decimalPoint().toStdString()));
}
