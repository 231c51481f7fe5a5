#pragma once

#include <QDate>
#include <QDateTime>

namespace kivo {

// Today's date and time. Tests fix them so that date texts and ages are stable.
class Clock
{
public:
    static QDate today();
    static QDateTime now();
    static void setFixed(const QDateTime &moment);
    static void reset();
    static bool isFixed();
};

} // namespace kivo
