/*
 * A table addressed by an active cell, with rows and columns counted from 1 outside and from 0
 * inside. Callers set the active row and column and then write text or fill, and writeActive()
 * enlarges the table and creates the item as needed. Sorting rearranges the items themselves by
 * their GridSortKey. For printing, printJob() copies the visible contents and settings into a
 * GridPrintJob, which print() hands to printGrid().
 */
#include "platform/grid/SpreadsheetGrid.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/grid/GridSortKey.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kivo {

namespace {
constexpr Qt::Alignment defaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

SpreadsheetGrid::SpreadsheetGrid(int columns, int rows, QWidget *parent)
    : QTableWidget(std::max(rows, 0), std::max(columns, 0), parent)
{
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    horizontalHeader()->setSectionsClickable(false);
    // Connected once for good; clicks start to matter when setHeaderSorting() makes the sections
    // clickable.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SpreadsheetGrid::onHeaderClicked);
}

// Does not enlarge the table by itself; that happens at the next write. Values below 1 become 1.
void SpreadsheetGrid::setActiveRow(int row)
{
    m_row = std::max(row, 1);
}

void SpreadsheetGrid::setActiveCol(int col)
{
    m_col = std::max(col, 1);
}

// A null pointer leaves that property as it is, so text and fill can be written apart or together.
void SpreadsheetGrid::writeActive(const QString *text, const QColor *back)
{
    // Must come before setItem(), which needs the row and column to exist.
    if (m_row > rowCount())
        setRowCount(m_row);
    if (m_col > columnCount())
        setColumnCount(m_col);
    const auto write = [&](QTableWidgetItem *it) {
        if (text)
            it->setText(*text);
        if (back) {
            it->setBackground(*back);
            // Keep the text readable on the dark fills.
            it->setForeground(qGray(back->rgb()) < 96 ? QColor(Qt::white) : QColor(Qt::black));
        }
    };
    if (QTableWidgetItem *it = item(m_row - 1, m_col - 1)) {
        write(it);
        return;
    }
    // A new cell is made whole before it joins the table: the view then hears of it once, not once for
    // each of its properties, which on a sheet of thousands of rows is most of the filling's time.
    auto *it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The column's alignment is applied when the cell is made; cells that already exist keep
    // theirs.
    it->setTextAlignment(m_columnAlignment.value(m_col - 1, defaultAlignment));
    write(it);
    setItem(m_row - 1, m_col - 1, it);
}

void SpreadsheetGrid::setActiveText(const QString &text)
{
    writeActive(&text, nullptr);
}

void SpreadsheetGrid::setActiveText(int value)
{
    setActiveText(QString::number(value));
}

void SpreadsheetGrid::setActiveBackColor(const QColor &color)
{
    writeActive(nullptr, &color);
}

// An invalid colour leaves an existing fill in place and does not clear it.
void SpreadsheetGrid::setActiveCell(const QString &text, const QColor &back)
{
    writeActive(&text, back.isValid() ? &back : nullptr);
}

QString SpreadsheetGrid::cellText(int row, int col) const
{
    // item() gives null for a cell not yet written or outside the table; both read as empty.
    const QTableWidgetItem *it = item(row - 1, col - 1);
    return it ? it->text() : QString();
}

QColor SpreadsheetGrid::cellBackColor(int row, int col) const
{
    const QTableWidgetItem *it = item(row - 1, col - 1);
    // The role is checked first because an unset background would otherwise come back as a brush
    // with a colour, not as "no fill".
    if (!it || !it->data(Qt::BackgroundRole).isValid())
        return QColor();
    return it->background().color();
}

void SpreadsheetGrid::setTopRow(int row)
{
    // std::clamp needs its lower bound not above the upper one, which an empty table would break.
    if (rowCount() == 0)
        return;
    const int r = std::clamp(row, 1, rowCount()) - 1;
    scrollTo(model()->index(r, 0), QAbstractItemView::PositionAtTop);
}

int SpreadsheetGrid::topRow() const
{
    // rowAt() is -1 when no row lies at the top of the view, as in an empty table; row 1 is
    // reported then.
    const int r = rowAt(0);
    return r < 0 ? 1 : r + 1;
}

void SpreadsheetGrid::redraw()
{
    viewport()->update();
}

void SpreadsheetGrid::setColumnHeaders(const QStringList &texts)
{
    // Adds missing columns but does not remove surplus ones.
    if (texts.size() > columnCount())
        setColumnCount(int(texts.size()));
    setHorizontalHeaderLabels(texts);
}

void SpreadsheetGrid::setColumnWidthChars(int col, double chars)
{
    // Ten characters with digits 7 pixels wide give 70 + 8 = 78 pixels.
    const int px = int(std::lround(chars * charWidth())) + 8;
    setColumnWidth(col - 1, px);
}

void SpreadsheetGrid::setRowHeaderWidthChars(double chars)
{
    const int px = int(std::lround(chars * charWidth())) + 8;
    verticalHeader()->setFixedWidth(px);
}

double SpreadsheetGrid::charWidth() const
{
    // A character of the column widths is a digit of the grid's font.
    return QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
}

void SpreadsheetGrid::setColumnAlignment(int col, Qt::Alignment alignment)
{
    m_columnAlignment.insert(col - 1, alignment);
}

void SpreadsheetGrid::setHeaderSorting(bool on)
{
    m_headerSorting = on;
    horizontalHeader()->setSectionsClickable(on);
    horizontalHeader()->setSortIndicatorShown(on);
    // Forgetting the column makes the first click after turning sorting on again ascending.
    if (!on)
        m_sortColumn = -1;
}

void SpreadsheetGrid::onHeaderClicked(int section)
{
    if (!m_headerSorting)
        return;
    // A second click on the same header turns the order round.
    const Qt::SortOrder order = (section == m_sortColumn && m_sortOrder == Qt::AscendingOrder)
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    sortRows(section + 1, order);
}

// Works in three steps: make a key for each row, sort row indexes by these keys, then move the
// items to their new rows. A column outside the table is ignored.
void SpreadsheetGrid::sortRows(int col, Qt::SortOrder order)
{
    const int c0 = col - 1;
    if (c0 < 0 || c0 >= columnCount())
        return;
    const int n = rowCount();
    const int cols = columnCount();
    // Keys are made once a row, as parsing the text anew in each comparison would cost far more.
    std::vector<GridSortKey> keys(n);
    for (int r = 0; r < n; ++r) {
        const QTableWidgetItem *it = item(r, c0);
        keys[r] = GridSortKey::fromText(it ? it->text() : QString());
    }
    std::vector<int> order0(n);
    for (int r = 0; r < n; ++r)
        order0[r] = r;
    // Stable, so rows with equal keys keep their order. Descending tests cmp > 0 instead of
    // reversing the result, which keeps ties in order there too.
    std::stable_sort(order0.begin(), order0.end(), [&](int a, int b) {
        const bool blankA = keys[a].kind == GridSortKey::Blank;
        const bool blankB = keys[b].kind == GridSortKey::Blank;
        // Decided before the direction is looked at, which puts blanks last both ways. Two blanks
        // count as equal, as a valid ordering requires.
        if (blankA || blankB)
            return !blankA && blankB;
        const int cmp = compareGridSortKeys(keys[a], keys[b]);
        return order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
    });

    // The earlier state is put back afterwards, so a caller who had already switched updates off
    // does not find them on.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // All items are taken out before any is put back, because setItem() deletes an item it
    // replaces. takeItem() hands over ownership without deleting. If order0 starts with 2, the old
    // third row becomes the first.
    std::vector<std::vector<QTableWidgetItem *>> taken(n, std::vector<QTableWidgetItem *>(cols));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < cols; ++c)
            taken[r][c] = takeItem(r, c);
    }
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (taken[order0[r]][c])
                setItem(r, c, taken[order0[r]][c]);
        }
    }
    setUpdatesEnabled(updates);

    // Kept also for sorts started from code, so that a header click afterwards can turn the order
    // round.
    m_sortColumn = c0;
    m_sortOrder = order;
    if (m_headerSorting)
        horizontalHeader()->setSortIndicator(c0, order);
}

