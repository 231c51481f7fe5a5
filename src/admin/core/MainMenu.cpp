/*
 * Draws the main menu and leads its buttons to a screen, a manual or the end of the program. The
 * constructor builds the frame, creates buttons from a table, attaches the hints and applies the
 * viewing mode; one second later a timer counts the people. Buttons are kept in m_buttons by
 * object name, and that name links the table, the hint texts and the two methods that switch
 * buttons off. Those methods do not switch a button on again, so that takes a newly built menu.
 * The person count lives in AdminState and outlasts the menu.
 */
#include "admin/core/MainMenu.h"

#include "admin/core/AdminLook.h"
#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "admin/core/ManualOpener.h"
#include "common/AdoHelpers.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"

#include <QDir>
#include <QGroupBox>
#include <QLocale>
#include <QTimer>

namespace {

// One row of the button table. The name serves as object name, as key in m_buttons and as key in
// hintFor, so renaming a button means changing the lists of names in this class too.
struct MenuButton
{
    const char *name;
    const char *caption;
    int left, top;
    const char *form;    // the screen it opens, or nullptr
    const char *picture; // below the program folder
};

// Positions in twips inside Frame1.
const MenuButton kOptions[] = {
    {"HotLabel4", "Register individuals", 2760, 4140, "Form10", "Pictures/Buttons/48/register.png"},
    {"HotLabel8", "Archiving", 6960, 4140, "Form60", "Pictures/Buttons/48/archiving.png"},
    {"HotLabel5", "Fine tuning", 10920, 4140, "Form15", "Pictures/Buttons/48/finetune.png"},
    {"HotLabel2", "Import from file", 2760, 5880, "Form41", "Pictures/Buttons/48/import.png"},
    {"HotLabel1", "Reports", 6960, 5880, "Form5", "Pictures/Buttons/48/reports.png"},
    {"HotLabel6", "Settings", 10920, 5880, "Form2", "Pictures/Buttons/48/settings.png"},
    {"HotLabel3", "Delete individuals", 2760, 7440, "Form9", "Pictures/Buttons/48/delete.png"},
    {"HotLabel7", "Scores summary", 6960, 7440, "Form36", "Pictures/Buttons/48/summary.png"},
    {"HotLabel14", "Security", 10920, 7440, "Form20", "Pictures/Buttons/48/security.png"}, // on its row
};

// Paths below the program folder; openManual puts the folder in front.
const char kAdminManual[] = "Manuals/KIVO Vavu Administrators Manual 2nd Ed v04.htm";
const char kSoftwareGuide[] = "Manuals/KIVO_Ruza_Software_Guide_V5.1 Series.htm";

} // namespace

QString MainMenu::hintFor(const QString &buttonName)
{
    // Static, so the table is built once, at the first call. A name without an entry gives an
    // empty string, which the constructor tests for.
    static const QHash<QString, QString> hints = {
        {"HotLabel1", "View the automatically generated reports for each student; these may be printed out."},
        {"HotLabel2", "Click on 'Import from file' to import the details of people who will take the KIVO Vavu "
                      "tests from a specially formatted text file (see manual for details)."},
        {"HotLabel3", "Click on 'Delete individuals' to remove those individuals whose details and results are no "
                      "longer needed."},
        {"HotLabel4", "Click on 'Register individuals' to manually register the details of people who will take "
                      "the KIVO Vavu tests at a later time."},
        {"HotLabel5", "'Fine tuning' allows you to edit an individual's personal information or to allow him/her "
                      "to retake assessments if necessary."},
        {"HotLabel6", "The Settings Page allows you to change your password and alter KIVO Vavu functionality."},
        {"HotLabel7", "View and print out a summary of raw scores for all modules with estimated risk (where "
                      "assessments are completed) for all students."},
        {"HotLabel8", "Go to 'Archiving' to load, save and merge databases. Please make archives regularly!"},
        {"HotLabel11", "View the KIVO Vavu Administrator's Manual within your web browser. If you wish to print "
                       "out this manual we recommend you do so from the PDF version."},
        {"HotLabel12", "View the KIVO Vavu Software Guide within your web browser. If you wish to print out this "
                       "guide we recommend you do so from the PDF version."},
        {"HotLabel13", "Select Quit to exit this module."},
    };
    return hints.value(buttonName);
}

