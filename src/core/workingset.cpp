/*
 * On glibc builds, returns free heap memory to the system; elsewhere does nothing.
 */
#include "core/workingset.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace verbo {

void releaseWorkingSet()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace verbo
