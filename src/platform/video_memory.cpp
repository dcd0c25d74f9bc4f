/*
 * Holds the one screen buffer its callers share, created on first use.
 */
#include "platform/video_memory.h"

namespace tabrook {

ScreenBuffer& VideoMemory() {
  static ScreenBuffer screen{};
  return screen;
}

}  // namespace tabrook
