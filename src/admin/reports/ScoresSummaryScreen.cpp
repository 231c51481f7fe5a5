/*
 * Builds the summary grid and, one second later, fills it from the database. The timer runs a
 * fixed chain: load people into the shared StudentList, score them into m_batch, derive
 * m_displayOrder from the scores, then write the rows. List and score table run in parallel, so
 * list position k (from 1) belongs to table entry k - 1; reloading the list without scoring again
 * breaks that match. When nobody has completed, or scoring fails, the chain stops early with a
 * two-row grid. Column widths are refitted once the rows are written, and the headings follow
 * them.
 */
#include "admin/reports/ScoresSummaryScreen.h"

#include "admin/core/AdminLook.h"
#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "admin/core/StudentList.h"
#include "admin/core/printsetups/PrintSetups.h"
#include "admin/core/printsetups/SheetPrint.h"
#include "admin/reports/ScoresSummary.h"
#include "common/AdoHelpers.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/BusyPointer.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/grid/SpreadsheetGrid.h"
#include "scoring/ScoreLoader.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// Names in the order of the names collation, as the header sort of the name column has them.
const char kPeopleSql[] = "SELECT * FROM [People] ORDER BY Surname COLLATE NAMES, Forename COLLATE NAMES";

// Makes a centred heading with its own background. The colour arguments are OLE values with blue
// in the high byte and red in the low one, so a back of 0x00C00000 is a dark blue and not a dark
// red.
QLabel *bandLabel(QWidget *frame, const char *name, const QString &text, int left, int top, int width,
                  quint32 back, quint32 fore, bool border)
{
    QLabel *l = AdminLook::label(frame, name, text, left, top, width, 255);
    AdminLook::style(l, QStringLiteral("Verdana"), 9.75, fore, true);
    l->setAlignment(Qt::AlignCenter);
    // A plain QLabel does not paint its Window colour by itself; without this the palette change
    // below would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, kivo::oleColor(back));
    l->setPalette(p);
    if (border)
        l->setFrameShape(QFrame::Box);
    return l;
}

} // namespace

