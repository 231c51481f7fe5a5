#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The wait screen; its timer runs the start-up road. The program holds only this screen until its
// first paint: the road comes from a module opened when the timer fires (ShellRoad.h).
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

    // Where Main() finds the road: by default the road module; tests link the road in and set it here.
    using Road = bool (*)();
    static void setRoad(Road road);

    QLabel *lblDialogue;
    QTimer *tmrDelay;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

signals:
    // The road has finished; the program ends.
    void finished();

private:
    bool m_shown = false;
    bool m_painted = false;
};
