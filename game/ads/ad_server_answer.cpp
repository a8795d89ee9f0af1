/*
 * Checks an ad server's JSON reply and extracts the image address and the optional click address.
 * An http(s) image address is kept as it is, and a plain relative path is appended to the base.
 * The result is built in a local and moved out only at the end, so a refused reply leaves out
 * unchanged.
 */
#include "game/ads/ad_server_answer.h"

#include <nlohmann/json.hpp>

namespace game::ads {
namespace {

bool is_http(std::string_view s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// Accepts relative paths of printable ASCII: "creatives/7.png" passes, while "/a.png", "../a.png"
// and "a b.png" are refused.
bool plain_path(std::string_view s) {
  if (s.empty() || s.size() > 512 || s.front() == '/') return false;
  if (s.find("..") != std::string_view::npos || s.find("://") != std::string_view::npos) return false;
  for (unsigned char c : s)
    if (c <= ' ' || c >= 0x7f || c == '\\') return false;
  return true;
}

}  // namespace

bool parse_ad_server_answer(std::string_view text, std::string_view base, AdServerAnswer& out, std::string& error) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return error = "ad answer is not JSON", false;
  if (!j.is_object()) return error = "ad answer is not a JSON object", false;
  auto img = j.find("image");
  if (img == j.end() || !img->is_string()) return error = "ad answer has no \"image\"", false;
  std::string image = img->get<std::string>();
  AdServerAnswer a;
  if (is_http(image) && image.size() <= 2048) a.image_url = image;
  else if (plain_path(image)) a.image_url = std::string(base) + image;
  else return error = "ad answer's image is neither an http(s) address nor a plain path", false;
  if (auto c = j.find("click"); c != j.end()) {
    if (!c->is_string()) return error = "ad answer's \"click\" is not a string", false;
    a.click_url = c->get<std::string>();
    if (a.click_url.size() > 2048) return error = "ad answer's \"click\" is too long", false;
  }
  out = std::move(a);
  return true;
}

}  // namespace game::ads
