/*
 * Parses header and footer markup into lines, segments and runs, and turns lines back into plain
 * text for a given page. The parser walks the string once: code() applies a slash code to the
 * current font, alignment or line, and other characters go to addText(). Font and alignment live
 * in the parser and outlast a line, while the line being built is moved to the result by
 * endLine().
 */
#include "platform/grid/PrintMarkup.h"

#include <QLocale>

namespace kivo {

QString MarkupSegment::text(int page) const
{
    QString out;
    for (const MarkupRun &run : runs)
        out += run.pageNumber ? QString::number(page) : run.text;
    return out;
}

// Null when the line has nothing in that alignment. The pointer leads into the line's own list and
// must not outlive or survive a change to it.
const MarkupSegment *MarkupLine::segment(Qt::Alignment alignment) const
{
    for (const MarkupSegment &s : segments) {
        if (s.alignment == alignment)
            return &s;
    }
    return nullptr;
}

QString MarkupLine::text(int page) const
{
    QStringList parts;
    // Reading order, whatever order the markup used. Empty parts are skipped so that no double
    // blanks arise.
    for (Qt::Alignment a : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
        if (const MarkupSegment *s = segment(a)) {
            const QString t = s->text(page);
            if (!t.isEmpty())
                parts << t;
        }
    }
    return parts.join(QLatin1Char(' '));
}

bool MarkupLine::isEmpty() const
{
    for (const MarkupSegment &s : segments) {
        for (const MarkupRun &r : s.runs) {
            // A page number has empty text but still prints, so it counts as content.
            if (r.pageNumber || !r.text.isEmpty())
                return false;
        }
    }
    return true;
}

namespace {

class Parser
{
public:
    Parser(const MarkupFont &font, Qt::Alignment alignment)
        : m_font(font), m_alignment(alignment)
    {
    }

    // Meant for one call per parser, since font, alignment and finished lines stay in the members.
    QList<MarkupLine> parse(const QString &s)
    {
        int i = 0;
        while (i < s.size()) {
            if (s[i] != QLatin1Char('/')) {
                addText(QString(s[i]));
                ++i;
                continue;
            }
            const int used = code(s, i);
            // Nothing recognised: the slash becomes text and the characters after it are read as
            // ordinary ones.
            if (used == 0) {
                addText(QStringLiteral("/"));
                ++i;
            } else {
                i += used;
            }
        }
        if (!m_line.isEmpty())
            endLine();
        return m_lines;
    }

private:
    // Applies the code at s[i] (a slash); returns the characters it takes, 0 when none starts there.
    int code(const QString &s, int i)
    {
        const QStringView rest = QStringView(s).mid(i + 1);
        if (rest.startsWith(QLatin1Char('/'))) {
            addText(QStringLiteral("/"));
            return 2;
        }
        if (rest.startsWith(QLatin1String("fn\"")) || rest.startsWith(QLatin1String("fz\""))) {
            // The search starts behind the opening quote, which is at index 2 of rest.
            const qsizetype close = rest.indexOf(QLatin1Char('"'), 3);
            if (close < 0)
                return 0;
            const QString value = rest.mid(3, close - 3).toString();
            if (rest[1] == QLatin1Char('n')) {
                m_font.family = value;
            } else {
                bool ok = false;
                const double size = QLocale::c().toDouble(value.trimmed(), &ok);
                // A bad size rejects the whole code, which then prints as written, and the font
                // stays as it was.
                if (!ok || size <= 0 || size > 200)
                    return 0;
                m_font.pointSize = size;
            }
            // close counts from behind the slash, so the slash and the closing quote add two: for
            // /fz"12" it is 5, and 7 characters are taken.
            return int(close) + 2;
        }
        if (rest.startsWith(QLatin1String("fb1")) || rest.startsWith(QLatin1String("fb0"))) {
            m_font.bold = rest[2] == QLatin1Char('1');
            return 4;
        }
        // A slash at the very end; rest[0] below needs at least one character.
        if (rest.isEmpty())
            return 0;
        switch (rest[0].unicode()) {
        case 'l':
            m_alignment = Qt::AlignLeft;
            return 2;
        case 'c':
            m_alignment = Qt::AlignHCenter;
            return 2;
        case 'r':
            m_alignment = Qt::AlignRight;
            return 2;
        case 'n':
            endLine();
            return 2;
        case 'p': {
            MarkupRun run;
            run.font = m_font;
            run.pageNumber = true;
            currentSegment().runs << run;
            return 2;
        }
        default:
            return 0;
        }
    }

    // Going back to an earlier alignment continues its segment, so "/la/rb/lc" puts "ac" on the
    // left and "b" on the right. The reference holds until another segment is added.
    MarkupSegment &currentSegment()
    {
        for (MarkupSegment &seg : m_line.segments) {
            if (seg.alignment == m_alignment)
                return seg;
        }
        m_line.segments << MarkupSegment{m_alignment, {}};
        return m_line.segments.last();
    }

    void addText(const QString &text)
    {
        MarkupSegment &seg = currentSegment();
        // Text arrives a character at a time and is joined while the font stays the same. A page
        // number ends the run: "a/pb" makes three runs.
        if (!seg.runs.isEmpty() && !seg.runs.last().pageNumber && seg.runs.last().font == m_font)
            seg.runs.last().text += text;
        else
            seg.runs << MarkupRun{text, m_font, false};
    }

    void endLine()
    {
        m_line.endFont = m_font;
        m_lines << m_line;
        m_line = MarkupLine();
    }

    MarkupFont m_font;
    Qt::Alignment m_alignment;
    MarkupLine m_line;
    QList<MarkupLine> m_lines;
};

} // namespace

QList<MarkupLine> parsePrintMarkup(const QString &markup, const MarkupFont &defaultFont,
                                   Qt::Alignment defaultAlignment)
{
    return Parser(defaultFont, defaultAlignment).parse(markup);
}

QString markupLiteral(const QString &text)
{
    // "24/7" becomes "24//7", which the parser reads back as one slash.
    QString out = text;
    out.replace(QLatin1Char('/'), QLatin1String("//"));
    return out;
}

} // namespace kivo
