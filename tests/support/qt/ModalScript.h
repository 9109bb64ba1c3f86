#pragma once
// Answers the modal dialogs that the code under test opens, one after
// another, from a timer that looks every few milliseconds. Each step is given
// the modal widget in front and answers whether it acted; a step that answers
// false (the dialog is not the one it waits for, or not ready yet: a file
// dialog fills in its suggested name only once its folder has been read) is
// asked again at the next look. Once every step has acted, a modal widget
// that still comes up is rejected and named in unexpected(), so a test fails
// instead of waiting for ever; so is a modal widget that the step in turn
// has not acted on within ten seconds.
//
//   ModalScript script({[&](QWidget* m) { ...; return true; }, ...});
//   chooser.chooseSaveFile(request);     // runs the dialogs' loops
//   QVERIFY(script.finished());

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <vector>

class ModalScript {
public:
    using Step = std::function<bool(QWidget* modal)>;

    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps))
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }

    bool finished() const { return next_ == steps_.size(); }
    const QStringList& unexpected() const { return unexpected_; }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (next_ < steps_.size()) {
            if (modal != waitingOn_) {
                waitingOn_ = modal;
                waited_.start();
            }
            if (steps_[next_](modal)) {
                ++next_;
                return;
            }
            if (waited_.elapsed() < 10000)
                return;
            unexpected_ << QStringLiteral("step %1 never acted on a ").arg(next_ + 1);
        }
        unexpected_ << QString::fromLatin1(modal->metaObject()->className());
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QPointer<QWidget> waitingOn_;
    QElapsedTimer waited_;
    QStringList unexpected_;
    QTimer timer_;
};