ScoresSummaryScreen::ScoresSummaryScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form36"));
    setWindowTitle(QStringLiteral("Assessments completed so far"));
    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);

    QLabel *label2 = AdminLook::label(frame, "Label2",
                                      QStringLiteral("All students: Score and Risk Summary (also shows modules completed)"),
                                      120, 30, 7335, 255);
    AdminLook::style(label2, QStringLiteral("Verdana"), 9.75, 0x00FFFFFF);
    QLabel *image1 = AdminLook::label(frame, "Image1", QString(), 5400, 120, 4500, 885);
    image1->setPixmap(AdminLook::picture(QStringLiteral("Pictures/Screens/title_summary.png")));
    image1->setScaledContents(true);
    QLabel *label10 = AdminLook::label(frame, "Label10",
                                       QStringLiteral("Summary of scores for all individuals who have completed the test"),
                                       1680, 990, 12000, 495);
    AdminLook::style(label10, QStringLiteral("Verdana"), 15.75, 0x00800000, true);
    label10->setAlignment(Qt::AlignCenter);
    QLabel *label3 = bandLabel(frame, "Label3", QStringLiteral("Scores"), 5760, 1770, 2535, 0x00C0FFFF, 0x00000000, true);
    QLabel *label4 = bandLabel(frame, "Label4", QStringLiteral("Reasoning"), 8580, 1770, 1230, 0x00C00000, 0x00FFFFFF, false);

    QLabel *label6 = AdminLook::label(
        frame, "Label6", QStringLiteral("WR - Word Recognition    WC - Word Construction    Mem - Working Memory"), 240,
        8040, 7815, 255);
    AdminLook::style(label6, QStringLiteral("Verdana"), 8.25, 0x00FFFFFF);
    QLabel *label7 = AdminLook::label(frame, "Label7", QStringLiteral("NVR - Non-verbal Reasoning Test (Matrix test)"),
                                      240, 8280, 8055, 255);
    AdminLook::style(label7, QStringLiteral("Verdana"), 8.25, 0x00FFFFFF);

    m_grid = new kivo::SpreadsheetGrid(10, 2, frame);
    m_grid->setObjectName(QStringLiteral("fpSpread1"));
    placeTwips(m_grid, 600, 2040, 12870, 7935);
    m_grid->setColumnHeaders({QStringLiteral("User ID"), QStringLiteral("Name"), QStringLiteral("D.O.B."),
                              QStringLiteral("WR"), QStringLiteral("WC"), QStringLiteral("Mem"), QStringLiteral("NVR"),
                              QStringLiteral("VR"), QStringLiteral("Risk"), QStringLiteral("Date")});
    const double widths[] = {13, 18.75, 10.75, 7, 7, 7, 7, 7, 13.13, 13.13};
    // The grid's own setters count columns from 1 while the array counts from 0, hence col - 1.
    for (int col = 1; col <= 10; ++col)
        m_grid->setColumnWidthChars(col, widths[col - 1]);
    // columnWidth is Qt's and counts from 0, so 1 is the Name column, which the grid's own setters
    // call 2. The width has to be read before fitNameColumn stretches the column, because the
    // printout uses this original value.
    m_nameWidth = m_grid->columnWidth(1);
    for (int col = 4; col <= 8; ++col)
        m_grid->setColumnAlignment(col, Qt::AlignCenter);
    m_grid->setRowHeaderWidthChars(4);
    m_grid->setHeaderSorting(true);
    // No column is sorted yet: the rows come in risk order.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    // placeHeadings works through these members, so they must be set before it runs. fitNameColumn
    // comes first because the headings take their positions from the column widths it leaves
    // behind.
    m_label3 = label3;
    m_label4 = label4;
    fitNameColumn();
    placeHeadings();
    // Escape on the grid leaves for the menu, as "Menu" does.
    connect(m_grid, &kivo::SpreadsheetGrid::closeRequested, this, &ScoresSummaryScreen::HotLabel1_Click);

    HotLabel *help = AdminLook::button(frame, "HotLabel3", QStringLiteral("Help"), 13680, 8280, 9.75, 100,
                                       QStringLiteral("Pictures/Buttons/32/help.png"));
    HotLabel *print = AdminLook::button(frame, "HotLabel2", QStringLiteral("Print"), 13680, 9360, 9.75, 100,
                                        QStringLiteral("Pictures/Buttons/32/print.png"));
    HotLabel *menu = AdminLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13560, 10560, 9.75, 100,
                                       QStringLiteral("Pictures/Buttons/32/menu.png"));

    m_label1 = AdminLook::label(frame, "Label1", QStringLiteral(".."), 360, 10080, 4815, 255);
    AdminLook::style(m_label1, QStringLiteral("Verdana"), 8.25, 0x00000000, true);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label5 = AdminLook::label(frame, "Label5", QStringLiteral(".."), 5160, 10080, 735, 255);
    AdminLook::style(m_label5, QStringLiteral("Verdana"), 8.25, 0x00000000, true);
    m_label5->setAlignment(Qt::AlignCenter);
    makeHintLine(360, 10560, 13095, 690, QStringLiteral("Label9"));

    connect(menu, &HotLabel::Click, this, &ScoresSummaryScreen::HotLabel1_Click);
    connect(print, &HotLabel::Click, this, &ScoresSummaryScreen::HotLabel2_Click);
    setHint(menu, QStringLiteral("Return to the Main Menu."));
    setHint(print,
            QStringLiteral("Print out the spreadsheet. Please first sort the scores by whichever criterion you prefer."));
    setHint(help, QStringLiteral("To sort by 'Risk', 'Date' or other criteria click on the appropriate grey column "
                                 "header.\nNote that only individuals who have completed their assessments are "
                                 "represented in the scores table."));

    // Loading starts from the event loop and not from the constructor, so the window is fully
    // built by the time Timer1_Timer touches the grid and the labels.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &ScoresSummaryScreen::Timer1_Timer);
    m_timer1->start();
}

