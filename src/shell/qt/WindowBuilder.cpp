#include "shell/qt/WindowBuilder.h"

#include <QFrame>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "shell/qt/AccessibleText.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/Pictures.h"

namespace {

using ControlTable::Kind;
using ControlTable::Row;
namespace State = ControlTable::State;

static_assert(ControlTable::Lock::left == Anchors::left && ControlTable::Lock::top == Anchors::top &&
              ControlTable::Lock::right == Anchors::right && ControlTable::Lock::bottom == Anchors::bottom);

// The smallest text a pop-up menu is shrunk to.
constexpr int kSmallestFit = 9;

Qt::Alignment alignment(const ControlTable::Look& look)
{
    Qt::Alignment a;
    switch (look.across) {
    case ControlTable::Across::left: a = Qt::AlignLeft; break;
    case ControlTable::Across::centre: a = Qt::AlignHCenter; break;
    case ControlTable::Across::right: a = Qt::AlignRight; break;
    }
    return a | (look.down == ControlTable::Down::top ? Qt::AlignTop : Qt::AlignVCenter);
}

// A pop-up menu keeps its place and size; when its longest row does not fit
// (the desktop's font is wider than the one the layout was made for, or a
// translation is longer), its text gets smaller until it does.
void fitRows(QComboBox* box)
{
    QFont f = box->font();
    int pixels = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    while (box->sizeHint().width() > box->width() && pixels > kSmallestFit) {
        f.setPixelSize(--pixels);
        box->setFont(f);
    }
}

// A button's picture, as high as the button allows less a margin of 4
// pixels above and below, never larger than the picture.
void setPicture(QAbstractButton* b, const QPixmap* icon)
{
    if (!icon || icon->isNull())
        return;
    b->setIcon(QIcon(*icon));
    const int side = std::min(b->height() - 8, icon->height());
    b->setIconSize(QSize(side * icon->width() / std::max(1, icon->height()), side));
}

// A bevel button's picture and its caption beside or below it.
void dressBevel(QToolButton* b, const Row& row, const QPixmap* icon)
{
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    if (!row.caption.empty())
        b->setText(WindowBuilder::text(row.caption));
    setPicture(b, icon);
    if (row.caption.empty())
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    else if (!icon)
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else
        b->setToolButtonStyle((row.state & State::iconAbove) ? Qt::ToolButtonTextUnderIcon
                                                             : Qt::ToolButtonTextBesideIcon);
}

// Return in a window with a default button, as a dialog takes it: a focused
// push button takes Return itself, and is drawn as the default meanwhile;
// elsewhere, unless the control with the focus takes the key (a text area, an
// open pop-up menu), Return presses the default button that is shown and
// enabled (not one on a hidden tab page). A dialog does all this itself; a
// document window (QMainWindow) does none of it, so without this Return would
// reach the window and nothing else.
class ReturnKey final : public QObject {
public:
    // The one of the content area, made at its first default button.
    static ReturnKey& of(QWidget* content)
    {
        if (auto* found = dynamic_cast<ReturnKey*>(
                content->findChild<QObject*>(QStringLiteral("ReturnKey"), Qt::FindDirectChildrenOnly)))
            return *found;
        return *new ReturnKey(content);
    }

