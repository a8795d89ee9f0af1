#pragma once
// Sharing a short text with other apps. On a phone the text goes to the system share sheet; on the
// desktop it lands on the clipboard (the caller tells the player so); headless it is logged.
//
//   eng::ShareResult r = eng::share_text({"Headline", "Subject", "Try this game ..."});
//   if (r == eng::ShareResult::copied_to_clipboard) show_toast("Copied to the clipboard");
//
// The backend is chosen once by the program (set_share_handler); tests install their own to see
// what was shared. Without one, the text is logged.
#include <functional>
#include <string>

namespace eng {

struct ShareRequest {
  std::string headline;
  std::string subject;
  std::string text;
};

enum class ShareResult {
  failed,               // nothing was shared
  sent_to_share_sheet,  // the platform's share sheet took it
  copied_to_clipboard,  // desktop: the text is on the clipboard
  logged,               // headless: the text went to the log
};

using ShareHandler = std::function<ShareResult(const ShareRequest&)>;

// Replaces the backend; an empty function restores the logging one. Returns the previous one.
ShareHandler set_share_handler(ShareHandler handler);
// Hands the request to the backend (the logging one when none is set).
ShareResult share_text(const ShareRequest& request);

}  // namespace eng
