#include "ui_fixture.h"

namespace uitest {
ENGINE_REGISTER(EventLog)
}  // namespace uitest
