#pragma once
// The release-date gate: date-checked interstitials wait until the build's release date (UTC).
// Once reached, "dev_rel" is stored as 1 and the gate stays open on every later run.
#include <functional>

#include "engine/core/core.h"

namespace game::ads {

class read_date : public eng::Component {
  ENGINE_COMPONENT(read_date)
 public:
  static inline bool dev_release = false;
  int date = 0, month = 0, year = 0;  // today, UTC
  int expected_date = 28, expected_month = 5, expected_year = 2016;

  struct Ymd {
    int year, month, day;
  };
  // Today's date in UTC; tests replace it.
  static inline std::function<Ymd()> today;

  void awake() override { Check_For_Release(); }
  void Check_For_Release();
  void compare_to_release();
  // Development builds: a release year in the past, so date-checked interstitials show at once.
  void set_release_year_and_check(int year);
  static void describe(eng::TypeBuilder<read_date>& t);
};

}  // namespace game::ads
