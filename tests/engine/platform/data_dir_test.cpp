// Where the data folder goes on Linux, and that it exists afterwards.

#include "engine/platform/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "tests/engine/platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets (or unsets) an environment variable for as long as it lives.
class EnvVar {
 public:
  // The old value is copied into a string before anything changes, because setenv or unsetenv may
  // invalidate the pointer getenv returned. Only the pointer to the name is kept, so the name must
  // outlive this object, as string literals do.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    // An empty string still sets the variable; only nullopt removes it.
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDir, FollowsXdgDataHomeElseHomeAndCreatesTheFolder) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;  // relative to the temp folder when it starts with '+'
    const char* expected;            // relative to the temp folder
  };
  const Case cases[] = {
      {"XDG_DATA_HOME set", "+xdg", "xdg/sniper"},
      {"XDG_DATA_HOME unset", std::nullopt, "home/.local/share/sniper"},
      {"XDG_DATA_HOME empty", "", "home/.local/share/sniper"},
      {"XDG_DATA_HOME relative, so ignored", "relative/data", "home/.local/share/sniper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    // HOME is redirected in every case, so the fallback path also lands in the temp folder.
    const EnvVar home("HOME", (dir / "home").string());
    std::optional<std::string> xdg = c.xdg;
    // The temp path is known only at run time, so "+xdg" becomes <temp>/xdg here, while "" and
    // "relative/data" pass through unchanged.
    if (xdg && xdg->starts_with('+')) xdg = (dir / xdg->substr(1)).string();
    const EnvVar xdg_var("XDG_DATA_HOME", xdg);

    const fs::path got = eng::default_data_dir("sniper");
    EXPECT_EQ(got, dir / c.expected);
    EXPECT_TRUE(fs::is_directory(got));
    EXPECT_EQ(eng::default_data_dir("sniper"), got) << "asking again finds the same folder";
  }
}

TEST(DataDir, RejectsNamesThatAreNotOneFolder) {
  // A backslash is legal in a Linux file name, yet it is refused too.
  for (const char* bad : {"", ".", "..", "a/b", "/abs", "back\\slash"})
    EXPECT_THROW(eng::default_data_dir(bad), std::invalid_argument) << "'" << bad << "'";
}

TEST(DataDir, AFileInTheWayIsReportedWithThePath) {
  test::TempDir dir;
  const EnvVar xdg("XDG_DATA_HOME", dir.path().string());
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // call.
  std::ofstream(dir / "sniper") << "not a folder";
  try {
    // A std::filesystem::filesystem_error would be caught below as well, since it derives from
    // std::runtime_error.
    eng::default_data_dir("sniper");
    ADD_FAILURE() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((dir / "sniper").string()), std::string::npos) << e.what();
  }
}

}  // namespace
