#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    detail::routine_failed(e.what());
  } catch (...) {
    detail::routine_failed("unknown exception");
  }
}

namespace detail {
void routine_failed(const char* what) { log::error(std::string("routine ended by an error: ") + what); }
}  // namespace detail

}  // namespace eng
