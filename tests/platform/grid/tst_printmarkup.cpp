// The header and footer markup of the grid printout, read into lines and aligned runs.
#include "platform/grid/PrintMarkup.h"

#include <QtTest>

using kivo::MarkupLine;

namespace {

// One line as "l[{face,size,b}text]c[...]r[...]", runs in order, page number substituted.
QString describe(const QList<MarkupLine> &lines, int page)
{
    QStringList out;
    for (const MarkupLine &line : lines) {
        QString text;
        // The order is fixed as left, centre, right, so the result does not depend on the order of
        // the parts in the markup.
        for (const auto &[a, tag] : {std::pair{Qt::AlignLeft, 'l'}, {Qt::AlignHCenter, 'c'}, {Qt::AlignRight, 'r'}}) {
            const kivo::MarkupSegment *seg = line.segment(a);
            if (!seg)
                continue;
            text += QLatin1Char(tag);
            text += QLatin1Char('[');
            for (const kivo::MarkupRun &r : seg->runs) {
                text += QStringLiteral("{%1,%2%3}").arg(r.font.family).arg(r.font.pointSize).arg(r.font.bold ? ",b" : "");
                // A page-number run is only marked as such when parsed; the number is filled in
                // here, so one parse can serve every page.
                text += r.pageNumber ? QString::number(page) : r.text;
            }
            text += QLatin1Char(']');
        }
        out << text;
    }
    // Breaks stand between lines, so an empty last line shows up as a line break at the end of the
    // text.
    return out.join(QLatin1Char('\n'));
}

} // namespace

class TestPrintMarkup : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("expected");

        QTest::newRow("face, size and bold before centred text")
            << "/fn\"Arial\"/fz\"14\"/fb1/cX" << 1 << "c[{Arial,14,b}X]";
        // The font codes after College have no text behind them on that line and so leave no run.
        // The last /n ends the Title line without starting a third.
        QTest::newRow("institution then a smaller title on the next line")
            << "/fn\"Arial\"/fz\"14\"/fb1/cCollege/fn\"Arial\"/fz\"12\"/fb1/c/n/cTitle/n" << 1
            << "c[{Arial,14,b}College]\nc[{Arial,12,b}Title]";
        // The page number is a run of its own, so the font appears twice. The first /n ends the
        // line and the second adds an empty one.
        QTest::newRow("page number right, then an empty line")
            << "/rPage /p/n/n" << 3 << "r[{MS,8}Page {MS,8}3]\n";
        QTest::newRow("left and right parts share one line")
            << "/fn\"Arial\"/fz\"8\"/fb0/lPrinted: 01/02/2026/rPage /p" << 2
            << "l[{Arial,8}Printed: 01/02/2026]r[{Arial,8}Page {Arial,8}2]";
        QTest::newRow("alignment and font hold across lines")
            << "/fz\"10\"/cA/nB" << 1 << "c[{MS,10}A]\nc[{MS,10}B]";
        QTest::newRow("bold off in the middle of a line") << "/fb1A/fb0B" << 1 << "c[{MS,8,b}A{MS,8}B]";
        // The doubled slash is read as a pair first, so the n and p after it are plain letters.
        QTest::newRow("doubled slash is a literal slash") << "A//nB//p" << 1 << "c[{MS,8}A/nB/p]";
        QTest::newRow("slash that starts no code prints as typed")
            << "17/12/2026 a/x /f" << 1 << "c[{MS,8}17/12/2026 a/x /f]";
        QTest::newRow("font name without its closing quote prints as typed")
            << "/fn\"Arial" << 1 << "c[{MS,8}/fn\"Arial]";
        QTest::newRow("size that is no number prints as typed")
            << "/fz\"big\"X" << 1 << "c[{MS,8}/fz\"big\"X]";
        QTest::newRow("text after the last new line makes a line") << "A/nB" << 1 << "c[{MS,8}A]\nc[{MS,8}B]";
        // The first /n ends the title line and the other two add an empty line each: three lines,
        // joined by two breaks.
        QTest::newRow("three new lines after a title: two empty lines")
            << "/cT/n/n/n" << 1 << "c[{MS,8}T]\n\n";
        QTest::newRow("empty markup has no lines") << "" << 1 << "";
        QTest::newRow("new line first: an empty first line") << "/n/cT" << 1 << "\nc[{MS,8}T]";
    }

    void parse()
    {
        QFETCH(QString, markup);
        QFETCH(int, page);
        QFETCH(QString, expected);
        // The font and alignment in force until a code changes them, which is why rows without an
        // alignment code expect c.
        const kivo::MarkupFont base{QStringLiteral("MS"), 8, false};
        QCOMPARE(describe(kivo::parsePrintMarkup(markup, base, Qt::AlignHCenter), page), expected);
    }

    void literalTextPrintsAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("new-line and page codes") << "A/nB /p";
        QTest::newRow("alignment and font codes") << "St Mary/c/r/l/fb1/fn\"X\"";
        // The last slash meets the /n that the test appends. Left as it is, the two slashes would
        // read as one literal slash and the n as a letter.
        QTest::newRow("slashes at both ends") << "/Both/";
        QTest::newRow("doubled slash") << "a//b";
    }

    void literalTextPrintsAsTyped()
    {
        QFETCH(QString, text);
        // Real codes surround the literal, so the text must lose its codes while those around it
        // still work.
        const auto lines = kivo::parsePrintMarkup(QStringLiteral("/fb1/c") + kivo::markupLiteral(text) + QStringLiteral("/n"),
                                                  kivo::MarkupFont{QStringLiteral("MS"), 8, false}, Qt::AlignLeft);
        QCOMPARE(lines.size(), 1);
        // Page 7 would show up in the text if a /p inside it were taken for the page code.
        QCOMPARE(lines[0].text(7), text);
    }
};

QTEST_APPLESS_MAIN(TestPrintMarkup)
#include "tst_printmarkup.moc"
