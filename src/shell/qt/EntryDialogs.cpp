/*
 * Builds the two one-line text dialogs on a shared base. The base places the buttons and the field
 * at fixed positions and centres itself on a screen. It routes OK and Cancel to slots that store
 * or clear myName and then hide. Each subclass adds its label, connects the buttons and forms OK's
 * answer through okResult. ask runs a dialog through ModalRun and answers myName only when the run
 * completed with every window still there.
 */
#include "shell/qt/EntryDialogs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

#include <limits>

#include "shell/EntryText.h"
#include "texts/LocalizationStrings.h"

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
} // namespace

EntryDialog::EntryDialog(QWidget* parent) : QDialog(parent)
{
    // CustomizeWindowHint drops the default title bar buttons, so only the close and minimise
    // boxes named here appear.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setMinimumSize(64, 64);
    resize(kWidth, kHeight);

    // Created in tab order. Nothing is laid out: resizing moves no control.
    PushButton1 = new QPushButton(this);
    // OK's right edge at 207 plus 123, that is 330, lines up with the field's at 20 plus 310.
    PushButton1->setGeometry(207, 99, 123, 20);
    PushButton2 = new QPushButton(this);
    PushButton2->setGeometry(78, 99, 117, 20);
    filenamefld = new QLineEdit(this);
    filenamefld->setGeometry(20, 50, 310, 22);

    PushButton1->setText(qs(LocalizationStrings::OKStr()));
    // Enter in the field presses OK; Cancel is not auto-default, so focusing it does not take
    // Enter away from OK.
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    PushButton2->setText(qs(LocalizationStrings::Cancelstr()));
    PushButton2->setAutoDefault(false);
    PushButton1->setAccessibleName(PushButton1->text());
    PushButton2->setAccessibleName(PushButton2->text());
    filenamefld->setPlaceholderText(qs(LocalizationStrings::NameStr()));
    filenamefld->setAccessibleName(filenamefld->placeholderText());
    // Lifts QLineEdit's default cap of 32767 characters to the full range of int.
    filenamefld->setMaxLength(std::numeric_limits<int>::max());
    filenamefld->setAlignment(Qt::AlignLeft);
    // The field has black text on white, whatever palette the style supplies.
    QPalette pal = filenamefld->palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    filenamefld->setPalette(pal);

    // Centres the widget's own rectangle, without its frame, on the parent's screen; with no
    // screen the dialog stays where Qt places it.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QLabel* EntryDialog::makeLabel()
{
    auto* l = new QLabel(this);
    // The label takes the row above the field, with the same left edge and width.
    l->setGeometry(20, 18, 310, 20);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    return l;
}

void EntryDialog::connectButtons()
{
    // Subclasses call this at the end of their constructors; calling it twice would connect each
    // button twice and run its slot twice per click.
    connect(PushButton1, &QPushButton::clicked, this, &EntryDialog::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &EntryDialog::PushButton2_Action);
}

void EntryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Ready for typing; a selection the caller made stays.
    filenamefld->setFocus(Qt::OtherFocusReason);
}

void EntryDialog::PushButton1_Action()
{
    // okResult is virtual and is called only here, after construction, so the subclass's version
    // runs.
    myName = okResult();
    // Hiding ends the dialog's loop without setting a result code, so callers read myName, not the
    // dialog's result.
    hide();
}

void EntryDialog::PushButton2_Action()
{
    myName.clear();
    hide();
}

// Escape and the close box go through Cancel's slot, so myName is cleared before the dialog hides.
void EntryDialog::reject() { PushButton2_Action(); }

namespace {
// When a window the dialog belongs to went first, run.exec() is false and the answer is empty,
// even if OK had already set myName.
QString answerOf(EntryDialog* dialog, ModalRun& run) { return run.exec() ? dialog->myName : QString(); }
} // namespace

QString EntryDialog::ask(EntryDialog* dialog, QWidget* owner)
{
    // The run deletes the dialog when it goes out of scope, which happens after answerOf has
    // copied myName.
    ModalRun run(dialog, owner);
    return answerOf(dialog, run);
}

QString EntryDialog::ask(EntryDialog* dialog, ModalRun::OfCommand of)
{
    ModalRun run(dialog, of);
    return answerOf(dialog, run);
}

EnterFileNameWin::EnterFileNameWin(QWidget* parent) : EntryDialog(parent)
{
    StaticText1 = makeLabel();
    setWindowTitle(qs(LocalizationStrings::StoreData()));
    setAccessibleName(windowTitle());
    StaticText1->setText(qs(LocalizationStrings::StoreData()));
    connectButtons();
}

QString EnterFileNameWin::okResult() const
{
    // Formats the date that today answers, in the locale's short format; storedTrialName then
    // joins it to the typed name.
    const QString date = QLocale().toString(today(), QLocale::ShortFormat);
    return QString::fromStdString(storedTrialName(filenamefld->text().toStdString(), date.toStdString()));
}

UserEntry::UserEntry(QWidget* parent) : EntryDialog(parent)
{
    prompt = makeLabel();
    // A port's alias is not a trial: the window says what it is for.
    setWindowTitle(qs(LocalizationStrings::EditPortName()));
    setAccessibleName(windowTitle());
    // The caller replaces it with its own prompt; a label's text is its
    // accessible name.
    prompt->setText(qs(LocalizationStrings::StoreData()));
    connectButtons();
}

QString UserEntry::okResult() const
{
    // The alias is formed from the typed text alone; unlike the trial name, no date is added.
    return QString::fromStdString(portAliasText(filenamefld->text().toStdString()));
}
