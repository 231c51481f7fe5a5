#pragma once

#include <QDialog>

class BubbleFrame;
class HotLabel;
class QLabel;
class QTimer;

// Start-up menu: starts a module, opens a manual, or leaves.
class StartupMenu : public QDialog
{
    Q_OBJECT

public:
    explicit StartupMenu(QWidget *parent = nullptr);

    // Lays the screen out. A failure is reported here and ends the program.
    void Form_Load();
    void tmrDelay_Timer();

    void HotLabel1_Click();
    void HotLabel2_Click();
    void HotLabel11_Click();
    void HotLabel12_Click();
    void HotLabel3_Click();
    void bfrMenu_MouseMove();
    void cmdVamorWebsite_MouseMove();
    void ShowInfoBoxHelp();
    void ShowMenuPrompt();
    void ShowMenuPromptB();

    // The maker's contact details shown over the website button, one line each.
    static QStringList contactLines();

    QTimer *tmrDelay;
    BubbleFrame *bfrMain;
    QLabel *imgVamorProductLogo;
    QLabel *Label2;
    QLabel *lblVersion;
    BubbleFrame *bfrMenu;
    BubbleFrame *BubbleFrame1;
    BubbleFrame *bfrInformation;
    QLabel *lblInfoBox;
    QWidget *cmdVamorWebsite;
    HotLabel *HotLabel1;
    HotLabel *HotLabel2;
    HotLabel *HotLabel11;
    HotLabel *HotLabel12;
    HotLabel *HotLabel3;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override {} // no key closes the menu

private:
    // Starts a module after the write test; the menu closes unless the write test failed.
    void startModule(const QString &moduleFile, const char *handler);
    void openManual(const QString &manualFile, const char *handler);
    void report(const char *handler);
};
