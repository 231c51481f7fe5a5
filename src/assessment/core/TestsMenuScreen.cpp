#include "assessment/core/TestsMenuScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/services/Presentation.h"
#include "common/AdoHelpers.h"
#include "common/DbUi.h"
#include "controls/bubbleframe/BubbleFrame.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"
#include "platform/db/DbError.h"
#include "scoring/ScoreLoader.h"

#include <QHash>
#include <QTimer>

namespace {

constexpr int kTestTops[] = {3480, 4560, 5640, 6720, 7800}; // twips, the five tests and their ticks

} // namespace

QString TestsMenuScreen::hintFor(const QString &buttonName)
{
    static const QString lastThree =
        QStringLiteral("The last three tests can be done in any order. They only take about 5 minutes each.");
    static const QHash<QString, QString> hints = {
        {"HotLabel1", "It is important to attempt the Non-verbal Reasoning test first."},
        {"HotLabel2", "You should do the Verbal Reasoning test next. Afterwards you can do the remaining 3 tests in "
                      "any order you choose."},
        {"HotLabel3", lastThree},
        {"HotLabel4", lastThree},
        {"HotLabel5", lastThree},
        {"HotLabel7", "Select 'Menu' to leave this screen and return to the Main Menu."},
    };
    return hints.value(buttonName);
}

TestsMenuScreen::TestsMenuScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QString::fromLatin1(AssessmentTests::kTestsMenu));
    setWindowTitle(QString::fromLatin1(kAssessmentDisplayName));
    kivo::keepOffTaskBar(this);

    auto *bubble = AssessmentLook::bubbleFrame(this, "bfrMENU");

    AssessmentLook::logo(bubble, "Image6", 5400, 240);
    QLabel *title = AssessmentLook::label(bubble, "Label2", QStringLiteral("Tests Menu"), 5815, 1200, 3735, 735);
    AssessmentLook::style(title, QStringLiteral("Verdana"), 26.25, 0x00800000, true);
    title->setAlignment(Qt::AlignCenter);

    m_name = AssessmentLook::label(bubble, "Label1", QString(), 4560, 2160, 6255, 420);
    AssessmentLook::style(m_name, QStringLiteral("Verdana"), 14.25, 0x00000000, true);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setFrameShape(QFrame::Box);
    m_name->setAutoFillBackground(true);
    QPalette yellow = m_name->palette();
    yellow.setColor(QPalette::Window, kivo::oleColor(0x00C0FFFF));
    m_name->setPalette(yellow);

    m_tick = AssessmentLook::picture(QStringLiteral("Pictures/Screens/tick48.png"));
    for (const AssessmentTests::TestInfo &test : AssessmentTests::tests()) {
        const int i = static_cast<int>(test.test);
        HotLabel *button = AssessmentLook::button(bubble, qPrintable(test.button), test.caption, 5520, kTestTops[i],
                                                  150, test.picture);
        button->setEnabled(false); // until the opening has read the done-flags
        setHint(button, hintFor(test.button));
        connect(button, &HotLabel::Click, this, [t = test.test] { AssessmentTests::open(t); });
        m_tests.append(button);

        QLabel *place = AssessmentLook::label(bubble, qPrintable(QStringLiteral("Image1(%1)").arg(i)), QString(),
                                              9240, kTestTops[i], 600, 600);
        place->setScaledContents(true); // the tick picture fills its place
        m_ticks.append(place);
    }

    HotLabel *menu = AssessmentLook::button(bubble, "HotLabel7", QStringLiteral("Menu"), 13680, 10440, 30,
                                            QStringLiteral("Pictures/Buttons/48/menu.png"));
    setHint(menu, hintFor(QStringLiteral("HotLabel7")));
    connect(menu, &HotLabel::Click, this, &TestsMenuScreen::HotLabel7_Click);

    makeHintLine(480, 10440, 12975, 690, QStringLiteral("Label5"));

    // Nothing of the menu shows until the opening has decided whether it is shown at all.
    bubble->hide();
    Show_Large_Cursor(); // a choice is expected here

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(500);
    connect(m_timer1, &QTimer::timeout, this, &TestsMenuScreen::Timer1_Timer);
    m_timer1->start();
}

void TestsMenuScreen::Timer1_Timer()
{
    if (m_opened) // once per opening of the screen
        return;
    m_opened = true;
    m_timer1->stop();

    AssessmentState &state = assessmentState();
    bool opened = false;
    bool found = false;
    QList<bool> done;
    kivo::AdoPair ado;
    try {
        ado.ado_Open(state.dataConnectionString, QStringLiteral("SELECT * FROM People WHERE StudentCode = ?code"),
                     QStringLiteral("Optimistic"), {{QStringLiteral("code"), state.CurrentStudent.StudentCode}});
        opened = ado.rs().isOpen();
        if (opened && !ado.rs().eof()) {
            found = true;
            kivo::Recordset &rs = ado.rs();
            m_name->setText(rs.field(QStringLiteral("Forename")).toString() + QLatin1Char(' ')
                            + rs.field(QStringLiteral("Surname")).toString());
            for (const AssessmentTests::TestInfo &test : AssessmentTests::tests())
                done.append(rs.field(test.doneFlag).toInt() > 0);
            if (done[0] && done.contains(false))
                scoreReasoningLevel(ado.cn());
        }
    } catch (const kivo::DbError &) {
        // ado_Open has shown its box and the user chose to go on.
    }
    ado.ado_Close();

    if (!found) {
        // A missing row (a person deleted meanwhile) is told; a database that could not be opened
        // has already shown its box, and says nothing about who is registered.
        if (opened)
            kivo::Prompt::message(QStringLiteral("No people have been registered yet!"));
        Navigation::show(QStringLiteral("Form77"));
        return;
    }
    if (!done.contains(false)) { // all five done: back to the module menu without showing
        Navigation::show(QStringLiteral("Form77"));
        return;
    }

    for (int i = 0; i < done.size(); ++i) {
        if (done[i])
            m_ticks[i]->setPixmap(m_tick); // the tick picture copied into its place
    }
    // Non-verbal first; then verbal; then the other three in any order.
    if (!done[0]) {
        m_tests[0]->setEnabled(true);
    } else if (!done[1]) {
        m_tests[1]->setEnabled(true);
    } else {
        for (int i = 2; i < done.size(); ++i)
            m_tests[i]->setEnabled(!done[i]);
    }
    frame()->show();
}

void TestsMenuScreen::scoreReasoningLevel(kivo::Connection &db)
{
    AssessmentState &state = assessmentState();
    state.ReasoningLevel = 0;
    state.TestMode.clear();
    if (!state.reasoningPValues) // the module menu could not read the bank: nothing to score against
        return;
    try {
        if (const std::optional<kivo::ReasoningScore> score =
                kivo::scoreReasoning(db, state.CurrentStudent.StudentCode, *state.reasoningPValues)) {
            state.ReasoningLevel = score->ReasoningLevel;
            state.TestMode = score->TestMode;
        }
    } catch (const kivo::DbError &e) {
        kivo::showDbErrorBox(e); // the level stays unknown and the mode empty
    }
}

void TestsMenuScreen::HotLabel7_Click()
{
    const kivo::PromptAnswer answer = kivo::Prompt::message(
        QStringLiteral("All the tests have not been completed - are you sure that you want to exit ?"),
        kivo::PromptButtons::OkCancel, kivo::PromptIcon::Question, QStringLiteral("Exit assessment menu"),
        1 /* Cancel */);
    if (answer == kivo::PromptAnswer::Ok)
        Navigation::show(QStringLiteral("Form77"));
}
