#pragma once
// Opening an address outside the game: a web page in the browser, or a store page in the store.
//
//   eng::open_url("https://example.org/privacy");
//   eng::open_url("market://details?id=com.studio.other");
//
// Only http:, https: and store-page addresses (market://, itms-apps://, itms-appss://) are opened;
// file:, javascript:, data: and every other scheme are refused, and so is any address with a
// control character, a space or a non-ASCII byte (real addresses are percent-encoded). The address
// reaches the platform opener as one argument, never through a shell: xdg-open on Linux (spawned
// directly), SDL_OpenURL on Android.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Why `url` may not be opened, or "" when it may.
std::string url_refusal(std::string_view url);

// Receives an address that passed the checks; returns whether it was handed on.
using UrlOpener = std::function<bool(const std::string& url)>;
// Replaces the opener (tests capture addresses instead of launching anything); an empty function
// restores the platform one. Returns the previous opener.
UrlOpener set_url_opener(UrlOpener opener);
// The platform's own opener.
bool platform_open_url(const std::string& url);

// Checks, then hands over. False (with a logged warning) when refused or when the opener failed.
bool open_url(std::string_view url);

}  // namespace eng
