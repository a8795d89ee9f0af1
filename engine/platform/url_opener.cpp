#include "engine/platform/url_opener.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/log.h"

#if defined(__ANDROID__)
#include <SDL.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
extern char** environ;
#endif

namespace eng {
namespace {

constexpr size_t kMaxUrl = 4096;

struct Scheme {
  std::string_view prefix;  // lower case, with "://"
  bool needs_host;
};
constexpr Scheme kAllowed[] = {
    {"http://", true},
    {"https://", true},
    {"market://", false},      // Android store pages: market://details?id=<package>
    {"itms-apps://", false},   // iOS store pages
    {"itms-appss://", false},
};

std::mutex g_mutex;
UrlOpener g_opener;

}  // namespace

std::string url_refusal(std::string_view url) {
  if (url.empty()) return "empty address";
  if (url.size() > kMaxUrl) return "address longer than " + std::to_string(kMaxUrl) + " characters";
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7F) return "address contains a control character";
    if (c == ' ') return "address contains a space";
    if (c >= 0x80) return "address contains a non-ASCII byte";
  }
  std::string lower(url.substr(0, std::min<size_t>(url.size(), 16)));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const Scheme& s : kAllowed) {
    if (lower.rfind(s.prefix, 0) != 0) continue;
    std::string_view rest = url.substr(s.prefix.size());
    if (rest.empty()) return "address has nothing after " + std::string(s.prefix);
    if (s.needs_host) {
      std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
      if (host.empty()) return "address has no host";
    }
    return "";
  }
  size_t colon = url.find(':');
  std::string scheme = colon == std::string_view::npos ? std::string(url.substr(0, 16)) : std::string(url.substr(0, colon));
  return "scheme '" + scheme + "' is not allowed (only http, https and store pages)";
}

UrlOpener set_url_opener(UrlOpener opener) {
  std::lock_guard lock(g_mutex);
  UrlOpener old = std::move(g_opener);
  g_opener = std::move(opener);
  return old;
}

#if defined(__EMSCRIPTEN__)
// A new browsing context with no way back to the game's page (noopener), so the page opened can
// never script the game. Store-page schemes are handed to the browser the same way; a phone's
// browser passes them on to its store.
EM_JS(int, browser_open_url, (const char* url), {
  var opened = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  return opened === null ? 0 : 1;
});
#endif

bool platform_open_url(const std::string& url) {
#if defined(__ANDROID__)
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::warn(std::string("could not open address: ") + SDL_GetError());
    return false;
  }
  return true;
#elif defined(__EMSCRIPTEN__)
  // With noopener, window.open returns null even when the page opened; a pop-up blocker gives no
  // other sign, so the hand-over counts as done.
  browser_open_url(url.c_str());
  return true;
#else
  // Spawned directly with the address as its own argument: no shell ever parses it.
  char prog[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log::warn(std::string("could not start xdg-open: ") + std::strerror(rc));
    return false;
  }
  // Reap it when it exits, without holding up the game.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

bool open_url(std::string_view url) {
  if (std::string why = url_refusal(url); !why.empty()) {
    log::warn("not opening address: " + why);
    return false;
  }
  UrlOpener opener;
  {
    std::lock_guard lock(g_mutex);
    opener = g_opener;
  }
  std::string u(url);
  return opener ? opener(u) : platform_open_url(u);
}

}  // namespace eng
