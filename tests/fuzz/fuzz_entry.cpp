// The libFuzzer entry point of one parser, chosen at build time (SNIPER_FUZZ_PARSER). A Finding or
// any other escaping exception is reported and aborts, so libFuzzer keeps the input as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "tests/fuzz/feed.h"
#include "tests/fuzz/mutate.h"

namespace {

const fuzz::Parser& parser() {
  static const fuzz::Parser* p = [] {
    const fuzz::Parser* found = fuzz::find_parser(SNIPER_FUZZ_PARSER);
    if (!found) {
      std::fprintf(stderr, "no parser named %s\n", SNIPER_FUZZ_PARSER);
      std::abort();
    }
    return found;
  }();
  return *p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    parser().feed(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "\n==== finding in %s: %s\n", SNIPER_FUZZ_PARSER, e.what());
    std::abort();
  }
  return 0;
}

#ifdef SNIPER_FUZZ_MEND_OGG
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

// Ogg pages carry checksums: most damage would stop at the page layer. Three times in four the
// damaged pages get fresh checksums, so the damage reaches the Vorbis decoder behind it.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, max_size);
  if (seed % 4 != 0 && size >= 4 && std::memcmp(data, "OggS", 4) == 0) fuzz::fix_ogg_checksums(data, size);
  return size;
}
#endif
