#pragma once

#include <Qt>

namespace kivo {

// The busy pointer for as long as the guard lives: whoever puts it up takes it down again, on
// every path out, exceptions included. Guards nest. Without a GUI application it does nothing.
class BusyPointer
{
public:
    // Qt::WaitCursor is the hourglass; Qt::BusyCursor the arrow with the hourglass.
    explicit BusyPointer(Qt::CursorShape shape = Qt::WaitCursor);
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    bool m_set = false;
};

} // namespace kivo
