/*
 * Runs the reports page: it fills the person list from the database and, for the person chosen,
 * loads the comment, works out the scores and draws the bars, squares and texts. The combo box
 * drives all this; the arrow buttons merely move its index, and the change leads through
 * Combo1_Click and Score_Next_Student to DoModule. The combo box and m_current count from 0 but
 * StudentList() from 1, so one is added on the way. m_scores feeds the charts, the texts and the
 * printed report.
 */
#include "admin/reports/ResultsScreen.h"

#include "admin/core/AdminLook.h"
#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "admin/core/StudentList.h"
#include "admin/reports/IndividualReportLink.h"
#include "admin/reports/RatingChartBackground.h"
#include "admin/reports/ResultsData.h"
#include "common/DbTask.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/Twips.h"
#include "scoring/RiskRules.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// Frame places of the rating bars, in twips; one rating point is 660 twips wide.
constexpr int kBarLeft = 2040 + RatingChartBackground::ZeroLeft;
// The bars are children of the frame, not of the chart, so the chart's top of 1680 is already
// added to its RowTops: 1680 + 1560 = 3240. If the chart moves, these values and the 2040 in
// kBarLeft must move with it.
constexpr int kBarTops[3] = {3240, 3840, 4440};
// Tops of the reasoning squares, level 1 (bottom) to 5.
constexpr int kSquareTops[5] = {4560, 3960, 3360, 2760, 2160};
const char *const kLevelTexts[5] = {"Low", "Below average", "Average", "Above average", "High"};

// Colours a widget through its palette. A child widget does not paint its Window colour by itself,
// so the automatic fill must be switched on too.
void fill(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A white box with a black border of `border` pixels.
QFrame *square(QWidget *frame, const QString &name, int left, int top, int width, int height, int border)
{
    QFrame *s = kivo::ScreenParts::shape(frame, qPrintable(name), left, top, width, height, 0x00FFFFFF);
    s->setLineWidth(border);
    return s;
}

// level counts from 1 at the bottom: level 1 is "Low" at 4560 and level 5 is "High" at 2160. The
// height of 615 equals that of the squares, so the vertically centred text stands level with the
// middle of its square.
QLabel *levelLabel(QWidget *frame, const char *name, int level, int left, int width, Qt::Alignment side)
{
    QLabel *l = AdminLook::label(frame, name, QString::fromLatin1(kLevelTexts[level - 1]), left,
                                 kSquareTops[level - 1], width, 615);
    AdminLook::style(l, QStringLiteral("Arial"), 8.25, 0x00000000);
    l->setWordWrap(true);
    l->setAlignment(side | Qt::AlignVCenter);
    return l;
}

} // namespace

