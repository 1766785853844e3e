// FreedMemory: hands memory the process has freed back to the system. The allocator keeps freed
// blocks for reuse, so after a big scene is left its clips and rasters would go on counting in
// the app's size for the rest of the run; scene changes call this.
#pragma once

namespace taman {

void ReturnFreedMemory() noexcept;

}  // namespace taman
