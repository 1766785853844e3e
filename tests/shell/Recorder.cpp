/*
 * Registers the Recorder test component under its type with the platform.
 */
#include "Recorder.hpp"

namespace taman::testing {
TAMAN_REGISTER_COMPONENT(Recorder);
}  // namespace taman::testing
