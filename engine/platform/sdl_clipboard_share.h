#pragma once
// The desktop's share backend: the text goes to the window system's clipboard through SDL. The
// Android build hands the same request to the system share sheet instead (through SDL's Java
// host: an ACTION_SEND intent with the subject and text).
namespace eng {

// Installs the clipboard backend as the share handler (needs SDL's video to be initialised).
void install_clipboard_share();

}  // namespace eng
