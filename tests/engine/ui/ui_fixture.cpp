#include "ui_fixture.h"

// fontconfig loses a few hundred bytes once while it parses the system's font configuration;
// that is fontconfig's, not ours, so sanitizer builds of these tests leave it out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace uitest {
ENGINE_REGISTER(EventLog)
}  // namespace uitest
