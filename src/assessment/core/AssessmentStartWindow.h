#pragma once

#include <QStringList>
#include <QWidget>

// Start window of the assessment program: the backdrop behind every screen for the whole run. It
// checks that the shell started the program, then a second after it has appeared finds the data
// folder, sets the paths and connection strings every screen reads, and opens the module menu.
class AssessmentStartWindow : public QWidget
{
    Q_OBJECT

public:
    // The command line after the program name.
    explicit AssessmentStartWindow(const QStringList &arguments, QWidget *parent = nullptr);

    // The launch check. False when the program was not started by the shell: the shell has then
    // been started with the return argument and the program is ending.
    bool Form_Load();
    // The start-up road (fires once, a second after the load).
    void Timer1_Timer();

private:
    QStringList m_arguments;
    bool m_roadDone = false;
};