// On screen the name column takes the room the other columns leave inside the grid's frame (the
// vertical scroll bar's included), so that no sideways scroll bar appears. The printout gives it
// its own width (the grid's printing widens it to the longest name).
void ScoresSummaryScreen::fitNameColumn()
{
    int others = 0;
    for (int col = 0; col < m_grid->columnCount(); ++col)
        others += col == 1 ? 0 : m_grid->columnWidth(col);
    const int inside = m_grid->width() - 2 * m_grid->frameWidth() - m_grid->verticalHeader()->maximumWidth()
                       - m_grid->verticalScrollBar()->sizeHint().width();
    // With 850 pixels inside and 700 taken by the other columns, the name gets 150. When the
    // others already need more than there is, the lower bound keeps the width at 1 instead of zero
    // or a negative number.
    m_grid->setColumnWidth(1, std::max(inside - others, 1));
    // Column 2 here is the same Name column as column 1 in the call above; only the counting
    // differs.
    m_grid->setPrintColumnWidth(2, m_nameWidth);
}

// The two headings stand over their columns as the grid's font lays them out.
void ScoresSummaryScreen::placeHeadings()
{
    // first and last count columns from 1. columnViewportPosition is measured from the edge of the
    // grid's viewport, so the grid's own x, its frame and the row header are added to get a
    // position in the parent that heading and grid share. Only left edge and width change; the
    // height and vertical position given in the constructor stay.
    const auto overColumns = [this](QLabel *heading, int first, int last) {
        const int left = m_grid->x() + m_grid->frameWidth() + m_grid->verticalHeader()->maximumWidth()
                         + m_grid->columnViewportPosition(first - 1);
        int width = 0;
        for (int col = first; col <= last; ++col)
            width += m_grid->columnWidth(col - 1);
        heading->setGeometry(left, heading->y(), width, heading->height());
    };
    overColumns(m_label3, 4, 6);
    overColumns(m_label4, 7, 8);
}

void ScoresSummaryScreen::Timer1_Timer()
{
    // A QTimer keeps firing until it is stopped; without this the whole load would be repeated
    // every second.
    m_timer1->stop();
    Load_Students();
    // The count only decides whether there is anything to show. Once one person has finished all
    // five tests, the whole list goes to scoring, including people with tests still open.
    if (m_completed <= 0) {
        m_grid->setRowCount(2);
        return;
    }
    if (!Compute_All_Scores()) {
        m_grid->setRowCount(2);
        return;
    }
    Do_Pupil_Risk_Ordering();
    // Makes room for the whole list plus two rows before any cell is written; Sort_By_Risk cuts
    // the grid to the exact number at its end.
    m_grid->setRowCount(StudentList().count() + 2);
    Sort_By_Risk();
}

void ScoresSummaryScreen::HotLabel1_Click()
{
    Navigation::show(QStringLiteral("frmMenu"));
}

void ScoresSummaryScreen::HotLabel2_Click()
{
    // The grid itself is handed over, along with the separate print width that fitNameColumn has
    // set for its name column.
    kivo::printSheet(*m_grid, &Print_Scores_Summary, adminState().institution,
                     QStringLiteral("Scores summary chart has been sent to your printer"), this);
}

