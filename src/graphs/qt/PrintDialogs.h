#pragma once
// The page set-up and print dialogs of printing, behind one small seam: the
// application shows the platform's (so a user prints to any installed
// printer or to a PDF file), a test answers without a window.

class QPrinter;
class QWidget;

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The page set-up dialog for `printer`, with no parent window. True when
    // the user confirmed; the printer then holds what the user chose. False
    // also when the window whose command asked for it went while it was up.
    virtual bool pageSetup(QPrinter& printer) = 0;
    // The print dialog for `printer`, over `parent` (none: on its own). True
    // when the user chose to print; false also when `parent`, or the window
    // whose command prints, went while the dialog was up.
    virtual bool print(QPrinter& printer, QWidget* parent) = 0;
};

// QPageSetupDialog and QPrintDialog.
class PlatformPrintDialogs final : public PrintDialogs {
public:
    bool pageSetup(QPrinter& printer) override;
    bool print(QPrinter& printer, QWidget* parent) override;
};
