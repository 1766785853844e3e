/*
 * Asks glibc to give back free heap memory; does nothing elsewhere.
 */
#include "platform/FreedMemory.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace taman {

void ReturnFreedMemory() noexcept {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace taman
