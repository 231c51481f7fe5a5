// The spreadsheet grid as the screens write it and as users sort it.
#include "platform/grid/SpreadsheetGrid.h"

#include <QHeaderView>
#include <QtTest>

using kivo::SpreadsheetGrid;

namespace {

// Fills grids through the active row, column and text, then checks what they hold, show and sort.
// The grid's own calls count rows and columns from 1, while the table widget beneath counts from
// 0. writeCell leaves the written cell active, so a colour set right after it lands on that cell,
// and column reads one column from top to bottom to compare the order of rows.
void writeCell(SpreadsheetGrid &g, int row, int col, const QString &text)
{
    g.setActiveRow(row);
    g.setActiveCol(col);
    g.setActiveText(text);
}

QStringList column(const SpreadsheetGrid &g, int col)
{
    QStringList out;
    for (int r = 1; r <= g.rowCount(); ++r)
        out << g.cellText(r, col);
    return out;
}

} // namespace

class TestSpreadsheetGrid : public QObject
{
    Q_OBJECT

private slots:
    void writesAddressTheActiveCell()
    {
        // The constructor takes the columns first and then the rows: 10 columns by 2 rows.
        SpreadsheetGrid g(10, 2);
        g.setActiveRow(2);
        g.setActiveCol(4);
        g.setActiveText(7);
        g.setActiveBackColor(QColor(255, 0, 0));
        // Moving to another column keeps the active row at 2.
        g.setActiveCol(5);
        g.setActiveText(QStringLiteral(" "));
        QCOMPARE(g.cellText(2, 4), QStringLiteral("7"));
        QCOMPARE(g.cellBackColor(2, 4), QColor(255, 0, 0));
        QCOMPARE(g.cellText(2, 5), QStringLiteral(" "));
        // The colour went to the cell that was active at that moment; an invalid QColor means that
        // none was set here.
        QVERIFY(!g.cellBackColor(2, 5).isValid());
        QCOMPARE(g.cellText(1, 4), QString());
        // The widget shows the same cell, 0-based.
        QCOMPARE(g.item(1, 3)->text(), QStringLiteral("7"));
        QCOMPARE(g.item(1, 3)->background().color(), QColor(255, 0, 0));
    }

    void writingPastTheLastRowAddsRows()
    {
        SpreadsheetGrid g(7, 1000);
        // Row 1500 lies beyond the 1000 rows made, and the grid grows to exactly that row.
        writeCell(g, 1500, 1, QStringLiteral("Zed"));
        QCOMPARE(g.rowCount(), 1500);
        QCOMPARE(g.cellText(1500, 1), QStringLiteral("Zed"));
        g.setRowCount(3);
        QCOMPARE(g.rowCount(), 3);
    }

    void topRowBringsARowIntoView()
    {
        SpreadsheetGrid g(6, 200);
        g.resize(400, 200);
        g.show();
        // Scrolling depends on the laid-out size, so the small window has to be on screen before
        // the top row is set.
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setTopRow(120);
        QCOMPARE(g.topRow(), 120);
        // Rows start at 1, so 0 is taken as the first row.
        g.setTopRow(0);
        QCOMPARE(g.topRow(), 1);
    }

    void sortOrder_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<QStringList>("descending");

