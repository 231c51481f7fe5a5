#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Ends the test program with a failure when the code it guards has not come back in time: a step that
// would block the program for good then fails its test instead of stopping the run.
class HangGuard
{
public:
    HangGuard(const char *what, std::chrono::milliseconds limit)
        : m_watch([this, what, limit] {
              std::unique_lock lock(m_mutex);
              if (!m_ended.wait_for(lock, limit, [this] { return m_done; })) {
                  std::fprintf(stderr, "FAIL!  : %s did not come back within %lld ms: the program hangs\n", what,
                               static_cast<long long>(limit.count()));
                  std::fflush(nullptr);
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {
    }

    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_watch.join();
    }

    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch; // last: it starts once the members it uses exist
};
