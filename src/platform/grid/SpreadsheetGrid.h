#pragma once

#include "platform/grid/GridPrinter.h"

#include <QColor>
#include <QHash>
#include <QTableWidget>

class QPrinter;

namespace kivo {

// The spreadsheet grid of the summary, import and security screens. The screens address cells the
// way the stored forms do: set the active row and column (both from 1), then write the active
// cell's text or back colour. Writing past the last row adds rows. Users read and sort the grid;
// they cannot type into it, so a printout shows what the screen wrote.
class SpreadsheetGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit SpreadsheetGrid(int columns, int rows, QWidget *parent = nullptr);

    // Active cell, from 1.
    void setActiveRow(int row);
    void setActiveCol(int col);
    int activeRow() const { return m_row; }
    int activeCol() const { return m_col; }
    void setActiveText(const QString &text); // one blank shows an empty cell
    void setActiveText(int value);
    void setActiveBackColor(const QColor &color);
    // Text and back colour at once; an invalid colour leaves the back colour as it is.
    void setActiveCell(const QString &text, const QColor &back);

    // Any cell, from 1; an empty text and an invalid colour where nothing was written.
    QString cellText(int row, int col) const;
    QColor cellBackColor(int row, int col) const;

    // The first row in view, from 1; 0 also means the first.
    void setTopRow(int row);
    int topRow() const;
    void redraw();

    // Design-time shape.
    void setColumnHeaders(const QStringList &texts);
    void setColumnWidthChars(int col, double chars);  // in average characters of the grid's font
    void setRowHeaderWidthChars(double chars);
    void setColumnAlignment(int col, Qt::Alignment alignment); // for cells written afterwards

    // Clicking a column header sorts the rows by that column, once on.
    void setHeaderSorting(bool on);
    bool headerSorting() const { return m_headerSorting; }
    // Sorts rows 1 to rowCount() by a column (from 1); equal keys keep their order.
    void sortRows(int col, Qt::SortOrder order);

    // Printing.
    void setPrintHeader(const QString &markup) { m_printHeader = markup; }
    void setPrintFooter(const QString &markup) { m_printFooter = markup; }
    QString printHeader() const { return m_printHeader; }
    QString printFooter() const { return m_printFooter; }
    void setPrintMarginLeft(int twips) { m_printMarginLeft = twips; }
    int printMarginLeft() const { return m_printMarginLeft; }
    void setPrintGridLines(bool on) { m_printGridLines = on; }
    bool printGridLines() const { return m_printGridLines; }
    void setPrintRowNumbers(bool on) { m_printRowNumbers = on; }
    bool printRowNumbers() const { return m_printRowNumbers; }
    // A column (from 1) printed at another width than the screen gives it, in screen pixels.
    void setPrintColumnWidth(int col, int px) { m_printColumnWidths.insert(col - 1, px); }

    // The rows as they stand, up to the last row that holds a text or a colour.
    GridPrintJob printJob() const;
    // Prints to a printer the caller has chosen; false with a reason when it cannot.
    bool print(QPrinter &printer, QString *error = nullptr) const;

signals:
    // Escape on the grid: the screen that shows it may close.
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Writes the active cell's text and back colour (either may be left out).
    void writeActive(const QString *text, const QColor *back);
    double charWidth() const;
    void onHeaderClicked(int section);

    int m_row = 1;
    int m_col = 1;
    QHash<int, Qt::Alignment> m_columnAlignment; // by 0-based column
    bool m_headerSorting = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_printHeader;
    QString m_printFooter;
    int m_printMarginLeft = 720;
    bool m_printGridLines = true;
    bool m_printRowNumbers = false;
    QHash<int, int> m_printColumnWidths; // by 0-based column
};

} // namespace kivo
