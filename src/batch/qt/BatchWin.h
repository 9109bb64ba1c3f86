#pragma once
// The batch window: a floating window (trial windows do not cover it) with
// the binary record files of one folder, from which the user writes the batch analysis table over all of them ("Export Analysis")
// or reviews them one by one in a trial window ("Review Files...",
// "Previous", "Next", "Proceed").
//
// File > Batch Analysis... opens one (openBatchFolder) for each folder
// chosen; several may be open, each with its own list, its own run and its
// own trial window under review, so no batch window ever writes a record
// another one read.
//
// The table is written record by record from a timer, as many records as a
// frame's time allows, so the window shows how far the run is ("12 of 300
// records done.") and stays responsive: its Cancel button, and closing it,
// cancel the run at any moment, and no table is then put in place (the
// progress bar goes back to empty). A record that cannot be read is skipped
// without a word while the run goes; a completed run says how many records
// were read and skipped and where the table is, names the skipped records
// together, each with why, in one list window, and the window closes. A
// table that could not be created or written stops the run with a message
// that names it and says why, and the window stays.
//
// Items of the folder that could not be examined are named in one list
// window, with why, when the window lists the folder.
//
// The review writes each record back into the file it was read from when
// the user moves on (Previous, Next, Proceed), where the file would then
// hold something else (a record only looked at is not written); a file whose
// record could not be read is named in one warning and never written. Where
// a record cannot be written, one the user did not change is left as it is
// and the review says so once: of the folder when the folder cannot be
// written, else of that record; a changed one is named with why, and Save
// in its window's question then asks for another place. The
// trial window under review stands beside this window, so that this window,
// which floats over it, covers none of it; it stays alive after the user
// closes it, so that its record can still be written back; closing the batch
// window writes nothing and leaves that trial window open. Save in that
// window's unsaved-changes question writes the record into its own file,
// once, with no save dialog. When the review's trial window closes, by the
// user's hand or at the end of the review, the batch window comes back in
// front.
//
// For a screen reader the window is a window, and the review button reads
// as its caption says ("Review Files...", "Proceed"). From the keyboard: Tab
// goes through its buttons and the folder's path, Return presses the focused
// button (no button is the default, so nothing elsewhere), and Escape is
// Cancel. The application's shortcuts (Ctrl+O, Ctrl+` ...) work while it is
// the active window, as in every window of the application; Ctrl+W closes it.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "batch/BatchFolder.h"
#include "batch/BatchReview.h"
#include "batch/BatchRun.h"
#include "files/RecordFiles.h"
#include "record/cData.h"
#include "shell/MacDate.h"
#include "trialview/qt/cWin.h"

class FileChooser;
class Host;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

class BatchWin : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        Host& host;
        // The folder dialog and the table's save dialog.
        FileChooser& chooser;
        // What the run's working records are made on.
        RecordContext record;
        // The application's running trial number and last-used folder.
        FileShared shared;
        // A new trial window for the review, with its menus, not yet shown.
        std::function<cWin*()> newTrialWindow;
        // A trial window the review has shown (brought to the front).
        std::function<void(cWin&)> shown;
        // Today's date, for the table's second line.
        std::function<Globals::DateTime()> today;
    };

    explicit BatchWin(Parts parts, QWidget* parent = nullptr);
    ~BatchWin() override;

    // Fills the window from a folder that holds items: its path, its record
    // files, the status line, and the two buttons that start work.
    void setFolder(const std::filesystem::path& folder, const Batch::FolderScan& scan);

    const std::filesystem::path& folder() const { return folder_; }
    const std::vector<std::filesystem::path>& fileList() const { return files_; }
    std::size_t fileCount() const { return files_.size(); }
    // 1-based: the file under review; 0 before the first review.
    std::size_t currFile() const { return review_.current(); }
    const Batch::Review& review() const { return review_; }
    // The trial window under review, while there is one.
    cWin* reviewWindow() const { return reviewWin_.data(); }
    // The run, while one goes or after it ended (null before the first).
    const Batch::Run* run() const { return run_.get(); }
    bool running() const { return run_ && run_->running(); }
    // The progress bar's maximum as the window means it (0 shows an empty bar).
    int progressMaximum() const { return progressMaximum_; }

    // How long the run reads records, at least one, before the window shows
    // how far it is and takes its events again: a frame's time, so that the
    // progress shown is never older than a frame and costs one refresh a frame.
    int sliceMilliseconds = kFrameMilliseconds;
    static constexpr int kFrameMilliseconds = 16;

    // --- Controls, by their names (made in this order) ---
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* runbtn = nullptr;
    QPushButton* cancelbtn = nullptr;
    QPlainTextEdit* folderpathfld = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* statusfld = nullptr;
    QWidget* Separator2 = nullptr;
    QPushButton* reviewbtn = nullptr;
    QToolButton* prevbtn = nullptr;
    QToolButton* nextbtn = nullptr;

public slots:
    void runbtn_Action();
    // Cancels the run while one goes; otherwise closes the window.
    void cancelbtn_Action();
    void reviewbtn_Action();
    void prevbtn_Action();
    void nextbtn_Action();
    // The analysis table: asks for its file and starts the run.
    void WriteAnalysis();

signals:
    // The run has ended (finished, failed or cancelled).
    void runEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSlice();
    void endRun();
    void idleButtons();
    void setStatus(const std::string& text);
    void showProgress(std::size_t maximum, std::size_t value);
    // The run's progress and status, drawn with the window's next paint.
    void showRunProgress();
    // A list window of files passed over, beside this window.
    void showList(const std::string& title, const std::string& heading, const std::vector<Batch::LeftOut>& leftOut);
    // The trial window under review beside this window.
    void placeBeside(cWin& w) const;
    // What a review button asks, in its order.
    void carryOut(const Batch::Review::Action& action, const Batch::Review::Position& before);
    // False when the review stays on the record: the user chose to write
    // nothing now (Cancel, or a Save Elsewhere... cancelled).
    bool writeBackReviewed();
    void closeReviewWindow();
    void load(std::size_t k);
    // The review's trial window answers its unsaved-changes question for the
    // file it was read from.
    void askBeforeClosing(cWin& w, std::shared_ptr<Batch::Reviewed> reviewed);

    Parts parts_;
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> files_;
    Batch::Review review_{{}};
    QPointer<cWin> reviewWin_;
    // The same window as an object, for the event filter: a window in the
    // middle of being deleted is looked at without being taken for a trial
    // window.
    QPointer<QObject> reviewWatched_;
    // Shared with the trial window's question, which may outlive this window.
    std::shared_ptr<Batch::Reviewed> reviewed_;
    bool closingReview_ = false; // the review closes its trial window itself
    std::unique_ptr<Batch::Run> run_;
    QTimer runTimer_;
    QTimer raiseAgain_;
    bool runEndShown_ = false;
    int progressMaximum_ = 100;
};

// File > Batch Analysis...: asks for a folder and answers a new batch window
// over it, shown with its left edge `left` pixels from the screen's; null
// when the dialog was cancelled, or the folder holds no item at all ("No
// files in folder.") or could not be read (which is said).
BatchWin* openBatchFolder(BatchWin::Parts parts, int left);
