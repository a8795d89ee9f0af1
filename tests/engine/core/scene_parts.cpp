/*
 * Registers Gadget, so scene files can name it as a component type.
 */
#include "tests/engine/core/scene_parts.h"

namespace core_test {
ENGINE_REGISTER(Gadget)
}  // namespace core_test
