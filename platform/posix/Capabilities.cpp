#include "Capabilities.h"

#include <cerrno>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Capabilities {

// The C library has no wrapper for capset, and libcap is not worth a dependency for one call that
// only ever empties the sets. Capabilities belong to a thread: main calls this while the process
// still has its one thread, so every thread made later starts with none.
bool dropAll()
{
    // Emptying the permitted set empties the ambient one too, but a kernel that has ambient
    // capabilities is asked outright; one older than them (EINVAL) has none to clear.
    if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) < 0 && errno != EINVAL)
        return false;
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

} // namespace Capabilities
