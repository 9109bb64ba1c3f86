#pragma once
// Makes a window's controls from its control table (shell/ControlTable.h):
// each row's control is made in its parent (the content area, a page, a
// group box), given its texts, picture and state, placed at its window
// coordinates translated into the parent, given its font in pixels, its
// object name and accessible name, and locked to its edges. The builder
// connects nothing: the window connects its handlers once build() is done,
// so making the window runs none of them.
//
//   WindowBuilder b(content_, anchors_);
//   b.make("axgraph", [&](const ControlTable::Row&, QWidget* parent) {
//       return axgraph = new cAXGraph(parent);
//   });
//   b.pages("modePanel", [&](QWidget*, int tab) { return WindowBuilder::Page{modePanel->page(tab)}; });
//   b.build(TrialLayout::controls());
//   wtpop = b.get<QComboBox>("wtpop");
//   ... // state that is not the table's
//   connectHandlers();
//
// Kinds and what they become: label QLabel (plain text, not selectable),
// button QPushButton (its caption, and its picture if it has one), bevel
// QToolButton (no focus; its picture beside or above its caption), check
// QCheckBox, radio QRadioButton, field QLineEdit, notes QPlainTextEdit, popup
// QComboBox (the first row chosen), group QGroupBox, picture BackdropCanvas,
// custom what the window's factory of that row makes, page what the window
// hands over for a page of a tab panel. A default button is the one Return
// presses, in a document window as in a dialog: Return on a focused push
// button presses that button, elsewhere the default button that is shown. A button's picture is as high as the
// button less 8 pixels, never larger than the picture. A look's colour is
// that of the control's text. A label's accessible name is the text it shows,
// whatever the window writes into it later; its row's accessible name is its
// description (shell/qt/AccessibleText.h).

#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "shell/ControlTable.h"
#include "shell/qt/Anchors.h"

class QFont;
class QPixmap;

class WindowBuilder {
public:
    // A custom control, made in `parent` for its row.
    using Make = std::function<QWidget*(const ControlTable::Row& row, QWidget* parent)>;
    // A tab page: the widget, where its top-left corner lies in the window's
    // content area, and the anchors its controls lock into (null: the builder's).
    struct Page {
        Page(QWidget* widget = nullptr, QPoint origin = QPoint(0, 0), Anchors* anchors = nullptr)
            : widget(widget), origin(origin), anchors(anchors)
        {
        }
        QWidget* widget;
        QPoint origin;
        Anchors* anchors;
    };
    // The page at position `tab` (0 the first page row of that panel) of a tab panel.
    using MakePage = std::function<Page(QWidget* panel, int tab)>;
    // A picture by the application's picture name; null when there is none.
    using PictureLookup = std::function<const QPixmap*(std::string_view name)>;

    // Controls of the content area lock into `anchors`; pictures come from
    // the application's picture files unless `pictures` is given.
    WindowBuilder(QWidget* content, Anchors& anchors, PictureLookup pictures = {});

    // The factory of the custom row `name`.
    void make(std::string_view name, Make factory);
    // A factory of widgets made with nothing but their parent.
    template <typename W>
    static Make plain()
    {
        return [](const ControlTable::Row&, QWidget* parent) -> QWidget* { return new W(parent); };
    }
    // A factory of plain horizontal lines that part a window's groups.
    static Make separator();
    // Where the pages of the tab panel `panel` (a custom row) come from.
    void pages(std::string_view panel, MakePage pages);

    // Makes every row, in order.
    void build(ControlTable::Rows rows);

    // A control made, by its row's name; null when none of that name and type.
    QWidget* widget(std::string_view name) const;
    template <typename W>
    W* get(std::string_view name) const
    {
        return qobject_cast<W*>(widget(name));
    }

    // Return in a window without a default button, as a dialog takes it: a
    // focused push button of `content` takes it (the rule above, with no
    // default button to fall back on).
    static void returnPressesFocusedButton(QWidget* content);

    // A row's text, its menu rows, its font.
    static QString text(const ControlTable::Text& t);
    static QStringList texts(std::span<const ControlTable::Text> items);
    // The font of `look` for a control whose own font is `base`.
    static QFont font(const QFont& base, const ControlTable::Look& look);

private:
    struct Parent {
        QWidget* widget = nullptr;
        QPoint origin;
        Anchors* anchors = nullptr;
    };

    QWidget* create(const ControlTable::Row& row, QWidget* parent);
    void dress(QWidget* w, const ControlTable::Row& row);
    const Parent* parentOf(const ControlTable::Row& row) const;

    QWidget* content_;
    Anchors& anchors_;
    PictureLookup pictures_;
    std::map<std::string, Make, std::less<>> factories_;
    std::map<std::string, MakePage, std::less<>> pageFactories_;
    std::map<std::string, int, std::less<>> pagesMade_;
    std::map<std::string, Parent, std::less<>> parents_;
    std::map<std::string, QWidget*, std::less<>> made_;
};