ResultsScreen::ResultsScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Reports Module"));
    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);

    QLabel *title = AdminLook::label(frame, "Label6", QStringLiteral("Reports Module"), 90, 240, 3600, 375);
    AdminLook::style(title, QStringLiteral("Verdana"), 15.75, 0x00800000, true);
    title->setAlignment(Qt::AlignCenter);
    kivo::ScreenParts::logo(frame, "Image2", 5400, 120, AdminLook::picture(QStringLiteral("Pictures/Screens/title_results.png")));

    auto *back = new QPushButton(QStringLiteral("<"), frame);
    back->setObjectName(QStringLiteral("Command3"));
    back->setAccessibleName(QStringLiteral("Previous person"));
    back->setGeometry(kivo::twipsRect(10830, 240, 375, 360));
    back->setFont(kivo::windowsFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    m_combo1 = kivo::ScreenParts::list(frame, "Combo1", 11280, 240, 3405);
    // Regular, not the entry fields' bold; and the light cyan drawn as it is, where the style's
    // own face of a list would pale it.
    m_combo1->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 9.75));
    m_combo1->setStyleSheet(QStringLiteral("QComboBox { background-color: #C0FFFF; border: 1px solid #7A7A7A; "
                                           "padding-left: 3px; }"));
    m_combo1->setAccessibleName(QStringLiteral("Person"));
    auto *forward = new QPushButton(QStringLiteral(">"), frame);
    forward->setObjectName(QStringLiteral("Command4"));
    forward->setAccessibleName(QStringLiteral("Next person"));
    forward->setGeometry(kivo::twipsRect(14760, 240, 375, 360));
    forward->setFont(kivo::windowsFont(QStringLiteral("MS Sans Serif"), 9.75, true));

    // The grey panel with its shadow behind the charts and the results box.
    kivo::ScreenParts::shape(frame, "Shape6_1", 1800, 1440, 12495, 8055, 0x00808080)->setFrameShape(QFrame::NoFrame);
    kivo::ScreenParts::shape(frame, "Shape6_0", 1680, 1320, 12495, 8055, 0x00E0E0E0);

    // Sibling widgets stack in the order they are made. The chart must come after the grey panel
    // and before the bars, or its opaque white would cover them.
    auto *chart = new RatingChartBackground(frame);
    chart->setObjectName(QStringLiteral("Image1"));
    chart->setGeometry(kivo::twipsRect(2040, 1680, 7785, 4020));
    for (int i = 0; i < 3; ++i)
        m_shape4[i] = square(frame, QStringLiteral("Shape4_%1").arg(i), kBarLeft, kBarTops[i], 0, 465, 2);

    square(frame, QStringLiteral("Shape2"), 10560, 1680, 3255, 4050, 1);
    QLabel *heading = AdminLook::label(frame, "Label15", QStringLiteral("Reasoning ability"), 10560, 1800, 3255, 255);
    AdminLook::style(heading, QStringLiteral("Arial"), 9.75, 0x00000000, true);
    heading->setAlignment(Qt::AlignCenter);
    // Both lists run from the lowest level to the highest, so index k stands for level k + 1 here,
    // in the squares and in reasoningChart.
    const char *const nonVerbalNames[5] = {"Label21", "Label20", "Label19", "Label17", "Label16"};
    const char *const verbalNames[5] = {"Label11", "Label12", "Label13", "Label23", "Label24"};
    for (int k = 0; k < 5; ++k) {
        m_shape3[k] = square(frame, QStringLiteral("Shape3_%1").arg(k), 11520, kSquareTops[k], 615, 615, 1);
        m_shape5[k] = square(frame, QStringLiteral("Shape5_%1").arg(k), 12360, kSquareTops[k], 615, 615, 1);
        m_nonVerbalLabels[k] = levelLabel(frame, nonVerbalNames[k], k + 1, 10620, 840, Qt::AlignRight);
        m_verbalLabels[k] = levelLabel(frame, verbalNames[k], k + 1, 13035, 760, Qt::AlignLeft);
    }
    QLabel *nonVerbal = AdminLook::label(frame, "Label10", QStringLiteral("Non verbal"), 11340, 5235, 975, 255);
    AdminLook::style(nonVerbal, QStringLiteral("Arial"), 8.25, 0x00000000);
    nonVerbal->setAlignment(Qt::AlignCenter);
    QLabel *verbal = AdminLook::label(frame, "Label25", QStringLiteral("Verbal"), 12315, 5235, 705, 255);
    AdminLook::style(verbal, QStringLiteral("Arial"), 8.25, 0x00000000);
    verbal->setAlignment(Qt::AlignCenter);

    // The results box.
    square(frame, QStringLiteral("Shape1"), 2040, 6000, 11775, 3015, 1);
    m_label1 = AdminLook::label(frame, "Label1", QString(), 2160, 6120, 3975, 255);
    AdminLook::style(m_label1, QStringLiteral("Verdana"), 9.75, 0x00C00000, true);
    QLabel *userId = AdminLook::label(frame, "Label7", QStringLiteral("User ID:"), 6360, 6120, 1140, 255);
    AdminLook::style(userId, QStringLiteral("Verdana"), 9.75, 0x00000000, true);
    m_label8 = AdminLook::label(frame, "Label8", QString(), 7560, 6120, 3000, 255);
    AdminLook::style(m_label8, QStringLiteral("Verdana"), 9.75, 0x00C00000, true);
    // Places for the four summary lines. The second and third are taller because their text may
    // wrap; text that needs more room than its label has is cut off.
    const int lineTops[4] = {6480, 6720, 7560, 8400};
    const int lineHeights[4] = {255, 855, 735, 255};
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QStringLiteral("Label3_%1").arg(i).toLatin1();
        m_label3[i] = AdminLook::label(frame, name.constData(), QString(), 2160, lineTops[i], 11535, lineHeights[i]);
        AdminLook::style(m_label3[i], QStringLiteral("Verdana"), 9, 0x00000000);
        m_label3[i]->setWordWrap(true);
        m_label3[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_label22 = AdminLook::label(frame, "Label22", QStringLiteral("Probability of dyslexia:"), 8400, 8640, 2580, 255);
    AdminLook::style(m_label22, QStringLiteral("Verdana"), 9.75, 0x00000000, true);
    m_label22->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label22->hide();
    m_label2 = AdminLook::label(frame, "Label2", QString(), 11040, 8640, 1575, 255);
    AdminLook::style(m_label2, QStringLiteral("Verdana"), 9.75, 0x00000000, true);
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setAutoFillBackground(true);
    m_label2->hide();

    // What the individual report reads from the page, not shown.
    m_label5 = AdminLook::label(frame, "Label5", QString(), 2160, 9120, 2000, 255);
    m_label14 = AdminLook::label(frame, "Label14", QString(), 2160, 9120, 2000, 255);
    m_label4 = AdminLook::label(frame, "Label4", QString(), 2160, 9120, 2000, 255);
    m_lblTestDate = AdminLook::label(frame, "lblTestDate", QString(), 2160, 9120, 2000, 255);
    for (QLabel *hidden : {m_label5, m_label14, m_label4, m_lblTestDate})
        hidden->hide();

    m_addComment = AdminLook::button(frame, "HotLabel3", QStringLiteral("Add comment"), 6480, 9720, 12, 100,
                                     QStringLiteral("Pictures/Buttons/32/comment.png"));
    m_printPreview = AdminLook::button(frame, "HotLabel2", QStringLiteral("Print preview"), 11040, 9720, 12, 100,
                                       QStringLiteral("Pictures/Buttons/32/preview.png"));
    HotLabel *menu = AdminLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13680, 10560, 12, 100,
                                       QStringLiteral("Pictures/Buttons/32/menu.png"));
    // Nobody is shown yet.
    m_addComment->setEnabled(false);
    m_printPreview->setEnabled(false);
    makeHintLine(240, 10560, 13335, 690, QStringLiteral("Label9"));
    setHint(menu, QStringLiteral("Return to the Main Menu."));
    setHint(m_printPreview, QStringLiteral("Go to the Print Preview page to view this individual's report"));
    setHint(m_addComment, QStringLiteral("Add some comments for this particular individual which will appear on the "
                                         "report page (optional)"));

    connect(menu, &HotLabel::Click, this, &ResultsScreen::HotLabel1_Click);
    connect(m_printPreview, &HotLabel::Click, this, &ResultsScreen::HotLabel2_Click);
    connect(m_addComment, &HotLabel::Click, this, &ResultsScreen::HotLabel3_Click);
    connect(back, &QPushButton::clicked, this, &ResultsScreen::Command3_Click);
    connect(forward, &QPushButton::clicked, this, &ResultsScreen::Command4_Click);
    // The signal comes for a user's choice and for setCurrentIndex() alike, which is how the arrow
    // buttons and the first load select a person. It does not come when the index stays the same.
    // An index of -1 means no selection and has no entry in the list.
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this](int k) {
        if (k >= 0)
            Combo1_Click(k);
    });

    // The constructor does not touch the database: the list is loaded by the timer, once, a second
    // later.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, this, &ResultsScreen::Timer1_Timer);
    m_timer1->start();
}

