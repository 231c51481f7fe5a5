// kivo-manual-pdf IN.html OUT.pdf: lays an HTML manual out on A4 pages as a PDF file, with the
// document's <title> as the PDF title and page numbers at the foot of each page. The file is
// written beside OUT.pdf first and renamed, so a failed run leaves no half-written manual.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Hash order decides the order of fonts in the file: a fixed seed gives the same bytes on every build.
    QHashSeed::setDeterministicGlobalSeed();
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kivo-manual-pdf IN.html OUT.pdf\n");
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kivo-manual-pdf: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QTextDocument document;
    document.setHtml(QString::fromUtf8(in.readAll()));
    const QString title = document.metaInformation(QTextDocument::DocumentTitle);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&out);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("KIVO Vavu"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                      QPageLayout::Millimeter));
        const QRectF page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        const qreal footer = pdf.resolution() * 0.4; // room for the page number
        const QSizeF body(page.width(), page.height() - footer);

        // Lay the text out at a screen-like resolution, then scale it to the printer's.
        const qreal scale = pdf.resolution() / 96.0;
        document.setPageSize(QSizeF(body.width() / scale, body.height() / scale));
        const int pages = document.pageCount();

        QPainter painter(&pdf);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                pdf.newPage();
            painter.save();
            painter.scale(scale, scale);
            const QRectF clip(0, i * body.height() / scale, body.width() / scale, body.height() / scale);
            painter.translate(0, -clip.top());
            document.drawContents(&painter, clip);
            painter.restore();
            painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignCenter,
                             QStringLiteral("%1 of %2").arg(i + 1).arg(pages));
        }
    }
    // The writer stamps the time of the build; a fixed stamp of the same length keeps every offset in the
    // file right and makes two builds give the same bytes.
    QByteArray bytes = out.data();
    static const QRegularExpression stamp(QStringLiteral("/CreationDate \\(D:\\d{14}Z\\)"));
    const QRegularExpressionMatch found = stamp.match(QString::fromLatin1(bytes));
    if (found.hasMatch())
        bytes.replace(found.capturedStart(), found.capturedLength(), QByteArrayLiteral("/CreationDate (D:20150526000000Z)"));
    QSaveFile file(args.at(2));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "kivo-manual-pdf: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
