#include "layouts/engine/MemoriaPaginas.h"

#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void ReterMemoriaPaginas()
{
#ifdef __GLIBC__
    static std::once_flag feito;
    std::call_once(feito, [] {
        // Blocks up to 32 MB come from the heap; up to 64 MB of free heap top stays with the process.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}