// Fills the shared StudentList and the combo box in the same order, so combo index i belongs to
// list entry i + 1. Then it selects the first person, which scores and shows that person at once.
void ResultsScreen::Timer1_Timer()
{
    m_timer1->stop();
    StudentListData &list = StudentList();
    list.clear();
    for (const StudentEntry &e : kivo::results::loadPersonList(adminState().dataConnectionString))
        list.append(e);
    {
        // An empty combo box selects its first item as soon as one is added. Unblocked, that
        // signal would score a person while the box is still being filled.
        const QSignalBlocker quiet(m_combo1);
        m_combo1->clear();
        for (int i = 1; i <= list.count(); ++i)
            m_combo1->addItem(list.at(i).Surname + QLatin1Char(' ') + list.at(i).Forename);
        // Takes back that automatic selection. Otherwise the index would already be 0, and the
        // setCurrentIndex(0) below would be no change and send no signal.
        m_combo1->setCurrentIndex(-1);
    }
    // Nobody registered: the list stays empty and nobody is shown.
    if (list.count() > 0)
        m_combo1->setCurrentIndex(0);
}

// Takes the combo box's index from 0; index 0 is list entry 1. m_current records the person shown,
// and the arrow, preview and comment commands all go by it. The details that just the report needs
// go into hidden labels, and the scoring then fills in the rest of the page.
void ResultsScreen::Combo1_Click(int listIndex)
{
    const StudentEntry &e = StudentList().at(listIndex + 1);
    m_current = listIndex;
    m_label5->setText(e.Forename + QLatin1Char(' ') + e.Surname);
    m_label14->setText(e.DOB);
    m_label4->setText(e.AgeText);
    m_lblTestDate->setText(e.TestDate);
    Score_Next_Student(listIndex + 1);
}

