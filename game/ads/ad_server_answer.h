#pragma once
// The ad server's answer to "give me an ad": a small JSON object
//
//   {"image": "creatives/7.png", "click": "https://example.org/game"}
//
// `image` is an http(s) address or a path below the server's base address; `click` (optional) is
// the address a tap on the ad would open. Anything else is refused with a reason.
#include <string>
#include <string_view>

namespace game::ads {

struct AdServerAnswer {
  std::string image_url;
  std::string click_url;
};

// Reads `text`; relative image paths are joined to `base` (which ends with "/"). False with
// `error` set when the answer is not usable.
bool parse_ad_server_answer(std::string_view text, std::string_view base, AdServerAnswer& out, std::string& error);

}  // namespace game::ads