MainMenu::MainMenu(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QString::fromLatin1(kDisplayName));
    kivo::keepOffTaskBar(this);
    m_frame = makeFrame(0x00FFFFFF, 15360, 11520);

    AdminLook::banner(m_frame, "Image1");
    QLabel *title = AdminLook::label(m_frame, "Label2", QStringLiteral("Administration and Reports Menu"), 4500,
                                     1320, 6360, 375);
    // OLE colours hold red in the lowest byte and blue in the third, so 0x00C00000 is a dark blue
    // and the 0x000000FF used further down is red.
    AdminLook::style(title, QStringLiteral("Verdana"), 15.75, 0x00C00000, true, true);
    title->setAlignment(Qt::AlignCenter);

    auto *line1 = new QFrame(m_frame);
    line1->setObjectName(QStringLiteral("Line1"));
    // The width is the distance between the two end points, 10560 - 4680 = 5880 twips, while the
    // height of 4 is already in pixels.
    line1->setGeometry(QRect(kivo::twipsPoint(4680, 1800), QSize(kivo::twipsToPixels(10560 - 4680), 4)));
    line1->setAutoFillBackground(true);
    QPalette lp = line1->palette();
    lp.setColor(QPalette::Window, kivo::oleColor(0x000000FF));
    line1->setPalette(lp);

    m_viewingMode = AdminLook::label(m_frame, "lblViewingMode", QString(), 3840, 2760, 4455, 375);
    AdminLook::style(m_viewingMode, QStringLiteral("Calibri"), 12, 0x000000FF, true);
    m_viewingMode->setAlignment(Qt::AlignCenter);

    // Acts as the shadow of the documentation box. It is created first, so frame2 lies over it.
    // Its right and bottom edges are at 15105 and 1785 twips against 15015 and 1695 for frame2,
    // which leaves a strip of 90 twips in view on those two sides.
    auto *shape1 = new QFrame(m_frame);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(kivo::twipsRect(11370, 450, 3735, 1335));
    shape1->setAutoFillBackground(true);
    QPalette sp = shape1->palette();
    sp.setColor(QPalette::Window, kivo::oleColor(0x00808080));
    shape1->setPalette(sp);

    auto *frame2 = new QGroupBox(QStringLiteral("KIVO Vavu Documentation"), m_frame);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(kivo::twipsRect(11280, 240, 3735, 1455));
    frame2->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 8.25));
    AdminLook::frameLook(frame2, 0x00FFFFFF);

    m_warning = AdminLook::label(m_frame, "lblWarning", QString(), 3600, 9240, 8055, 375);
    AdminLook::style(m_warning, QStringLiteral("Calibri"), 11.25, 0x000000FF);
    m_warning->setAlignment(Qt::AlignCenter);

    QLabel *date = AdminLook::label(m_frame, "Label6", QString(), 120, 10200, 3015, 255);
    AdminLook::style(date, QStringLiteral("Verdana"), 9.75, 0x00FF0000);

    // Over the hint line itself: the person count of the latest refresh (nothing before the first).
    m_label3 = makeHintLine(120, 10530, 13215, 570, QStringLiteral("Label3"));
    // The function reads the shared state each time it runs, so a count made later appears without
    // setting the text again. An empty count leaves nothing after the colon, while a count of zero
    // shows 0.
    setHintLineText([] {
        const std::optional<int> count = adminState().personCount;
        return QStringLiteral("Number of students registered: ") + (count ? QString::number(*count) : QString());
    });

    for (const MenuButton &b : kOptions) {
        HotLabel *h = AdminLook::button(m_frame, b.name, QString::fromLatin1(b.caption), b.left, b.top, 12, 150,
                                        QString::fromLatin1(b.picture));
        m_buttons.insert(QString::fromLatin1(b.name), h);
        // Captured by value below, because this string ends with the current pass of the loop,
        // long before a click.
        const QString form = QString::fromLatin1(b.form);
        connect(h, &HotLabel::Click, this, [this, form] { open(form); });
    }
    // The two manual buttons open documents instead of screens, so they are not in the table.
    // Their parent is frame2, and their positions count from its corner.
    HotLabel *manual = AdminLook::button(frame2, "HotLabel11", QStringLiteral("Administrator's Manual (htm)"), 240,
                                         360, 8.25, 150, QStringLiteral("Pictures/Buttons/32/manual.png"));
    connect(manual, &HotLabel::Click, this, [this] { openManual(QString::fromLatin1(kAdminManual)); });
    HotLabel *guide = AdminLook::button(frame2, "HotLabel12", QStringLiteral("Software Guide (htm)"), 240, 840,
                                        8.25, 150, QStringLiteral("Pictures/Buttons/32/manual.png"));
    connect(guide, &HotLabel::Click, this, [this] { openManual(QString::fromLatin1(kSoftwareGuide)); });
    HotLabel *quit = AdminLook::button(m_frame, "HotLabel13", QStringLiteral("Quit"), 13680, 10440, 12, 30,
                                       QStringLiteral("Pictures/Buttons/48/quit.png"));
    connect(quit, &HotLabel::Click, this, &MainMenu::Quit);
    // The three buttons outside the table join the map here, ahead of the loop below, so that they
    // get their hints too.
    m_buttons.insert(QStringLiteral("HotLabel11"), manual);
    m_buttons.insert(QStringLiteral("HotLabel12"), guide);
    m_buttons.insert(QStringLiteral("HotLabel13"), quit);

    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const QString hint = hintFor(it.key());
        if (!hint.isEmpty()) // Security has none: the hint line keeps what it shows
            setHint(it.value(), hint);
    }

    // Load: the hint line starts empty, today's date in the short form, then the viewing flag.
    m_label3->clear();
    date->setText(QLocale::system().toString(kivo::Clock::today(), QLocale::ShortFormat));
    Apply_Viewing_Mode();
    // The delay lets the menu appear before the database is read. Because this is the context
    // object, Qt drops the call if the menu is deleted within that second.
    QTimer::singleShot(1000, this, &MainMenu::Timer1_Timer);
}

