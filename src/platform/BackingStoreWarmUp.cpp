/*
 * Allocates the window's backing store early and touches its pages on a worker thread.
 * warmUpBackingStore finds the image memory and hands its whole pages to a WarmUp object, whose
 * thread runs faultIn. The same object filters the window's events and joins the thread before an
 * event that could use or replace the memory goes on.
 */
#include "platform/BackingStoreWarmUp.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <thread>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace kivo {

namespace {

// Faults the pages in [begin, end) in, without changing a byte. Pieces of 256 KiB let the main
// thread map memory (a new thread's stack, a library) between them.
void faultIn(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t page)
{
    // Both ends are page multiples, as madvise asks of its start address; with 4 KiB pages a piece
    // is 64 * 4096 = 262144 bytes.
    const std::uintptr_t piece = 64 * page;
    for (std::uintptr_t at = begin; at < end; at += piece) {
        const std::size_t length = std::min(piece, end - at);
        if (madvise(reinterpret_cast<void *>(at), length, MADV_POPULATE_WRITE) != 0) {
            // A kernel without it: reading a byte of each page faults it in as well.
            for (std::uintptr_t p = at; p < at + length; p += page)
                (void)*reinterpret_cast<volatile const unsigned char *>(p);
        }
    }
}

class WarmUp : public QObject
{
public:
    WarmUp(QWidget *window, std::uintptr_t begin, std::uintptr_t end, std::uintptr_t page)
        : QObject(window), m_worker(faultIn, begin, end, page)
    {
        window->windowHandle()->installEventFilter(this);
    }

    // Destroying a std::thread that is still joinable ends the program, so the join has to happen
    // here too.
    ~WarmUp() override { finish(); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::UpdateRequest:
        case QEvent::Resize:
        case QEvent::PlatformSurface:
            finish();
            break;
        default:
            break;
        }
        // False passes the event on; for the four types above the worker has ended by then.
        return false;
    }

private:
    void finish()
    {
        if (m_worker.joinable())
            m_worker.join();
    }

    std::thread m_worker;
};

} // namespace

void warmUpBackingStore(QWidget *window)
{
    QBackingStore *store = window ? window->backingStore() : nullptr;
    if (!store || !window->windowHandle())
        return;
    store->resize(window->size());
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const QImage *image = static_cast<const QImage *>(device);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto bits = reinterpret_cast<std::uintptr_t>(image->constBits());
    // Rounds inwards to whole pages: with 4096-byte pages, bits = 10000 and 20000 bytes, begin is
    // 12288 and end 28672, four pages.
    const std::uintptr_t begin = (bits + page - 1) & ~(page - 1);
    const std::uintptr_t end = (bits + std::uintptr_t(image->sizeInBytes())) & ~(page - 1);
    if (end > begin)
        new WarmUp(window, begin, end, page);
}

} // namespace kivo
