/*
 * Looks up a locale text by its numeric item, from Qt's system locale or from a replaceable hook
 * that takes precedence.
 */
#include "shell/LocaleInfo.h"

namespace LocaleInfo {

namespace {
std::function<QString(qint32)> &hook()
{
    static std::function<QString(qint32)> h;
    return h;
}
} // namespace

QString localeValueOf(const QLocale &locale, qint32 item)
{
    switch (item) {
    case LOCALE_SCOUNTRY:
        return QLocale::territoryToString(locale.territory());
    case LOCALE_SSHORTDATE:
        return locale.dateFormat(QLocale::ShortFormat);
    default:
        return {};
    }
}

QString GetLocaleValue(qint32 locale, qint32 item)
{
    // The hook is asked before the locale is checked, so while set it answers for other locale
    // numbers too.
    if (hook())
        return hook()(item);
    if (locale != LOCALE_USER_DEFAULT)
        return {};
    return localeValueOf(QLocale::system(), item);
}

// Passing an empty function brings the normal lookup back.
void setLocaleValueHook(std::function<QString(qint32)> h)
{
    hook() = std::move(h);
}

} // namespace LocaleInfo
