#pragma once

#include <QList>
#include <QString>
#include <Qt>

namespace kivo {

// The header and footer markup of the grid's printout:
//   /fn"Face"  font family        /fz"12"  size in points     /fb1 /fb0  bold on, off
//   /l /c /r   align left, centre, right                      /n  new line    /p  page number
//   //         a literal slash
// A code holds for the text that follows, up to the next code of its kind, also across lines.
// A slash that starts no code prints as it stands.

struct MarkupFont
{
    QString family; // as written in the markup (a Windows family); substituted when painted
    double pointSize = 8;
    bool bold = false;

    bool operator==(const MarkupFont &) const = default;
};

struct MarkupRun
{
    QString text;
    MarkupFont font;
    bool pageNumber = false; // stands for the page number; text is empty
};

// The runs of one line that share an alignment, in order.
struct MarkupSegment
{
    Qt::Alignment alignment = Qt::AlignLeft;
    QList<MarkupRun> runs;

    QString text(int page) const;
};

struct MarkupLine
{
    QList<MarkupSegment> segments; // at most one for each alignment, in the order first used
    MarkupFont endFont;            // font in force at the line's end: the height of an empty line

    const MarkupSegment *segment(Qt::Alignment alignment) const;
    // The segments' texts, left, centre, right, joined by one blank.
    QString text(int page) const;
    bool isEmpty() const;
};

// Parses markup into lines. "/n" ends a line, also an empty one; text after the last "/n" makes
// a further line only when it holds something to print.
QList<MarkupLine> parsePrintMarkup(const QString &markup, const MarkupFont &defaultFont,
                                   Qt::Alignment defaultAlignment);

// Text that prints exactly as given, whatever slashes it holds (names that come from data).
QString markupLiteral(const QString &text);

} // namespace kivo