    void add(QPushButton* button) { defaults_.emplace_back(button); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key the focused control left reaches the content area on its way to the window.
        if (watched != content_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = key->modifiers() == Qt::NoModifier ||
                           (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter);
        if (!plain || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
            return false;
        QWidget* window = content_->window();
        if (qobject_cast<QDialog*>(window))
            return false;
        if (auto* focused = qobject_cast<QPushButton*>(window->focusWidget());
            focused && focused->isEnabled() && content_->isAncestorOf(focused)) {
            focused->click();
            return true;
        }
        for (QPushButton* button : defaults()) {
            if (button->isVisible() && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        return false;
    }

private:
    explicit ReturnKey(QWidget* content) : QObject(content), content_(content)
    {
        setObjectName(QStringLiteral("ReturnKey"));
        content->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    }

    // The default buttons still there. A button being destroyed is a
    // QPushButton no more, and is left out.
    std::vector<QPushButton*> defaults() const
    {
        std::vector<QPushButton*> all;
        for (const QPointer<QObject>& d : defaults_)
            if (auto* button = qobject_cast<QPushButton*>(d.data()))
                all.push_back(button);
        return all;
    }

    // The button Return presses is the one drawn as the default: a focused
    // push button while it has the focus, else the window's default buttons.
    void focusMoved(QWidget* now)
    {
        if (qobject_cast<QDialog*>(content_->window()))
            return;
        const std::vector<QPushButton*> all = defaults();
        if (auto* before = qobject_cast<QPushButton*>(focused_.data()))
            before->setDefault(false);
        auto* button = qobject_cast<QPushButton*>(now);
        if (button && (!content_->isAncestorOf(button) || std::find(all.begin(), all.end(), button) != all.end()))
            button = nullptr;
        focused_ = button;
        if (button)
            button->setDefault(true);
        for (QPushButton* d : all)
            d->setDefault(!button);
    }

    QWidget* content_;
    // Held as objects: a button's QPointer would be read as a button while it is destroyed.
    std::vector<QPointer<QObject>> defaults_;
    QPointer<QObject> focused_;
};

} // namespace

WindowBuilder::WindowBuilder(QWidget* content, Anchors& anchors, PictureLookup pictures)
    : content_(content), anchors_(anchors), pictures_(std::move(pictures))
{
    if (!pictures_)
        pictures_ = [](std::string_view name) { return Pictures::named(name); };
    // A row in no other sits in the content area, at the window's own coordinates.
    parents_[std::string()] = Parent{content, QPoint(0, 0), &anchors_};
}

void WindowBuilder::returnPressesFocusedButton(QWidget* content) { ReturnKey::of(content); }

void WindowBuilder::make(std::string_view name, Make factory) { factories_[std::string(name)] = std::move(factory); }

void WindowBuilder::pages(std::string_view panel, MakePage pages)
{
    pageFactories_[std::string(panel)] = std::move(pages);
}

QWidget* WindowBuilder::widget(std::string_view name) const
{
    const auto found = made_.find(name);
    return found == made_.end() ? nullptr : found->second;
}

QString WindowBuilder::text(const ControlTable::Text& t) { return QString::fromStdString(t.str()); }

QStringList WindowBuilder::texts(std::span<const ControlTable::Text> items)
{
    QStringList list;
    for (const ControlTable::Text& t : items)
        list << text(t);
    return list;
}

QFont WindowBuilder::font(const QFont& base, const ControlTable::Look& look)
{
    QFont f = base;
    if (look.pixels > 0)
        f.setPixelSize(look.pixels);
    f.setBold(look.bold);
    return f;
}

const WindowBuilder::Parent* WindowBuilder::parentOf(const Row& row) const
{
    const auto found = parents_.find(row.in);
    return found == parents_.end() ? nullptr : &found->second;
}

void WindowBuilder::build(ControlTable::Rows rows)
{
    for (const Row& row : rows) {
        const Parent* parent = parentOf(row);
        if (!parent) {
            qWarning("%.*s: no parent %.*s", int(row.name.size()), row.name.data(), int(row.in.size()),
                     row.in.data());
            continue;
        }
        const std::string name(row.name);
        if (row.kind == Kind::page) {
            const auto factory = pageFactories_.find(row.in);
            if (factory == pageFactories_.end())
                continue;
            const Page page = factory->second(parent->widget, pagesMade_[std::string(row.in)]++);
            if (!page.widget)
                continue;
            page.widget->setObjectName(QString::fromStdString(name));
            page.widget->setAccessibleName(QString::fromStdString(row.accessibleName()));
            made_[name] = page.widget;
            parents_[name] = Parent{page.widget, page.origin, page.anchors ? page.anchors : &anchors_};
            continue;
        }
        const Parent in = *parent;
        QWidget* w = create(row, in.widget);
        if (!w)
            continue;
        w->setObjectName(QString::fromStdString(name));
        const ControlTable::Bounds& b = row.bounds;
        w->setGeometry(b.left - in.origin.x(), b.top - in.origin.y(), b.width, b.height);
        dress(w, row);
        if (row.locks != ControlTable::Lock::none)
            in.anchors->lock(w, row.locks);
        made_[name] = w;
        // Any control may hold others (a group box does): their window coordinates start at its corner.
        parents_[name] = Parent{w, QPoint(b.left, b.top), in.anchors};
    }
}

QWidget* WindowBuilder::create(const Row& row, QWidget* parent)
{
    switch (row.kind) {
    case Kind::label: {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        return l;
    }
    case Kind::button: return new QPushButton(parent);
    case Kind::bevel: return new QToolButton(parent);
    case Kind::check: return new QCheckBox(parent);
    case Kind::radio: return new QRadioButton(parent);
    case Kind::field: return new QLineEdit(parent);
    case Kind::notes: return new QPlainTextEdit(parent);
    case Kind::popup: return new QComboBox(parent);
    case Kind::group: return new QGroupBox(parent);
    case Kind::picture: return new BackdropCanvas(parent);
    case Kind::custom: {
        const auto factory = factories_.find(row.name);
        return factory == factories_.end() ? nullptr : factory->second(row, parent);
    }
    case Kind::page: break;
    }
    return nullptr;
}

void WindowBuilder::dress(QWidget* w, const Row& row)
{
    const QString caption = text(row.caption);
    const ControlTable::Look& look = row.look;
    if (!look.ownFont())
        w->setFont(font(w->font(), look));
    if (look.colour) {
        const QColor colour = QColor::fromRgb(static_cast<QRgb>(0xFF000000u | *look.colour));
        QPalette p = w->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(role, colour);
        w->setPalette(p);
    }

    switch (row.kind) {
    case Kind::label: {
        auto* l = static_cast<QLabel*>(w);
        l->setText(caption);
        l->setWordWrap(look.wrap);
        l->setAlignment(alignment(look));
        break;
    }
    case Kind::button:
        static_cast<QPushButton*>(w)->setText(caption);
        setPicture(static_cast<QPushButton*>(w), row.picture.empty() ? nullptr : pictures_(row.picture));
        break;
    case Kind::check:
    case Kind::radio: static_cast<QAbstractButton*>(w)->setText(caption); break;
    case Kind::bevel:
        dressBevel(static_cast<QToolButton*>(w), row, row.picture.empty() ? nullptr : pictures_(row.picture));
        break;
    case Kind::field: {
        auto* f = static_cast<QLineEdit*>(w);
        f->setText(caption);
        f->setAlignment(alignment(look));
        f->setReadOnly(row.state & State::readOnly);
        break;
    }
    case Kind::notes: {
        auto* n = static_cast<QPlainTextEdit*>(w);
        n->setPlainText(caption);
        n->setReadOnly(row.state & State::readOnly);
        break;
    }
    case Kind::popup: {
        auto* p = static_cast<QComboBox*>(w);
        p->addItems(texts(row.items));
        p->setCurrentIndex(0);
        if (row.state & State::fitText)
            fitRows(p);
        break;
    }
    case Kind::group: static_cast<QGroupBox*>(w)->setTitle(caption); break;
    case Kind::picture:
        static_cast<BackdropCanvas*>(w)->setBackdrop(row.picture.empty() ? nullptr : pictures_(row.picture));
        break;
    case Kind::custom:
    case Kind::page: break;
    }

    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (row.state & State::checkable)
            button->setCheckable(true);
        if (row.state & State::checked)
            button->setChecked(true);
    }
    if (row.state & State::defaultButton) {
        if (auto* push = qobject_cast<QPushButton*>(w)) {
            push->setDefault(true);
            ReturnKey::of(content_).add(push);
        }
    }
    if (row.state & State::disabled)
        w->setEnabled(false);
    if (row.state & State::hidden)
        w->setVisible(false);
    if (!row.help.empty())
        w->setToolTip(text(row.help));
    const QString name = QString::fromStdString(row.accessibleName());
    // A label reads as whatever it shows: a status line its state, a value
    // label its value; what the row calls it describes it.
    if (auto* label = qobject_cast<QLabel*>(w); label && row.kind == Kind::label)
        AccessibleText::followText(*label, name);
    else
        w->setAccessibleName(name);
}

WindowBuilder::Make WindowBuilder::separator()
{
    return [](const ControlTable::Row&, QWidget* parent) -> QWidget* {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
}
