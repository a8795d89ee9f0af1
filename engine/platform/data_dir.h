#pragma once
// Where the game keeps its files on this device (the settings store lives there).

#include <filesystem>
#include <string_view>

namespace eng {

// The folder for the named application's data, created if missing:
//   Linux:   $XDG_DATA_HOME/<app_name>, or ~/.local/share/<app_name> when that is unset or relative
//   Android: <app internal storage>/<app_name>
// app_name must be one plain folder name (no separators, not "." or ".."): it is joined to a path.
// Throws std::invalid_argument for a bad name and std::runtime_error, naming the folder, when the
// folder cannot be found or created.
std::filesystem::path default_data_dir(std::string_view app_name);

}  // namespace eng