// Refills the shared list and counts the completed people. The order of the query fixes each
// person's position, which scoring and display rely on afterwards and which also settles the order
// of equal risk figures.
void ScoresSummaryScreen::Load_Students()
{
    StudentListData &list = StudentList();
    list.clear();
    m_completed = 0;
    // Declared outside the try block so that the close below is reached after a failed read as
    // well as after a complete one.
    kivo::AdoPair ado;
    try {
        ado.ado_Open(adminState().dataConnectionString, QString::fromLatin1(kPeopleSql), QStringLiteral("ReadOnly"));
        kivo::Recordset &rs = ado.rs();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            StudentEntry e;
            e.StudentCode = rs.field(QStringLiteral("StudentCode")).toString();
            e.Surname = rs.field(QStringLiteral("Surname")).toString();
            e.Forename = rs.field(QStringLiteral("Forename")).toString();
            // The date becomes display text already here, so the list and the grid hold the same
            // string.
            e.DOB = kivo::summary::dateText(rs.field(QStringLiteral("DOB")));
            e.Reasoning = rs.field(QStringLiteral("Reasoning")).toInt();
            e.VerbalIQ = rs.field(QStringLiteral("VerbalIQ")).toInt();
            e.Reading = rs.field(QStringLiteral("Reading")).toInt();
            e.Spelling = rs.field(QStringLiteral("Spelling")).toInt();
            e.Memory = rs.field(QStringLiteral("Memory")).toInt();
            QStringList dates;
            // The order of these names matters, since the last non-empty date wins: a person with
            // a Memory date gets that one, whatever the other four hold.
            for (const char *column : {"Reasoning_Date", "VerbalIQ_Date", "Reading_Date", "Spelling_Date", "Memory_Date"})
                dates << kivo::summary::dateText(rs.field(QString::fromLatin1(column)));
            e.TestDate = kivo::summary::Find_Test_Done_Date(dates);
            m_completed += kivo::summary::StudentCompletedTests({e.Reasoning, e.VerbalIQ, e.Reading, e.Spelling, e.Memory});
            list.append(e);
        }
    } catch (const kivo::DbError &) {
        // The helpers' box has been shown and ignored: list nobody rather than part of the list.
        list.clear();
        // Zero also makes Timer1_Timer stop before scoring and brings up the "No scores available"
        // text below.
        m_completed = 0;
    }
    ado.ado_Close();

    if (m_completed > 0) {
        m_label1->setText(QStringLiteral("Individuals who have completed their screening: "));
        m_label5->setText(QString::number(m_completed));
    } else {
        m_label1->setText(QStringLiteral("No scores available"));
    }
}

