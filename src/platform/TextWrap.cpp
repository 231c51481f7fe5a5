/*
 * Lets QTextLayout choose the line breaks and cuts the text at the places it reports.
 */
#include "platform/TextWrap.h"

#include <QFont>
#include <QTextLayout>

namespace kivo {

QStringList wrapText(const QString &text, const QFont &font, qreal width, const QPaintDevice *device)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList out;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        // Setting the width fixes how much text the line takes, so it comes before reading its
        // start and length.
        l.setLineWidth(width);
        out << text.mid(l.textStart(), l.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

} // namespace kivo
