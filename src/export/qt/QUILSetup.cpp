#include "export/qt/QUILSetup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "export/QuilSetupLayout.h"
#include "shell/Host.h"
#include "shell/qt/Anchors.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/ModalRun.h"
#include "shell/qt/OtherCopyQuestion.h"
#include "shell/qt/WindowBuilder.h"
#include "texts/LocalizationStrings.h"
#include "trialview/FileChooser.h"

QUILSetup::QUILSetup(Parts parts, QWidget* parent) : QDialog(parent), parts_(std::move(parts))
{
    setWindowTitle(QUIL::kSetupTitle);
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    resize(QuilSetupLayout::kWidth, QuilSetupLayout::kHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setSizeGripEnabled(false);

    Anchors still; // no control follows the window's edges
    WindowBuilder b(this, still);
    b.build(QuilSetupLayout::controls());
    Canvas1 = b.get<BackdropCanvas>("Canvas1");
    StaticText1 = b.get<QLabel>("StaticText1");
    PathFld = b.get<QLineEdit>("PathFld");
    PushButton1 = b.get<QPushButton>("PushButton1");
    PushButton2 = b.get<QPushButton>("PushButton2");
    PushButton3 = b.get<QPushButton>("PushButton3");
    quilenablecheck = b.get<QCheckBox>("quilenablecheck");
    Canvas1->setFocusPolicy(Qt::NoFocus);
    // No default button: Return presses nothing; Escape cancels.
    for (QPushButton* button : {PushButton1, PushButton2, PushButton3}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // What the file holds now, another copy's change included.
    QUIL::QuilRefresh(parts_.prefsFolder, parts_.settings);
    opened_ = parts_.settings;
    quilenablecheck->setChecked(parts_.settings.QUILEnabled);
    PathFld->setText(QString::fromStdString(QUIL::setupPathText(parts_.settings, parts_.startFolder)));

    connect(PushButton1, &QPushButton::clicked, this, &QUILSetup::PushButton1_Action);
    connect(PushButton3, &QPushButton::clicked, this, &QUILSetup::PushButton3_Action);
    connect(PushButton2, &QPushButton::clicked, this, &QUILSetup::PushButton2_Action);
}

void QUILSetup::PushButton1_Action()
{
    FileDialogRequest r;
    r.title = QUIL::kBrowseTitle;
    r.prompt = QUIL::kBrowsePrompt;
    r.acceptLabel = LocalizationStrings::SelectStr();
    r.folder = parts_.startFolder;
    // The folder dialog ends should this window go meanwhile (it goes with Preferences).
    const QPointer<QUILSetup> self(this);
    const ModalRun::Command command(this);
    const std::filesystem::path chosen = parts_.chooser.chooseFolder(r);
    // Only Save makes it the database folder.
    if (self && !chosen.empty())
        PathFld->setText(QString::fromStdString(chosen.string()));
}

void QUILSetup::PushButton3_Action()
{
    // A message waits for its answer: this window may go meanwhile.
    const QPointer<QUILSetup> self(this);
    std::string problem;
    const std::optional<QUIL::Settings> s =
        QUIL::settingsFromSetup(quilenablecheck->isChecked(), PathFld->text().toStdString(), &problem);
    if (!s) {
        parts_.host.messageBox(problem);
        if (!self)
            return;
        PathFld->setFocus();
        PathFld->selectAll();
        return;
    }
    // The application uses the new settings at once; a file that could not
    // be written is said by the writer. A setting another copy changed too
    // since the window opened is put to the user first; the window may go
    // while it is asked, and nothing of it is touched then.
    const Parts parts = parts_;
    const auto ask = parts.askToReplace ? parts.askToReplace : OtherCopyQuestion::askToReplace;
    QUIL::QuilSavePrefs(
        parts.prefsFolder, QUIL::SettingsChange{opened_, *s}, parts.settings, parts.host,
        [&](const QUIL::SettingsClash& clash) { return self && ask(QUIL::clashQuestion(clash), self.data()); },
        parts.clock);
    if (self)
        accept();
}

void QUILSetup::PushButton2_Action() { reject(); }
