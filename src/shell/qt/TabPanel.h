#pragma once
// A tab panel whose pages share the coordinates of the window that holds it:
// a row of tabs centred on the panel's top edge over a framed pane, and one
// page widget per tab that covers the window's whole content area, so the
// controls of a page are placed in window coordinates whatever the style's
// tab height. The panel clips its pages to its own bounds.

#include <QWidget>

#include <vector>

class QTabBar;

class TabPanel : public QWidget {
    Q_OBJECT
public:
    // `captions` in tab order; `windowOrigin` is where the window's content
    // area starts in the panel's coordinates.
    TabPanel(const QStringList& captions, QPoint windowOrigin, QSize windowSize, QWidget* parent);

    int value() const;
    void setValue(int tab);
    QWidget* page(int tab) const;
    int count() const { return static_cast<int>(pages_.size()); }
    QTabBar* tabBar() const { return bar_; }
    // Makes the pages cover the window's content area again (after the
    // window changed size) and centres the tabs.
    void fitPages();

signals:
    // Another tab was chosen, by the user or by setValue.
    void changed(int tab);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void showPage(int tab);

    QTabBar* bar_ = nullptr;
    std::vector<QWidget*> pages_;
    QPoint windowOrigin_;
};
