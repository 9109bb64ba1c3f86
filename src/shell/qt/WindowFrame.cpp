#include "shell/qt/WindowFrame.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

int frameDecorationHeight(const QWidget& window)
{
    const int decoration = window.frameGeometry().height() - window.geometry().height();
    if (decoration <= 0 && !window.isVisible())
        return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return std::max(0, decoration);
}
