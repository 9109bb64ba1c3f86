#pragma once
// The stored-trials window: the trials stored in the sensor unit's memory,
// one row each, from which the user reads one back ("Read"), gives up
// ("Cancel", Escape, or the window manager's close) or empties the
// directory ("Erase All", once the user has confirmed it in a question
// that names how many trials would be lost; its Cancel leaves the window
// as it was). Each button leaves its choice in the sensor unit's
// selectedTrial and closes the window, but for an Erase All that the
// count read back afterwards does not show done: the window then stays and
// shows the list as read again, or says that it could not be read; and for
// an Erase All refused because the unit under the link is not the one the
// list was read from: the window stays and says so in place of the list.

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "link/TrialDirectory.h"

class QLabel;
class QPushButton;
class QTableWidget;

class cDVDirectoryWin final : public QDialog {
    Q_OBJECT
public:
    // `selected` is the sensor unit's selectedTrial; `erase` empties the
    // directory on the unit and answers what it was read back to hold.
    using Erase = std::function<TrialDirectory::Erasure()>;
    cDVDirectoryWin(const std::vector<TrialDirectory::Row>& rows, std::array<int64_t, 3>& selected, Erase erase,
                    QWidget* parent = nullptr);

    static constexpr int kWidth = 429;
    static constexpr int kHeight = 200;

    QTableWidget* trialList;
    QPushButton* PushButton1; // Read
    QPushButton* PushButton2; // Cancel
    QPushButton* PushButton3; // Erase All
    // In place of the list when it could not be read back after Erase All,
    // or when Erase All found another unit under the link than the one the
    // list was read from.
    QLabel* unreadNote;

    // Shows the window modally over `parent` with `rows`; the choice is in `selected` afterwards.
    static void choose(const std::vector<TrialDirectory::Row>& rows, std::array<int64_t, 3>& selected, Erase erase,
                       QWidget* parent = nullptr);

public slots:
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    // Escape, and a close by the window manager, are Cancel.
    void reject() override;

private:
    // Whether the user confirms erasing every trial (a modal question over
    // this window; tests answer it as the active modal widget).
    bool confirmErase();
    // The list's rows, none selected.
    void fill(const std::vector<TrialDirectory::Row>& rows);
    // After an Erase All that left trials: the list as read back, or, when
    // it could not be read, the note in its place with only Cancel to press.
    void showReadBack(const std::optional<std::vector<TrialDirectory::Row>>& rows);
    // The note in place of the list, with only Cancel to press.
    void showNote(const QString& text);

    std::array<int64_t, 3>& selected_;
    Erase erase_;
};
