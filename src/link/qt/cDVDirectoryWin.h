#pragma once
// The stored-trials window: the trials stored in the sensor unit's memory,
// one row each, from which the user reads one back ("Read"), gives up
// ("Cancel", Escape, or the window manager's close) or empties the
// directory ("Erase All", once the user has confirmed it in a question
// that names how many trials would be lost; its Cancel leaves the window
// as it was). Each button leaves its choice in the sensor unit's
// selectedTrial and closes the window.

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/TrialDirectory.h"

class QPushButton;
class QTableWidget;

class cDVDirectoryWin final : public QDialog {
    Q_OBJECT
public:
    // `selected` is the sensor unit's selectedTrial; `erase` empties the
    // directory on the unit.
    cDVDirectoryWin(const std::vector<TrialDirectory::Row>& rows, std::array<int64_t, 3>& selected,
                    std::function<void()> erase, QWidget* parent = nullptr);

    static constexpr int kWidth = 429;
    static constexpr int kHeight = 200;

    QTableWidget* trialList;
    QPushButton* PushButton1; // Read
    QPushButton* PushButton2; // Cancel
    QPushButton* PushButton3; // Erase All

    // Shows the window modally over `parent` with `rows`; the choice is in `selected` afterwards.
    static void choose(const std::vector<TrialDirectory::Row>& rows, std::array<int64_t, 3>& selected,
                       std::function<void()> erase, QWidget* parent = nullptr);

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

    std::array<int64_t, 3>& selected_;
    std::function<void()> erase_;
};
