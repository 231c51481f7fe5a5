#include "platform/OleColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace kivo {

namespace {
struct SystemColour
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Index = the Windows system colour number (COLOR_SCROLLBAR = 0 ... COLOR_INFOBK = 24).
constexpr SystemColour systemColours[] = {
    {QPalette::Active, QPalette::Button},          // 0 scroll bar
    {QPalette::Active, QPalette::Dark},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Active, QPalette::Mid},             // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Base},            // 5 window
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Window},          // 10 active border
    {QPalette::Active, QPalette::Window},          // 11 inactive border
    {QPalette::Active, QPalette::Dark},            // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlight text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Disabled, QPalette::WindowText},    // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 info background
};
} // namespace

QColor oleColor(quint32 ole)
{
    if ((ole & 0xFF000000u) == 0x80000000u) {
        const quint32 index = ole & 0x00FFFFFFu;
        if (index >= std::size(systemColours))
            return {};
        const SystemColour &c = systemColours[index];
        const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
        return palette.color(c.group, c.role);
    }
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

std::optional<quint32> parseOleColor(const QString &text)
{
    QString t = text.trimmed();
    bool ok = false;
    quint32 value = 0;
    if (t.startsWith(u"&H", Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(u'&'))
            t.chop(1);
        value = t.toUInt(&ok, 16);
    } else if (t.startsWith(u"0x", Qt::CaseInsensitive)) {
        value = t.mid(2).toUInt(&ok, 16);
    } else {
        value = t.toUInt(&ok, 10);
    }
    if (!ok || t.isEmpty())
        return std::nullopt;
    return value;
}

} // namespace kivo