// Stops at the first person and does not wrap round; with nobody shown m_current is below 0 and
// the test fails as well. Moving the index is enough, because its signal loads the person.
void ResultsScreen::Command3_Click()
{
    if (m_current > 0)
        m_combo1->setCurrentIndex(m_current - 1);
}

// With three people the last index is 2, and 2 + 1 < 3 fails, so the last person stays. The first
// test keeps the button idle while nobody is shown.
void ResultsScreen::Command4_Click()
{
    if (m_current >= 0 && m_current + 1 < StudentList().count())
        m_combo1->setCurrentIndex(m_current + 1);
}

void ResultsScreen::HotLabel1_Click()
{
    Navigation::show(QStringLiteral("frmMenu"));
}

// Opens the report through the link that registerIndividualReport() fills, so this page does not
// depend on the preview dialog. The fields are gathered at the moment of the click.
void ResultsScreen::HotLabel2_Click()
{
    if (m_current < 0)
        return;
    openIndividualReport(this, reportFields());
}

// Does nothing while nobody is shown or while adminState().viewing is set, so no comment is edited
// or stored in that mode.
void ResultsScreen::HotLabel3_Click()
{
    if (m_current < 0 || adminState().viewing)
        return;
    {
        CommentEditor editor(m_comment, this);
        editor.exec();
    }
    // A comment that could not be stored is stored on the next "OK", changed or not.
    if (m_comment.CommentChanged || m_commentUnsaved)
        Save_Comment(m_current + 1);
}

// Gathers the report's input from the page itself: the texts are read back from the labels, hidden
// ones included, while scores and comment come from the members. It therefore describes the person
// shown last, and the labels must be filled before it is called.
ResultsPageFields ResultsScreen::reportFields() const
{
    ResultsPageFields f;
    f.reportName = m_label5->text();
    f.dateOfBirth = m_label14->text();
    f.ageText = m_label4->text();
    f.testDate = m_lblTestDate->text();
    f.userId = m_label8->text();
    for (int i = 0; i < 4; ++i)
        f.lines[i] = m_label3[i]->text();
    // Composed from the lines copied just above, so it has to follow that loop.
    f.notes = kivo::Compose_Notes(f.lines);
    f.scores = m_scores;
    f.commentText = m_comment.CommentText;
    return f;
}

// Clearing comes first because DoModule writes the summary lines only when scoring succeeds.
// Without it, a failure would leave the previous person's lines under the new name.
void ResultsScreen::Score_Next_Student(int index)
{
    ClearBars();
    DoModule(index);
}

// Resets the three ratings, the summary lines and the verbal squares. The bars on the screen keep
// their old length until NewBars draws them again.
void ResultsScreen::ClearBars()
{
    m_scores.MemoryRating = 0;
    m_scores.ConstructionRating = 0;
    m_scores.RecognitionRating = 0;
    for (QLabel *line : m_label3)
        line->clear();
    for (QFrame *s : m_shape5)
        fill(s, Qt::white);
}

// Loads the comment, scores the person in one database task and then draws everything from
// m_scores. The comment is read in a task of its own, so its failure does not stop the scoring.
// index is the list's, counted from 1.
void ResultsScreen::DoModule(int index)
{
    const StudentEntry &e = StudentList().at(index);
    m_scores.NonVerbalCategory = 0;
    m_scores.VerbalCategory = 0;
    Load_Comment(index);
    const bool scored = kivo::runDbTask(adminState().dataConnectionString, [&](kivo::Connection &db) {
        // The scoring tables are read with the first person and kept for the later ones. If
        // loading throws, nothing is assigned and the next person tries again.
        if (!m_tables)
            m_tables = kivo::loadScoringTables(db);
        // The five results go in by position, so their order has to match what scorePerson
        // expects.
        m_scores = kivo::scorePerson(db, e.StudentCode, {e.Reasoning, e.VerbalIQ, e.Reading, e.Spelling, e.Memory},
                                     *m_tables);
    });
    if (!scored) {
        // The error box has been shown: nothing half-scored is shown or printed.
        m_scores = {};
        // Drawing from the emptied scores replaces the previous person's bars and squares. Name
        // and user ID are still set, so the page shows whose scoring failed, while the probability
        // is hidden and the preview disabled until a person is scored.
        BarCharts();
        m_label1->setText(e.Surname + QLatin1Char(' ') + e.Forename);
        m_label8->setText(e.StudentCode);
        m_label2->hide();
        m_label22->hide();
        m_printPreview->setEnabled(false);
        return;
    }
    BarCharts();
    RatingDescription(index);
    // Built from the finished scores, and kept in m_lines as well as shown in the four labels.
    m_lines = kivo::SummaryPanel(m_scores);
    for (int i = 0; i < 4; ++i)
        m_label3[i]->setText(m_lines[i]);
}

