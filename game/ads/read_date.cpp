/*
 * Decides whether the release date has been reached and remembers a yes in prefs. Once dev_rel is
 * non-zero, later checks skip the date, so setting the clock back or changing the expected year
 * does not undo it.
 */
#include "game/ads/read_date.h"

#include <ctime>

#include "engine/platform/prefs_store.h"
#include "game/names.h"

namespace game::ads {

ENGINE_REGISTER(read_date)

void read_date::describe(eng::TypeBuilder<read_date>& t) {
  t.field("expected_date", &read_date::expected_date);
  t.field("expected_month", &read_date::expected_month);
  t.field("expected_year", &read_date::expected_year);
  t.op("Check_For_Release", &read_date::Check_For_Release);
  t.op("compare_to_release", &read_date::compare_to_release);
  t.op("set_release_year_and_check", &read_date::set_release_year_and_check);
}

void read_date::Check_For_Release() {
  if (!eng::prefs().has_key(keys::dev_rel)) eng::prefs().set_int(keys::dev_rel, 0);
  if (eng::prefs().get_int(keys::dev_rel, 0) != 0) {
    dev_release = true;
    return;
  }
  Ymd d{};
  // `today` replaces the system clock when it is set.
  if (today) {
    d = today();
  } else {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    d = Ymd{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
  }
  year = d.year;
  month = d.month;
  date = d.day;
  compare_to_release();
}

void read_date::set_release_year_and_check(int year) {
  expected_year = year;
  Check_For_Release();
}

void read_date::compare_to_release() {
  // The first differing part decides: against an expected 10 March, 1 April counts as reached
  // although its day is smaller. The day itself counts too.
  bool reached = year != expected_year    ? year > expected_year
                 : month != expected_month ? month > expected_month
                                           : date >= expected_date;
  dev_release = reached;
  if (reached) eng::prefs().set_int(keys::dev_rel, 1);
}

}  // namespace game::ads
