#include "graphs/qt/PrintDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "shell/qt/ModalRun.h"

namespace {

// The desktop's page set-up page (in the page set-up dialog, and behind the
// print dialog's Properties) lists only the paper sizes it knows: given a
// paper of the user's own size that it did not make itself, it shows the
// first size of its list instead, and hands that back on OK although the user
// never chose it. A paper the user confirmed would then be lost at the next
// print or page set-up, and the dialog would show a paper that is not the
// one printed on.
//
// So a dialog is watched while it is open. Each page set-up page it shows is
// made to show the printer's paper (the size from its list that is that
// paper, else "Custom" with the paper's width and height). And unless the
// user works the paper size's own controls (its list of sizes, the width and
// the height), the printer keeps the paper it had when the dialog opened;
// orientation, margins and everything else stay as the dialog leaves them.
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
        case QEvent::Show:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                showPaper(*static_cast<QWidget*>(watched));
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

    // The page set-up page of `window`, if it has one, showing the paper.
    void showPaper(QWidget& window) const
    {
        auto* sizes = window.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        if (!sizes || !paper_.isValid() || chosen_)
            return;
        const auto listed = [&](int i) {
            const QVariant data = sizes->itemData(i);
            return data.canConvert<QPageSize>() ? data.value<QPageSize>() : QPageSize();
        };
        if (listed(sizes->currentIndex()).isEquivalentTo(paper_))
            return;
        int custom = -1;
        for (int i = 0; i < sizes->count(); ++i) {
            const QPageSize size = listed(i);
            if (size.isEquivalentTo(paper_)) {
                sizes->setCurrentIndex(i);
                return;
            }
            if (!size.isValid())
                custom = i;
        }
        auto* width = window.findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"));
        auto* height = window.findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"));
        if (custom < 0 || !width || !height)
            return;
        sizes->setCurrentIndex(custom);
        // In the units the page shows, as its own list says them.
        // (A page layout's units and a page size's are numbered alike.)
        auto* units = window.findChild<QComboBox*>(QStringLiteral("unitCombo"));
        const QVariant unit = units ? units->currentData() : QVariant();
        const QSizeF size =
            paper_.size(unit.canConvert<QPageLayout::Unit>() ? static_cast<QPageSize::Unit>(unit.value<QPageLayout::Unit>())
                                                             : QPageSize::Millimeter);
        width->setValue(size.width());
        height->setValue(size.height());
    }

    QPrinter& printer_;
    const QPageSize paper_;
    bool chosen_ = false;
};

} // namespace

bool PlatformPrintDialogs::pageSetup(QPrinter& printer)
{
    PaperKeeper paper(printer);
    // Asked from a window's command (the first Print of a run), it ends
    // should that window go, as the print dialog does.
    ModalRun run(new QPageSetupDialog(&printer, nullptr), ModalRun::ofCommand);
    if (!run.exec() || run.result() != QDialog::Accepted)
        return false;
    paper.confirmed();
    return true;
}

bool PlatformPrintDialogs::print(QPrinter& printer, QWidget* parent)
{
    PaperKeeper paper(printer);
    auto* dialog = new QPrintDialog(&printer, parent);
    // One page: there is no range to choose.
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setMinMax(1, 1);
    // Nothing is printed when the window printed from went meanwhile.
    ModalRun run(dialog, ModalRun::ofCommand);
    if (!run.exec() || run.result() != QDialog::Accepted)
        return false;
    paper.confirmed();
    return true;
}
