#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

// File permissions as an ordinary user meets them, on this thread, until destroyed: a test run as
// root gives up its effective power to pass over them (to read, write or search what its modes
// refuse, and to act as the owner of files not its own), and gets it back afterwards. For any other
// user nothing changes. ok() is false when the capabilities could not be set.
class OrdinaryUser
{
public:
    OrdinaryUser()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_before) != 0)
            return;
        __user_cap_data_struct after[2];
        std::memcpy(after, m_before, sizeof after);
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            after[cap / 32].effective &= ~(1u << (cap % 32));
        m_dropped = syscall(SYS_capset, &m_header, after) == 0;
    }
    ~OrdinaryUser()
    {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_before);
    }
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

    bool ok() const { return m_dropped; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_before[2]{};
    bool m_dropped = false;
};
