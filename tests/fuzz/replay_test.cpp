// Every parser of outside input against its seed corpus and a few thousand seeded mutations of it.
// Each input must parse (and what comes out must hold together) or be refused with the parser's own
// error and a message naming the input; any other exception fails the test, a crash ends it. The
// libFuzzer targets beside this file do the same without a budget, under the sanitizers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>

#include "tests/fuzz/feed.h"
#include "tests/fuzz/mutate.h"

#if defined(__SANITIZE_ADDRESS__)
#define SNIPER_REPLAY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNIPER_REPLAY_SANITIZED 1
#endif
#endif

namespace fuzz {
namespace {

// Under the sanitizers every parse costs several times as much. The libFuzzer targets give those
// checks their long runs; here a third of the mutations keeps the replay within its time budget.
#ifdef SNIPER_REPLAY_SANITIZED
constexpr int kMutationShare = 3;
#else
constexpr int kMutationShare = 1;
#endif

struct Seeds {
  std::vector<std::string> names;
  std::vector<std::string> bytes;
};

Seeds read_seeds(const Parser& p) {
  Seeds out;
  for (std::string_view dir : p.corpora) {
    const std::filesystem::path folder = source_dir() / dir;
    if (!std::filesystem::is_directory(folder)) continue;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());  // the same order, so the same mutations, on every machine
    for (const auto& f : files) {
      out.names.push_back(f.string());
      out.bytes.push_back(read_file(f));
    }
  }
  return out;
}

// Printable head of an input, for the failure message.
std::string excerpt(const std::string& s) {
  std::string out;
  for (unsigned char c : s.substr(0, 300)) {
    if (c >= 32 && c < 127 && c != '\\') out += static_cast<char>(c);
    else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return s.size() > 300 ? out + "... (" + std::to_string(s.size()) + " bytes)" : out;
}

// The input that made a finding, kept for replaying it under a fuzz target.
std::string keep(const Parser& p, const std::string& bytes, int index) {
  const auto path = std::filesystem::path(::testing::TempDir()) / ("finding-" + std::string(p.name) + "-" +
                                                                    std::to_string(index));
  write_file(path, bytes);
  return path.string();
}

// A seed per parser that does not depend on the standard library's hash.
uint64_t seed_of(std::string_view name) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return h;
}

// A crash ends the process before the test can say anything: a signal handler writes the input
// being fed to a file and names it, then lets the signal take its course.
class CrashKeeper {
 public:
  static void install(std::string_view parser) {
    const std::string p = std::filesystem::path(::testing::TempDir()) / ("fuzz-crash-" + std::string(parser));
    std::snprintf(path_, sizeof path_, "%s", p.c_str());
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, on_signal);
  }
  static void hold(const std::string& bytes) {
    data_ = bytes.data();
    size_ = bytes.size();
  }
  static void clear() { data_ = nullptr; }

 private:
  static void on_signal(int sig) {
    if (data_) {
      int fd = ::open(path_, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        ssize_t ignored = ::write(fd, data_, size_);
        (void)ignored;
        ::close(fd);
      }
      const char note[] = "\n*** crashed while feeding the input now kept at ";
      ssize_t a = ::write(2, note, sizeof note - 1), b = ::write(2, path_, std::strlen(path_)), c = ::write(2, "\n", 1);
      (void)a, (void)b, (void)c;
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  static inline const char* data_ = nullptr;
  static inline size_t size_ = 0;
  static inline char path_[512] = {};
};

struct Tally {
  int parsed = 0, refused = 0;
};

class ParserUnderDamage : public ::testing::TestWithParam<const Parser*> {
 protected:
  void SetUp() override { CrashKeeper::install(GetParam()->name); }
  void TearDown() override { CrashKeeper::clear(); }

  // Feeds one input; a finding becomes a test failure that shows the input.
  void feed(const std::string& bytes, const std::string& label, int index) {
    CrashKeeper::hold(bytes);
    try {
      (GetParam()->feed(bytes) == Outcome::Parsed ? tally.parsed : tally.refused)++;
    } catch (const std::exception& e) {
      FAIL() << GetParam()->name << " on " << label << ": " << e.what() << "\n  input kept at "
             << keep(*GetParam(), bytes, index) << "\n  input: " << excerpt(bytes);
    }
  }

  void report(const char* what, std::chrono::steady_clock::duration took) const {
    std::cout << GetParam()->name << " " << what << ": " << tally.parsed << " parsed, " << tally.refused
              << " refused, " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
  }

  Tally tally;
};

TEST_P(ParserUnderDamage, SeedCorpusParsesOrIsRefusedCleanly) {
  const Seeds seeds = read_seeds(*GetParam());
  ASSERT_FALSE(seeds.bytes.empty()) << "no seeds for " << GetParam()->name;
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < seeds.bytes.size(); ++i) {
    feed(seeds.bytes[i], seeds.names[i], static_cast<int>(i));
    if (HasFatalFailure()) return;
  }
  // Mutations of seeds that are all refused would test little past the first check.
  EXPECT_GT(tally.parsed, 0) << "no seed of " << GetParam()->name << " is a valid input";
  report("seeds", std::chrono::steady_clock::now() - start);
}

TEST_P(ParserUnderDamage, SeededMutationsParseOrAreRefusedCleanly) {
  const Parser& p = *GetParam();
  const Seeds seeds = read_seeds(p);
  ASSERT_FALSE(seeds.bytes.empty()) << "no seeds for " << p.name;
  const Vocabulary vocab = read_dictionary((source_dir() / "tests/fuzz/dict" / (std::string(p.name) + ".dict")).string());
  Rng rng(seed_of(p.name));
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < p.mutations / kMutationShare; ++i) {
    const size_t from = rng() % seeds.bytes.size();
    const std::string input = mutate(seeds.bytes[from], seeds.bytes, vocab, rng);
    feed(input, "mutation " + std::to_string(i) + " of " + seeds.names[from], i);
    if (HasFatalFailure()) return;
  }
  report("mutations", std::chrono::steady_clock::now() - start);
}

std::vector<const Parser*> all_parsers() {
  std::vector<const Parser*> out;
  for (const Parser& p : parsers()) out.push_back(&p);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Parsers, ParserUnderDamage, ::testing::ValuesIn(all_parsers()),
                         [](const ::testing::TestParamInfo<const Parser*>& info) {
                           return std::string(info.param->name);
                         });

}  // namespace
}  // namespace fuzz