void ResultsScreen::BarCharts()
{
    NewBars();
    IQ_Chart();
    VIQ_Chart();
}

// The ratings are listed in the order of the chart's rows, top to bottom. A rating of 4 makes a
// bar of 4 * 660 = 2640 twips, ending at the chart's line for 4; a rating of 0 has no width and
// shows nothing. The 660 and 465 must stay equal to the chart's PointWidth and BarHeight.
void ResultsScreen::NewBars()
{
    const int ratings[3] = {m_scores.RecognitionRating, m_scores.ConstructionRating, m_scores.MemoryRating};
    for (int i = 2; i >= 0; --i) {
        fill(m_shape4[i], QColor::fromRgb(kivo::ratingColourRgb(ratings[i])));
        m_shape4[i]->setGeometry(kivo::twipsRect(kBarLeft, kBarTops[i], ratings[i] * 660, 465));
    }
}

// Fills the squares from the bottom up to the category and leaves just that level's label:
// category 3 colours squares 0 to 2 and keeps "Average". Category 0 colours nothing and leaves all
// five labels as a plain scale. A category above 5 would colour all the squares, the loop being
// bounded by 5, and also keep all the labels.
void ResultsScreen::reasoningChart(const std::array<QFrame *, 5> &squares, const std::array<QLabel *, 5> &labels,
                                   int category, const QColor &colour)
{
    // The previous person's category may have hidden labels and coloured squares, so both are
    // reset before the new one is drawn.
    for (int k = 0; k < 5; ++k) {
        labels[k]->show();
        fill(squares[k], Qt::white);
    }
    for (int k = 0; k < 5 && k < category; ++k)
        fill(squares[k], colour);
    if (category >= 1 && category <= 5) {
        for (int k = 0; k < 5; ++k)
            labels[k]->setVisible(k + 1 == category);
    }
}

void ResultsScreen::IQ_Chart()
{
    reasoningChart(m_shape3, m_nonVerbalLabels, m_scores.NonVerbalCategory, QColor(0, 0, 255));
}

void ResultsScreen::VIQ_Chart()
{
    reasoningChart(m_shape5, m_verbalLabels, m_scores.VerbalCategory, QColor(0, 192, 0));
}

// Runs after successful scoring and undoes what DoModule's failure branch does: it shows the
// probability labels again and enables the preview. "Add comment" is enabled too, except in
// viewing mode.
void ResultsScreen::RatingDescription(int index)
{
    const StudentEntry &e = StudentList().at(index);
    m_label1->setText(e.Surname + QLatin1Char(' ') + e.Forename);
    m_label8->setText(e.StudentCode);
    m_label2->show();
    m_label22->show();
    m_printPreview->setEnabled(true);
    m_addComment->setEnabled(!adminState().viewing);
    const kivo::results::ProbabilityLook look =
        kivo::results::probabilityLook(m_scores.Probability, m_scores.PartiallyTested);
    // The background colour shows because the constructor switched on the label's automatic fill.
    QPalette p = m_label2->palette();
    p.setColor(QPalette::WindowText, look.fore);
    p.setColor(QPalette::Window, look.back);
    m_label2->setPalette(p);
    m_label2->setText(look.text);
}

// Text and flag are cleared before the read, so a failed read leaves an empty comment and not the
// previous person's. A comment still waiting to be stored for that person is given up here.
void ResultsScreen::Load_Comment(int index)
{
    const QString code = StudentList().at(index).StudentCode;
    m_commentUnsaved = false;
    m_comment.CommentText.clear();
    kivo::runDbTask(adminState().dataConnectionString, [&](kivo::Connection &db) {
        m_comment.CommentText = kivo::results::readComment(db, code);
    });
}

// Raises the unsaved flag before writing and lowers it at the very end, so both early returns
// leave it set. HotLabel3_Click then stores the text again after the next visit to the editor,
// even if it was not changed there.
void ResultsScreen::Save_Comment(int index)
{
    const QString code = StudentList().at(index).StudentCode;
    qint64 written = 0;
    m_commentUnsaved = true;
    if (!kivo::runDbTask(adminState().dataConnectionString, [&](kivo::Connection &db) {
            written = kivo::results::writeComment(db, code, m_comment.CommentText);
        }))
        return;
    // The update ran, but no row had this StudentCode. The database does not treat that as an
    // error, so it needs a message of its own.
    if (written == 0) {
        kivo::Prompt::message(QStringLiteral("The comment was not saved: this individual is no longer in the database."),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Reports Module"));
        return;
    }
    m_commentUnsaved = false;
}
