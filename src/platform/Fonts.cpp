#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace kivo {

namespace {
struct Substitute
{
    const char *windows;
    QStringList candidates; // first installed one wins
};

const QList<Substitute> &substitutes()
{
    // DejaVu Sans comes from the same design family as Verdana (wide, large x-height);
    // Liberation Sans has Arial's metrics.
    static const QList<Substitute> table = {
        {"verdana", {"DejaVu Sans", "Liberation Sans"}},
        {"tahoma", {"DejaVu Sans", "Liberation Sans"}},
        {"arial", {"Liberation Sans", "DejaVu Sans"}},
        {"ms sans serif", {"Liberation Sans", "DejaVu Sans"}},
        {"microsoft sans serif", {"Liberation Sans", "DejaVu Sans"}},
        {"calibri", {"Carlito", "Liberation Sans", "DejaVu Sans"}},
        {"times new roman", {"Liberation Serif", "DejaVu Serif"}},
        {"courier new", {"Liberation Mono", "DejaVu Sans Mono"}},
    };
    return table;
}

const Substitute *substituteFor(const QString &windowsFamily)
{
    const QString key = windowsFamily.trimmed().toLower();
    for (const Substitute &s : substitutes()) {
        if (key == QLatin1String(s.windows))
            return &s;
    }
    return nullptr;
}
} // namespace

QString fontFamilyFor(const QString &windowsFamily)
{
    const Substitute *s = substituteFor(windowsFamily);
    if (!s)
        return windowsFamily;
    if (qGuiApp) {
        const QStringList installed = QFontDatabase::families();
        for (const QString &c : s->candidates) {
            if (installed.contains(c, Qt::CaseInsensitive))
                return c;
        }
    }
    return s->candidates.first();
}

QFont windowsFont(const QString &family, double pointSize, bool bold, bool italic)
{
    // The stand-ins go to the font in order, and the first installed one is drawn: asking the font
    // database which of them are installed would list every installed family before a window can paint.
    const Substitute *s = substituteFor(family);
    QFont font = s ? QFont(s->candidates) : QFont(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace kivo
