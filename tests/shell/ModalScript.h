#pragma once
// Plays a script against the modal screens of the start-up road: each step runs on the next
// dialog that shows, after the event loop has settled, and the names of the dialogs are kept.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <functional>

class ModalScript : public QObject
{
public:
    using Step = std::function<void(QDialog *)>;
    QStringList shown;

    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps)) { qApp->installEventFilter(this); }
    ~ModalScript() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isWindow()) {
            shown.append(dialog->objectName());
            QPointer<QDialog> target(dialog);
            if (!m_steps.isEmpty()) {
                Step step = m_steps.takeFirst();
                QTimer::singleShot(50, this, [target, step] {
                    if (target)
                        step(target);
                });
            } else {
                // Nothing more to do: close it so that the road cannot hang.
                QTimer::singleShot(50, this, [target] {
                    if (target)
                        target->done(QDialog::Rejected);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<Step> m_steps;
};
