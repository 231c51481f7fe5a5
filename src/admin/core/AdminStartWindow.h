#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

// Start window of the administration program: the backdrop behind every screen. It checks the
// command line, then a second after it has appeared finds the data folder, brings an older
// database up to the current version, reads the administrator settings and opens the main menu.
class AdminStartWindow : public QWidget
{
    Q_OBJECT

public:
    // The command line after the program name.
    explicit AdminStartWindow(const QStringList &arguments, QWidget *parent = nullptr);

    // The launch check. False when the program was not started by the shell: the shell has then
    // been started with the return argument and the program is ending.
    bool Form_Load();
    // The start-up road (fires once, a second after the load; a direct call stops the timer).
    void Timer1_Timer();

    // Reads the product's Customer_Details row into the program-wide settings; true when a row
    // matched. Throws kivo::DbError when the table cannot be read.
    static bool Get_Registration_Information();

private:
    QStringList m_arguments;
    QTimer m_timer1;
};
