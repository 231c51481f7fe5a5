#pragma once

#include <QLocale>
#include <QString>

#include <functional>

// Locale information of the current user.
namespace LocaleInfo {

inline constexpr qint32 LOCALE_USER_DEFAULT = 1024;
inline constexpr qint32 LOCALE_SCOUNTRY = 6;
inline constexpr qint32 LOCALE_SSHORTDATE = 31;

// One locale information text of the user's locale (QLocale::system()), "" when there is none:
// LOCALE_SCOUNTRY gives the territory's English name, LOCALE_SSHORTDATE the short date format.
QString GetLocaleValue(qint32 locale, qint32 item);

// The same item of a given locale.
QString localeValueOf(const QLocale &locale, qint32 item);

// Test seam: while set, GetLocaleValue returns what the hook returns for the item.
void setLocaleValueHook(std::function<QString(qint32 item)> hook);

} // namespace LocaleInfo