        // As numbers 10 follows 9, where text order would put it right after 1. Blank cells stay
        // last in both directions and keep their own order, so the descending list is not simply
        // the ascending one reversed.
        QTest::newRow("ratings sort as numbers, blanks last")
            << QStringList{"7", " ", "10", "1", "9", "", "2"}
            << QStringList{"1", "2", "7", "9", "10", " ", ""}
            << QStringList{"10", "9", "7", "2", "1", " ", ""};
        // As texts 01/02/2021 would come before 02/01/2021; as dates 2 January comes before 1
        // February.
        QTest::newRow("dd/mm/yyyy dates sort by date")
            << QStringList{"02/01/2021", "15/12/1999", "01/02/2021", "30/06/2005"}
            << QStringList{"15/12/1999", "30/06/2005", "02/01/2021", "01/02/2021"}
            << QStringList{"01/02/2021", "02/01/2021", "30/06/2005", "15/12/1999"};
        // Year 30 is read as 1930 and 29 as 2029, with 00 as 2000. Unlike a blank, the no-date
        // mark takes part in the order and comes last when descending.
        QTest::newRow("dd/mm/yy dates: 30 and above in the 1900s, the no-date mark first")
            << QStringList{"05/05/29", "0000/00/00", "01/01/30", "31/12/99", "01/01/00"}
            << QStringList{"0000/00/00", "01/01/30", "31/12/99", "01/01/00", "05/05/29"}
            << QStringList{"05/05/29", "01/01/00", "31/12/99", "01/01/30", "0000/00/00"};
        QTest::newRow("names that read as numbers elsewhere stay texts")
            << QStringList{"Nan", "inf", "12", "Amy"}
            << QStringList{"12", "Amy", "inf", "Nan"}
            << QStringList{"Nan", "inf", "Amy", "12"};
        QTest::newRow("texts without regard to case")
            << QStringList{"Low", "a... High", "N/A", "b. Moderate", "high"}
            << QStringList{"a... High", "b. Moderate", "high", "Low", "N/A"}
            << QStringList{"N/A", "Low", "high", "b. Moderate", "a... High"};
    }

    void sortOrder()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, ascending);
        QFETCH(QStringList, descending);
        SpreadsheetGrid g(2, int(cells.size()));
        for (int i = 0; i < cells.size(); ++i)
            writeCell(g, i + 1, 2, cells[i]);
        g.sortRows(2, Qt::AscendingOrder);
        QCOMPARE(column(g, 2), ascending);
        // Sorts the rows as the ascending sort left them, not the order in which they were
        // written.
        g.sortRows(2, Qt::DescendingOrder);
        QCOMPARE(column(g, 2), descending);
    }

    void sortingMovesWholeRowsAndKeepsTiesInOrder()
    {
        SpreadsheetGrid g(3, 4);
        const QList<QStringList> rows = {{"SMIJOH123ABC", "Smith John", "5"},
                                         {"BROAMY482KQZ", "Brown Amy", "3"},
                                         {"ADAROS111AAA", "Adams Rose", "5"},
                                         {"COXTIM222BBB", "Cox Tim", "3"}};
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 3; ++c)
                writeCell(g, r + 1, c + 1, rows[r][c]);
            // Only column 3 is coloured, since the inner loop leaves that cell active.
            g.setActiveBackColor(rows[r][2] == QLatin1String("5") ? QColor(255, 128, 0) : QColor(0, 192, 0));
        }
        g.sortRows(3, Qt::DescendingOrder);
        // Rows with equal ratings keep the order they were written in, Smith before Adams and
        // Brown before Cox. Reversing an ascending sort would swap them.
        QCOMPARE(column(g, 1), (QStringList{"SMIJOH123ABC", "ADAROS111AAA", "BROAMY482KQZ", "COXTIM222BBB"}));
        QCOMPARE(column(g, 2), (QStringList{"Smith John", "Adams Rose", "Brown Amy", "Cox Tim"}));
        // Row 2 now holds Adams, so the colour has moved along with the text.
        QCOMPARE(g.cellBackColor(2, 3), QColor(255, 128, 0));
        QCOMPARE(g.cellBackColor(3, 3), QColor(0, 192, 0));
    }

    void headerClickSortsOnlyWhereTheScreenAsksForIt()
    {
        SpreadsheetGrid g(2, 3);
        g.setColumnHeaders({QStringLiteral("Name"), QStringLiteral("WR")});
        for (int r = 1; r <= 3; ++r)
            writeCell(g, r, 2, QString::number(r * 4 % 7)); // 4, 1, 5
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QHeaderView *header = g.horizontalHeader();
        // The header counts from 0, so section 1 is column 2, the WR column. Five pixels in from
        // its left edge is inside the section.
        const QPoint onWr(header->sectionViewportPosition(1) + 5, header->height() / 2);

        // Header sorting is off until a screen turns it on, so this click leaves the order alone.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onWr);
        QCOMPARE(column(g, 2), (QStringList{"4", "1", "5"}));

        g.setHeaderSorting(true);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onWr);
        QCOMPARE(column(g, 2), (QStringList{"1", "4", "5"}));
        // A second click on the same header turns the order round.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onWr);
        QCOMPARE(column(g, 2), (QStringList{"5", "4", "1"}));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    void usersCannotTypeIntoCells()
    {
        SpreadsheetGrid g(2, 2);
        writeCell(g, 1, 1, QStringLiteral("Brown"));
        // Item 0, 0 of the widget is the cell written as 1, 1.
        QVERIFY(!(g.item(0, 0)->flags() & Qt::ItemIsEditable));
    }

    void escapeAsksToClose()
    {
        SpreadsheetGrid g(2, 2);
        QSignalSpy spy(&g, &SpreadsheetGrid::closeRequested);
        // The key goes straight to the grid, which need not be shown. It answers with a signal,
        // and Escape must send it exactly once.
        QTest::keyClick(&g, Qt::Key_Escape);
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestSpreadsheetGrid)
#include "tst_spreadsheetgrid.moc"
