#pragma once
// Reading the packaged ad configuration record and the remote ad-order file (JSON). Both are
// outside input: anything malformed is refused with a message naming the file and the key, and
// nothing is half-applied. Keys are the record's field names; enumerations are integers in their
// range; unknown keys are ignored.
#include <string>
#include <string_view>

#include "game/ads/ad_types.h"

namespace game::ads {

struct AdConfigResult {
  bool ok = false;
  std::string error;  // "AdSettingsData: mediationSettings[2].advertiser: 12 is not a network"
};

AdConfigResult parse_ad_settings(std::string_view text, std::string_view what, AdSettings& out);
AdConfigResult parse_ad_order(std::string_view text, std::string_view what, AdOrder& out);

}  // namespace game::ads