void MainMenu::Apply_Viewing_Mode()
{
    // Archiving (HotLabel8) stays on, since it is the screen that changes the viewing flag;
    // Reports and Scores summary stay on as well. The listed names must be keys of m_buttons,
    // because value() returns a null pointer for an unknown one. The constructor therefore calls
    // this only after filling the map.
    if (adminState().viewing) {
        // Nothing may write while an archive is viewed: the settings page neither.
        for (const char *name : {"HotLabel14", "HotLabel2", "HotLabel3", "HotLabel4", "HotLabel5", "HotLabel6"})
            m_buttons.value(QString::fromLatin1(name))->setEnabled(false);
        m_viewingMode->setText(QStringLiteral("Database for Viewing only"));
    } else {
        m_viewingMode->clear();
    }
}

void MainMenu::Get_Student_Count()
{
    kivo::AdoPair ado;
    qint16 count = 0;
    // The connection string names the database in use, so while an archive is viewed its people
    // are counted.
    ado.ado_Open(adminState().dataConnectionString, QStringLiteral("SELECT * FROM People"), QStringLiteral("ReadOnly"));
    ado.ado_RSCount(count);
    ado.ado_Close();
    // Kept in the shared state, so the hint line can show it and a menu built later starts with
    // the latest count.
    adminState().personCount = count;
}

void MainMenu::Timer1_Timer()
{
    setCursor(Qt::WaitCursor);
    Get_Student_Count();
    // With nobody registered, reports, deletion, fine tuning, the summary and security are
    // switched off. Register, Import and Archiving are left alone, as they are the ways to get
    // people into the database. A button that the viewing mode has switched off stays off whatever
    // the count is.
    if (adminState().personCount.value_or(0) == 0) {
        for (const char *name : {"HotLabel1", "HotLabel3", "HotLabel5", "HotLabel7", "HotLabel14"})
            m_buttons.value(QString::fromLatin1(name))->setEnabled(false);
        m_warning->setText(QStringLiteral("Because no students are registered some menu options are temporarily disabled."));
    } else {
        m_warning->clear();
    }
    unsetCursor();
}

void MainMenu::open(const QString &form)
{
    Navigation::show(form);
}

void MainMenu::openManual(const QString &relativePath)
{
    // When no program can open the manual, Shell_Manual shows its own box and returns no error, so
    // only the other failures lead to the box below.
    const std::optional<ManualError> error =
        Shell_Manual(QDir(adminState().programFolder).filePath(relativePath));
    if (error) // the menu stays open and usable after the error is shown
        kivo::Prompt::message(error->description, kivo::PromptButtons::Ok, kivo::PromptIcon::Critical);
}

void MainMenu::Quit()
{
    // The argument true asks for the menu shell to be started again.
    Navigation::endProgram(true);
}
