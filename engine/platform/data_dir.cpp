#include "engine/platform/data_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#if defined(__ANDROID__)
#include <SDL.h>
#elif !defined(__EMSCRIPTEN__)
#include <pwd.h>
#include <unistd.h>
#endif

namespace eng {

namespace {

void check_app_name(std::string_view app_name) {
  if (app_name.empty() || app_name == "." || app_name == ".." ||
      app_name.find_first_of("/\\") != std::string_view::npos || app_name.find('\0') != std::string_view::npos)
    throw std::invalid_argument("application name for the data folder must be a plain folder name, not '" +
                                std::string(app_name) + "'");
}

#ifdef __ANDROID__

std::filesystem::path data_root() {
  const char* internal = SDL_AndroidGetInternalStoragePath();
  if (!internal) throw std::runtime_error(std::string("no internal storage path: ") + SDL_GetError());
  return internal;
}

#elif defined(__EMSCRIPTEN__)

// The page mounts the browser's IndexedDB storage here before the game starts (web/pre.js), and
// writes it back after every committed group of settings (browser_storage.cpp).
std::filesystem::path data_root() { return "/persistent"; }

#else

std::filesystem::path home_dir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Services and some containers run without HOME; the password database still knows.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
  throw std::runtime_error("cannot find the home folder: HOME is unset and the user has no home entry");
}

std::filesystem::path data_root() {
  // The base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return xdg;
  return home_dir() / ".local" / "share";
}

#endif

}  // namespace

std::filesystem::path default_data_dir(std::string_view app_name) {
  check_app_name(app_name);
  const std::filesystem::path dir = data_root() / std::filesystem::path(app_name);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir))
    throw std::runtime_error("cannot create the data folder '" + dir.string() + "': " +
                             (ec ? ec.message() : std::string("a file of that name is in the way")));
  return dir;
}

}  // namespace eng
