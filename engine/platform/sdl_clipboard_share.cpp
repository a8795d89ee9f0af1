/*
 * Installs a share handler that puts the request's text on the SDL clipboard, leaving out headline
 * and subject; a refusal is logged and returned as failed.
 */
#include "engine/platform/sdl_clipboard_share.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/share.h"

namespace eng {

void install_clipboard_share() {
  set_share_handler([](const ShareRequest& r) {
    if (SDL_SetClipboardText(r.text.c_str()) != 0) {
      log::warn(std::string("share: clipboard refused the text: ") + SDL_GetError());
      return ShareResult::failed;
    }
    return ShareResult::copied_to_clipboard;
  });
}

}  // namespace eng
