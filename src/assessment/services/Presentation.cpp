/*
 * Gives the test screens their pointer, pauses and random answer places. Pointers are read from
 * cursor files, with a built-in shape to fall back on, and set as the application's override
 * cursor; the random order is left in a shared array that each call overwrites, so a screen must
 * read it before the next call.
 */
#include "assessment/services/Presentation.h"

#include "assessment/core/AssessmentState.h"
#include "platform/CursorFile.h"
#include "platform/Random.h"
#include "platform/Wait.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <numeric>
#include <stdexcept>

namespace {

QCursor cursorFromFile(const QString &name, Qt::CursorShape fallback)
{
    const QString path = QDir(assessmentState().programFolder).filePath(QStringLiteral("SYSTEM/") + name);
    const auto file = kivo::readCursorFile(path, nullptr);
    if (!file)
        return QCursor(fallback);
    return QCursor(QPixmap::fromImage(file->image), file->hotSpot.x(), file->hotSpot.y());
}

// One program-wide pointer at a time: the next one replaces it.
void setProgramPointer(const QCursor &cursor)
{
    // Qt keeps override cursors on a stack. Replacing the top one keeps the stack one deep however
    // often the screens switch between showing and hiding.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

} // namespace

void Show_Large_Cursor()
{
    setProgramPointer(cursorFromFile(QStringLiteral("large.cur"), Qt::ArrowCursor));
}

void Hide_Cursor()
{
    setProgramPointer(cursorFromFile(QStringLiteral("nocursor.cur"), Qt::BlankCursor));
}

void Wait_Seconds(int n)
{
    kivo::Wait::seconds(n);
}

void Make_Random_Order(int n, int m)
{
    if (n < 1 || n > m || n > int(RandomOrder.size()) - 1)
        throw std::invalid_argument("Make_Random_Order: needs 1 <= n <= m and n <= 20");
    std::vector<int> numbers(std::size_t(m), 0);
    std::iota(numbers.begin(), numbers.end(), 1);
    // The first n places of a shuffle: every n distinct numbers equally likely, in every order.
    auto &engine = kivo::Random::instance().engine();
    for (int k = 0; k < n; ++k) {
        // The range starts at k, so a number may stay where it is, and places already filled are
        // not drawn again. For n = 5 and m = 20, the last draw picks among indices 4 to 19.
        std::uniform_int_distribution<int> pick(k, m - 1);
        std::swap(numbers[std::size_t(k)], numbers[std::size_t(pick(engine))]);
    }
    // Clears what a longer earlier order left behind: after n = 5, slots 6 to 20 are 0.
    RandomOrder.fill(0);
    for (int k = 1; k <= n; ++k)
        RandomOrder[std::size_t(k)] = numbers[std::size_t(k - 1)];
}
