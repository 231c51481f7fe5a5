#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QTimer;

namespace kivo {
class ApplicationSetting;
class ErrorReporter;
} // namespace kivo

// The wait screen; its timer runs the start-up road.
class WaitScreen : public QWidget
{
    Q_OBJECT

public:
    explicit WaitScreen(QWidget *parent = nullptr);
    ~WaitScreen() override;

    void Form_Load();
    void tmrDelay_Timer();
    // The start-up road: date check, settings, password screen, menu, teardown.
    void Main();

    QLabel *lblDialogue;
    QTimer *tmrDelay;

protected:
    void paintEvent(QPaintEvent *event) override;

signals:
    // The road has finished; the program ends.
    void finished();

private:
    std::unique_ptr<kivo::ApplicationSetting> m_setting;
    std::unique_ptr<kivo::ErrorReporter> m_errorReporter;
    bool m_painted = false;
};
