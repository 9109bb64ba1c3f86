#include "graphs/qt/PrintDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace {

// The desktop's page set-up page (in the page set-up dialog, and behind the
// print dialog's Properties) lists only the paper sizes it knows: given a
// paper of the user's own size that it did not make itself, it shows the
// first size of its list instead, and hands that back on OK although the user
// never chose it. A paper the user confirmed would then be lost at the next
// print or page set-up.
//
// So a dialog is watched while it is open: unless the user works the paper
// size's own controls (its list of sizes, the width and the height), the
// printer keeps the paper it had when the dialog opened. Orientation,
// margins and everything else stay as the dialog leaves them.
class PaperKeeper final : public QObject {
public:
    explicit PaperKeeper(QPrinter& printer) : printer_(printer), paper_(printer.pageLayout().pageSize())
    {
        qApp->installEventFilter(this);
    }
    ~PaperKeeper() override { qApp->removeEventFilter(this); }

    // After a confirmed dialog: the paper back unless the user chose another.
    void confirmed()
    {
        if (!chosen_ && paper_.isValid() && !printer_.pageLayout().pageSize().isEquivalentTo(paper_))
            printer_.setPageSize(paper_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            if (!chosen_ && watched->isWidgetType() && onPaperControl(static_cast<QWidget*>(watched)))
                chosen_ = true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Whether `w` is, or lies inside (its pop-up list included), one of the
    // page set-up page's paper size controls.
    static bool onPaperControl(const QWidget* w)
    {
        for (; w; w = w->parentWidget()) {
            const QString& name = w->objectName();
            if (name == QLatin1String("pageSizeCombo") || name == QLatin1String("pageWidth") ||
                name == QLatin1String("pageHeight"))
                return true;
        }
        return false;
    }

    QPrinter& printer_;
    const QPageSize paper_;
    bool chosen_ = false;
};

} // namespace

bool PlatformPrintDialogs::pageSetup(QPrinter& printer)
{
    PaperKeeper paper(printer);
    QPageSetupDialog dialog(&printer, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    paper.confirmed();
    return true;
}

bool PlatformPrintDialogs::print(QPrinter& printer, QWidget* parent)
{
    PaperKeeper paper(printer);
    QPrintDialog dialog(&printer, parent);
    // One page: there is no range to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setMinMax(1, 1);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    paper.confirmed();
    return true;
}
