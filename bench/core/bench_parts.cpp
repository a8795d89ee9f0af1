/*
 * Registers both benchmark components with the engine in a single translation unit.
 */
#include "bench/core/bench_parts.h"

namespace core_bench {
ENGINE_REGISTER(Target)
ENGINE_REGISTER(Crate)
}  // namespace core_bench