// Scores the list as Load_Students left it and keeps the result in m_batch. People are passed on
// in list order, because the later steps find a person's scores by position and not by code.
bool ScoresSummaryScreen::Compute_All_Scores()
{
    const StudentListData &list = StudentList();
    QList<kivo::BatchPerson> people;
    people.reserve(list.count());
    for (int i = 1; i <= list.count(); ++i) {
        const StudentEntry &e = list.at(i);
        people << kivo::BatchPerson{e.StudentCode, {e.Reasoning, e.VerbalIQ, e.Reading, e.Spelling, e.Memory}};
    }
    const kivo::BusyPointer busy;
    try {
        kivo::Connection connection;
        connection.open(adminState().dataConnectionString);
        const kivo::ScoringTables tables = kivo::loadScoringTables(connection);
        m_batch = kivo::Compute_All_Scores(connection, people, tables);
    } catch (const kivo::DbError &error) {
        // Clears what an earlier run may have left, so that batch() does not return scores
        // belonging to a different list.
        m_batch = {};
        kivo::Prompt::message(QStringLiteral("The scores could not be worked out:\n") + QString::fromUtf8(error.what()),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Scores summary"));
        return false;
    }
    return true;
}

void ScoresSummaryScreen::Do_Pupil_Risk_Ordering()
{
    m_displayOrder.clear();
    // The rule returns indexes from 0, while StudentList counts from 1. Risk figures 5, 20, 5 come
    // back as 1, 0, 2 and are stored as 2, 1, 3, so the second person fills the first grid row.
    for (int index : kivo::summary::Do_Pupil_Risk_Ordering(m_batch.BatchScoreTable))
        m_displayOrder << index + 1;
}

// Writes the rows in the order already settled in m_displayOrder; no comparing is done here. It
// needs the list, m_batch and m_displayOrder to come from the same run.
void ScoresSummaryScreen::Sort_By_Risk()
{
    const StudentListData &list = StudentList();
    const int n = int(m_displayOrder.size());
    const QFontMetrics metrics(m_grid->font());
    int widestCode = 0;
    for (int row = 1; row <= n; ++row) {
        // k is the position from 1, used as it is for the list and as k - 1 for the score table
        // and the risk texts. Mixing the two would put one person's scores beside another's name.
        const int k = m_displayOrder.at(row - 1);
        const StudentEntry &e = list.at(k);
        const kivo::BatchScoreColumn &s = m_batch.BatchScoreTable.at(k - 1);
        // The row is set once per person; the cell writers below move only the column and depend
        // on this.
        m_grid->setActiveRow(row);
        m_grid->setActiveCol(1);
        m_grid->setActiveText(e.StudentCode);
        m_grid->setActiveCol(2);
        m_grid->setActiveText(e.Surname + QLatin1Char(' ') + e.Forename);
        m_grid->setActiveCol(3);
        m_grid->setActiveText(e.DOB);
        Fill_And_Colour_Cell(4, s.recognition);
        Fill_And_Colour_Cell(5, s.construction);
        Fill_And_Colour_Cell(6, s.memory);
        Fill_Cell_Score(7, s.nonVerbal, QLatin1Char('N'));
        Fill_Cell_Score(8, s.verbal, QLatin1Char('V'));
        Fill_Risk_Column(9, m_batch.BatchRiskText.value(k - 1));
        Fill_Date_Column(10, e.TestDate);
        // User IDs are shown whole on screen: capitals such as W are wider than the digits the
        // widths count.
        widestCode = std::max(widestCode, metrics.horizontalAdvance(e.StudentCode) + 16);
    }
    // The User ID column only ever grows here. If it needs 120 pixels and has 100, it becomes 120
    // and the name column gives up 20 in the refit. That is why the refit follows, and the
    // headings come after it, as their columns have moved.
    if (widestCode > m_grid->columnWidth(0))
        m_grid->setColumnWidth(0, widestCode);
    fitNameColumn();
    placeHeadings();
    // Removes the two extra rows that Timer1_Timer allowed for.
    m_grid->setRowCount(n);
}

// Writes into the active row, which the caller must have chosen beforehand. An invalid colour
// changes the text alone.
void ScoresSummaryScreen::fillCell(int col, const QString &text, const QColor &back)
{
    m_grid->setActiveCol(col);
    m_grid->setActiveCell(text, back);
}

void ScoresSummaryScreen::Fill_And_Colour_Cell(int col, int rating)
{
    // A rating of 0 gives a grey cell holding a space; 5 gives "5" on orange.
    const kivo::summary::CellLook look = kivo::summary::ratingCell(rating);
    fillCell(col, look.text, look.back);
}

void ScoresSummaryScreen::Fill_Cell_Score(int col, int category, QChar kind)
{
    // The kind picks the colour and the category only the text, so non-verbal 2 and verbal 2 show
    // the same digit on blue and on green.
    const kivo::summary::CellLook look = kivo::summary::categoryCell(category, kind);
    fillCell(col, look.text, look.back);
}

void ScoresSummaryScreen::Fill_Risk_Column(int col, const QString &riskText)
{
    const kivo::summary::CellLook look = kivo::summary::riskCell(riskText);
    fillCell(col, look.text, look.back);
}

void ScoresSummaryScreen::Fill_Date_Column(int col, const QString &dateText)
{
    // The default QColor is invalid, so a date keeps whatever back colour the cell has.
    fillCell(col, dateText, QColor());
}

void ScoresSummaryScreen::Fill_Centile_Cell(int col, int value)
{
    fillCell(col, value == 0 ? QStringLiteral(" ") : QString::number(value), QColor());
}
