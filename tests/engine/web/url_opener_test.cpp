// The URL opener: which addresses it lets through, and that the platform opener receives the
// address as one untouched argument (a stand-in xdg-open records what it was given).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"

namespace {

// Captures what would be opened while it lives.
struct Captured {
  std::vector<std::string> urls;
  eng::UrlOpener previous;
  // The opener installed here holds this object's address, so the object must stay in place until
  // the destructor puts the previous opener back. Returning true reports a successful launch
  // without starting anything.
  Captured() {
    previous = eng::set_url_opener([this](const std::string& u) {
      urls.push_back(u);
      return true;
    });
  }
  ~Captured() { eng::set_url_opener(std::move(previous)); }
};

// Runs each address through both open_url and url_refusal, which must agree. The row with a zero
// byte passes its length, 22 (20 characters, the zero byte and an x), because the text would
// otherwise end at the zero.
TEST(UrlOpener, OpensWebAndStoreAddressesOnly) {
  struct Row {
    std::string url;
    bool opens;
    const char* says;  // part of the refusal
  } rows[] = {
      {"https://example.org/privacy", true, ""},
      {"http://example.org", true, ""},
      {"HTTPS://EXAMPLE.ORG/A?b=c#d", true, ""},
      {"market://details?id=com.studio.other", true, ""},
      {"itms-apps://itunes.example/app/id123456", true, ""},
      {"file:///etc/passwd", false, "scheme 'file'"},
      {"javascript:alert(1)", false, "scheme 'javascript'"},
      {"JavaScript:alert(1)", false, "not allowed"},
      {"data:text/html,<b>x</b>", false, "scheme 'data'"},
      {"intent://scan/#Intent;scheme=zxing;end", false, "not allowed"},
      {"ftp://example.org/file", false, "not allowed"},
      {"example.org", false, "not allowed"},
      {"", false, "empty"},
      {"https://", false, "nothing after"},
      {"https:///path", false, "no host"},
      {"https://example.org/\nLocation: evil", false, "control character"},
      {std::string("https://example.org/\0x", 22), false, "control character"},
      {"https://example.org/a b", false, "space"},
      {"https://ex\xC3\xA4mple.org/", false, "non-ASCII"},
      {"https://example.org/" + std::string(5000, 'a'), false, "longer than"},
  };
  for (const Row& r : rows) {
    // A new capture for each row starts the list empty, so a size of 1 means this row opened
    // exactly once.
    Captured cap;
    eng::log::Capture log;
    EXPECT_EQ(eng::open_url(r.url), r.opens) << r.url;
    if (r.opens) {
      ASSERT_EQ(cap.urls.size(), 1u) << r.url;
      // Compared byte for byte: the upper-case address must not come out in lower case.
      EXPECT_EQ(cap.urls[0], r.url);
      EXPECT_EQ(eng::url_refusal(r.url), "");
    } else {
      // A refused address must never reach the opener, must give its reason, and must leave a line
      // in the log.
      EXPECT_TRUE(cap.urls.empty()) << r.url;
      EXPECT_NE(eng::url_refusal(r.url).find(r.says), std::string::npos) << r.url << ": " << eng::url_refusal(r.url);
      EXPECT_TRUE(log.contains("not opening address")) << r.url;
    }
  }
}

// Puts a script named xdg-open first in PATH, opens an address full of shell syntax and compares
// what the script received with what was sent.
TEST(UrlOpener, ThePlatformOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("sniper_opener_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path record = dir / "args";
  fs::path marker = dir / "shell_ran";
  {
    // The script writes the argument count and then each argument on its own line. It writes to a
    // temporary name and renames it at the end, so the wait below never finds a half-written
    // record.
    std::ofstream s(dir / "xdg-open");
    s << "#!/bin/sh\n"
      << "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" << (dir / "args.tmp").string()
      << "'\nmv '" << (dir / "args.tmp").string() << "' '" << record.string() << "'\n";
  }
  // Without the execute permission the PATH search could not run the script.
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  // Copied into a string because the setenv below may invalidate the pointer getenv returned.
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The test folder goes first, so its script is found before an installed xdg-open; the old PATH
  // stays behind it, as the script itself needs mv.
  setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);

  // Every character here is legal in an address; a shell would run the command inside it.
  std::string url = "https://example.org/a;b$(touch${IFS}" + marker.string() + ")&c='x'|d`id`";
  // Makes sure the address passes the filter; a refusal here would mean the launch was never
  // tested.
  ASSERT_EQ(eng::url_refusal(url), "");
  bool launched = eng::open_url(url);
  // Restored before the assertion, which may leave the test early and would pass the changed PATH
  // on to later tests.
  setenv("PATH", old_path.c_str(), 1);
  ASSERT_TRUE(launched);

  // The script runs in a process of its own and may finish after open_url returns, so this waits
  // for up to about 10 s.
  for (int i = 0; i < 1000 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(record));
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  // A count of 1 and the unchanged text show that the address was neither split at the semicolon
  // nor expanded.
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  // This file would exist if a shell had run the touch command inside the address.
  EXPECT_FALSE(fs::exists(marker));
  fs::remove_all(dir);
}

}  // namespace
