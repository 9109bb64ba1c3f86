/*
 * Shows a tab bar over one page widget per caption, with only the current tab's page visible. The
 * pages keep window coordinates from windowOrigin and are sized to the parent's content area on
 * each resize. A change of tab shows its page first, then emits changed.
 */
#include "shell/qt/TabPanel.h"

#include <QPainter>
#include <QTabBar>

TabPanel::TabPanel(const QStringList& captions, QPoint windowOrigin, QSize windowSize, QWidget* parent)
    : QWidget(parent), windowOrigin_(windowOrigin)
{
    for (int i = 0; i < captions.size(); ++i) {
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("modePanelPage%1").arg(i));
        // A first geometry; fitPages below resizes the pages to the parent when there is one.
        page->setGeometry(QRect(windowOrigin, windowSize));
        page->setVisible(false);
        pages_.push_back(page);
    }
    bar_ = new QTabBar(this);
    bar_->setObjectName(QStringLiteral("modePanelTabs"));
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setFocusPolicy(Qt::TabFocus);
    QFont bold = bar_->font();
    bold.setBold(true);
    bar_->setFont(bold);
    for (const QString& c : captions)
        bar_->addTab(c);
    // Set before the connection below, so the first selection emits no changed, and page 0 is
    // shown by hand.
    bar_->setCurrentIndex(0);
    if (!pages_.empty())
        pages_.front()->setVisible(true);
    fitPages();
    // Raised above the pages created earlier, which would otherwise cover it.
    bar_->raise();
    connect(bar_, &QTabBar::currentChanged, this, [this](int tab) {
        showPage(tab);
        emit changed(tab);
    });
}

int TabPanel::value() const { return bar_->currentIndex(); }

// Through the bar, so its currentChanged shows the page and emits changed; setting the current tab
// again emits nothing.
void TabPanel::setValue(int tab) { bar_->setCurrentIndex(tab); }

QWidget* TabPanel::page(int tab) const
{
    // A tab outside 0..count()-1 gives null.
    return tab >= 0 && tab < count() ? pages_[static_cast<std::size_t>(tab)] : nullptr;
}

void TabPanel::showPage(int tab)
{
    for (int i = 0; i < count(); ++i)
        pages_[static_cast<std::size_t>(i)]->setVisible(i == tab);
}

void TabPanel::fitPages()
{
    const QSize hint = bar_->sizeHint();
    // Centred horizontally: a 400-pixel panel with a 150-pixel hint puts the bar at x 125.
    bar_->setGeometry((width() - hint.width()) / 2, 0, hint.width(), hint.height());
    // The pages keep the window's coordinates: they cover the whole content area.
    if (QWidget* content = parentWidget())
        for (QWidget* page : pages_)
            page->setGeometry(QRect(windowOrigin_, content->size()));
}

void TabPanel::resizeEvent(QResizeEvent*) { fitPages(); }

void TabPanel::paintEvent(QPaintEvent*)
{
    // The pane: a light frame from the middle of the tabs down to the panel's bottom.
    QPainter p(this);
    // The frame starts halfway down the bar, so it runs behind the middle of the tabs. The -1s
    // keep the right and bottom edges inside the widget.
    const int top = bar_->height() / 2;
    const QRect pane(0, top, width() - 1, height() - top - 1);
    p.setPen(QColor(0xB0, 0xB0, 0xB0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(pane, 4, 4);
}