GridPrintJob SpreadsheetGrid::printJob() const
{
    GridPrintJob job;
    job.header = m_printHeader;
    job.footer = m_printFooter;
    job.leftMarginTwips = m_printMarginLeft;
    job.gridLines = m_printGridLines;
    job.rowNumbers = m_printRowNumbers;
    job.columnHeaders = !horizontalHeader()->isHidden();
    job.font = font();
    // A row header without width counts as 40 pixels, so printed row numbers still get a column.
    job.rowNumberWidthTwips = pixelsToTwips(verticalHeader()->width() > 0 ? verticalHeader()->width() : 40);
    const int cols = columnCount();
    // Maps printed columns to table columns; headings, widths and cells all follow it and so stay
    // aligned.
    QList<int> shown; // columns the screen has not hidden
    for (int c = 0; c < cols; ++c) {
        if (isColumnHidden(c))
            continue;
        shown << c;
        job.headerTexts << model()->headerData(c, Qt::Horizontal).toString();
        // A print width set for the column wins over its width on screen.
        job.columnWidthsTwips << pixelsToTwips(m_printColumnWidths.value(c, columnWidth(c)));
    }

    // A filled cell counts as used even without text, so coloured rows at the end still print.
    auto used = [](const QTableWidgetItem *it) {
        return it && (!it->text().trimmed().isEmpty() || it->data(Qt::BackgroundRole).isValid());
    };
    // Drops unused rows at the end but keeps gaps in between. Hidden columns are not looked at, so
    // text there does not keep a row. If nothing is used, last ends at -1 and the job has no rows.
    int last = rowCount() - 1;
    for (; last >= 0; --last) {
        bool any = false;
        for (int i = 0; i < shown.size() && !any; ++i)
            any = used(item(last, shown[i]));
        if (any)
            break;
    }
    job.rows.reserve(last + 1);
    for (int r = 0; r <= last; ++r) {
        QList<GridPrintCell> row;
        row.reserve(shown.size());
        for (int c : shown) {
            GridPrintCell cell;
            if (const QTableWidgetItem *it = item(r, c)) {
                cell.text = it->text();
                if (it->data(Qt::BackgroundRole).isValid())
                    cell.backColor = it->background().color();
                // Zero means no alignment was set; the cell then keeps the default of
                // GridPrintCell.
                if (it->textAlignment() != 0)
                    cell.alignment = Qt::Alignment(it->textAlignment());
            }
            row << cell;
        }
        job.rows << row;
    }
    return job;
}

bool SpreadsheetGrid::print(QPrinter &printer, QString *error) const
{
    return printGrid(printJob(), printer, error);
}

// Escape is turned into a signal and not passed on to the table; what closing means is left to
// whoever is connected.
void SpreadsheetGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace kivo
