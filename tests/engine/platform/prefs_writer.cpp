// Helper process for the kill test: opens the store and writes the numbered stream of round
// <round>, printing "<i>\n" after each write's Set has returned (the acknowledgement), until it is
// killed.
//   prefs_writer <store file> <round> <normal|full>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tests/engine/platform/prefs_writer_stream.h"

namespace {

bool write_all(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: prefs_writer <store file> <round> <normal|full>\n");
    return 2;
  }
  const int round = std::atoi(argv[2]);
  const std::string durability = argv[3];
  try {
    auto store = eng::PrefsStore::open(argv[1], durability == "full" ? eng::PrefsDurability::survive_power_loss
                                                                      : eng::PrefsDurability::survive_process_kill);
    for (int i = 0; i < 10'000'000; ++i) {
      test::store_value(*store, test::stream_key(round, i), test::stream_value(round, i));
      store->set_int(test::progress_key(round), i);  // one key overwritten by every write
      // Unbuffered: a line on the pipe means both Sets above have returned.
      const std::string ack = std::to_string(i) + "\n";
      if (!write_all(ack.data(), ack.size())) return 3;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prefs_writer: %s\n", e.what());
    return 1;
  }
  return 0;
}
