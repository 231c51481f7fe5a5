/*
 * Builds the home screen of the assessment program and, half a second later, fills the shared
 * assessmentState() with two things other code relies on: how many people are registered and the
 * P_Value list of the reasoning items. The constructor makes the widgets, wires the three options
 * to Form13, Form80 and Quit, and starts the delayed Timer1_Timer. That slot runs the two database
 * reads in turn, each on its own connection, so a failure in the count doesn't stop the values
 * from being read. The hint line looks the count up through a callback, so nothing has to push the
 * new number to it.
 */
#include "assessment/core/ModuleMenu.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "common/AdoHelpers.h"
#include "common/DbUi.h"
#include "common/ProductVersion.h"
#include "controls/bubbleframe/BubbleFrame.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"
#include "platform/db/DbError.h"
#include "scoring/ScoreLoader.h"

#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QTimer>

// The table is built on the first call and then shared. A name that isn't in it yields an empty
// string, not an error.
QString ModuleMenu::hintFor(const QString &buttonName)
{
    static const QHash<QString, QString> hints = {
        {"HotLabel1", "Click on the top option to register your details and then begin your KIVO Vavu test."},
        {"HotLabel2", "Click on the lower option if somebody else has entered your details for you or if you have "
                      "already started the KIVO Vavu test."},
        {"HotLabel13", "Select Exit to leave the KIVO Vavu program"},
    };
    return hints.value(buttonName);
}

ModuleMenu::ModuleMenu(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form77"));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);

    m_frame = AssessmentLook::bubbleFrame(this, "bfrMenu");

    AssessmentLook::logo(m_frame, "Image1", 5400, 240);
    QLabel *title = AssessmentLook::label(m_frame, "Label2", QStringLiteral("Test Module"), 5280, 1440, 4800, 735);
    AssessmentLook::style(title, QStringLiteral("Verdana"), 26.25, 0x00800000, true);
    title->setAlignment(Qt::AlignCenter);

    QLabel *version = AssessmentLook::label(m_frame, "Label4", QLatin1String(kivo::kVersionText), 12840, 120, 2295, 255);
    AssessmentLook::style(version, QStringLiteral("Calibri"), 9.75, 0x00808080);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QLabel *date = AssessmentLook::label(m_frame, "Label6", QString(), 360, 10080, 2655, 255);
    AssessmentLook::style(date, QStringLiteral("MS Sans Serif"), 8.25, 0x00808080, true);

    m_label3 = makeHintLine(360, 10440, 13095, 690, QStringLiteral("Label3"));
    // Over the hint line itself: the registered count (nothing after the colon before the first count).
    setHintLineText([] {
        // Read each time the text is asked for, because the constructor runs before the count has
        // been taken. The optional keeps "not counted yet" apart from a true zero: the first
        // leaves the line open after the colon, the second shows "0".
        const std::optional<qint64> count = assessmentState().registeredCount;
        return QStringLiteral("Number of students registered: ") + (count ? QString::number(*count) : QString());
    });

    HotLabel *registerFirst =
        AssessmentLook::button(m_frame, "HotLabel1", QStringLiteral("Register first and then start KIVO Vavu test"),
                               4560, 4680, 150, QStringLiteral("Pictures/Buttons/48/register.png"));
    HotLabel *login =
        AssessmentLook::button(m_frame, "HotLabel2", QStringLiteral("Already registered - go to KIVO Vavu test"),
                               4560, 6000, 150, QStringLiteral("Pictures/Buttons/48/login.png"));
    HotLabel *quit = AssessmentLook::button(m_frame, "HotLabel13", QStringLiteral("Quit"), 13680, 10440, 30,
                                            QStringLiteral("Pictures/Buttons/48/quit.png"));
    // The hint is found by object name, so a button renamed here must be renamed in hintFor too,
    // or it gets an empty hint.
    for (HotLabel *h : {registerFirst, login, quit})
        setHint(h, hintFor(h->objectName()));
    connect(registerFirst, &HotLabel::Click, this, [] { Navigation::show(QStringLiteral("Form13")); });
    connect(login, &HotLabel::Click, this, [] { Navigation::show(QStringLiteral("Form80")); });
    connect(quit, &HotLabel::Click, this, &ModuleMenu::Quit);

    // Load: the standard arrow again, whatever pointer a test screen left behind.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    // A widget's own cursor is hidden as long as an override cursor is on the application's stack,
    // so the loop above has to empty that stack, one entry per call, before this line can show.
    setCursor(Qt::ArrowCursor);
    date->setText(QLocale::system().toString(kivo::Clock::today(), QLocale::ShortFormat));
    m_label3->clear();
    // Passing this as context means the call is dropped if the screen is destroyed within the half
    // second.
    QTimer::singleShot(500, this, &ModuleMenu::Timer1_Timer);
}

void ModuleMenu::Timer1_Timer()
{
    if (m_opened) // once per opening of the screen
        return;
    // Set before the reads, so another call that arrives while they are still running returns at
    // once.
    m_opened = true;
    Get_Student_Count();
    Load_Reasoning_PValues();
}

// The count goes into a local first and reaches the shared state only once it has been taken. If
// opening or counting throws, an earlier value such as 12 therefore stays on the hint line.
void ModuleMenu::Get_Student_Count()
{
    kivo::AdoPair ado;
    qint64 count = 0;
    try {
        ado.ado_Open(assessmentState().dataConnectionString, QStringLiteral("SELECT * FROM People"),
                     QStringLiteral("ReadOnly"));
        if (ado.rs().isOpen()) { // else ado_Open has shown its box and the user chose to go on
            ado.ado_RSCount(count);
            assessmentState().registeredCount = count;
        }
    } catch (const kivo::DbError &) {
        // ado_Open has shown its box and the user chose to go on; the last count stays.
    }
    // Reached after a good count, a recordset that didn't open and a caught DbError alike.
    ado.ado_Close();
}

// Unlike the count, a failure here clears what an earlier reading left. The tests menu checks
// reasoningPValues before it scores, and with no list it keeps the reasoning level at 0 and the
// test mode empty.
void ModuleMenu::Load_Reasoning_PValues()
{
    kivo::AdoPair ado;
    try {
        ado.ado_Open(assessmentState().dataConnectionString, QStringLiteral("SELECT P_Value FROM Reasoning_Items"),
                     QStringLiteral("ReadOnly"));
        if (!ado.rs().isOpen()) { // ado_Open has shown its box and the user chose to go on
            assessmentState().reasoningPValues.reset();
            ado.ado_Close();
            return;
        }
        // The kivo:: prefix is essential: without it the name would mean this method itself. The
        // loader gets the connection, not the recordset opened above.
        assessmentState().reasoningPValues = kivo::Load_Reasoning_PValues(ado.cn());
    } catch (const kivo::DbError &e) {
        // A bank that cannot give every value leaves none: no level is worked out from half a bank.
        assessmentState().reasoningPValues.reset();
        kivo::Prompt::message(QStringLiteral("Error - ") + kivo::errorNumberText(e.number())
                                      + QStringLiteral(" from ") + e.source() + QLatin1Char('\n') + e.description(),
                                  kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Error"));
    }
    ado.ado_Close();
}

void ModuleMenu::Quit()
{
    Navigation::endProgram(true);
}
