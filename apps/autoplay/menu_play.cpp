#include "apps/autoplay/menu_play.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "apps/autoplay/autoplay.h"
#include "apps/autoplay/fingers.h"
#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/names.h"
#include "game/session/GameManager.h"

namespace sniper_autoplay {

namespace {

constexpr int kPauseFrames = 6;             // after a tap, before the next look at the screen
constexpr long long kStuckFrames = 60 * 120;  // two minutes on one screen without progress
constexpr int kKitsToKeep = 2;
constexpr int kUpgradeCapWhileSaving = 3;
constexpr int kWeapons = 4;
constexpr const char* kMenu = "menu_canvas";
constexpr const char* kStats[] = {"clipsize", "damage", "stability"};

std::optional<eng::Vec2> point_of(eng::Object* o) {
  if (!o || !o->active_in_hierarchy()) return std::nullopt;
  auto* rt = o->get_component<eng::ui::RectTransform>();
  if (!rt || !rt->laid_out()) return std::nullopt;
  eng::ui::Rect r = rt->screen_rect();
  if (r.empty()) return std::nullopt;
  return r.center();
}

std::optional<int> number_in(eng::Object* label) {
  auto* t = label ? label->get_component<eng::ui::Text>() : nullptr;
  if (!t) return std::nullopt;
  try {
    size_t used = 0;
    int v = std::stoi(t->text, &used);
    if (used == t->text.size()) return v;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

struct Campaign::Impl {
  Impl(eng::World& w, int n) : world(w), levels(n), fingers(w) {}

  eng::World& world;
  int levels;
  Fingers fingers;
  std::unique_ptr<Autoplay> level_bot;
  int played = 0, won = 0, lost = 0, coins_paid = 0, coins_spent = 0;
  bool done = false;
  std::string outcome = "done";
  int pause = 0;
  int tap_phase = 0;  // 0 idle, 1 pressed (lift next frame)
  eng::Vec2 tap_at{0.f};
  long long frames_here = 0;
  std::string last_screen;
  // Per visit of the weapon store.
  bool kits_done = false, upgrades_done = false;
  int coins_at_store = -1;

  eng::Object* find(const std::string& path) const { return world.find(path); }
  bool shown(const std::string& path) const { return find(path) != nullptr; }
  int coins() const { return eng::prefs().get_int(game::keys::total_coins); }

  bool tap(const std::string& path) {
    auto p = point_of(find(path));
    if (!p) return false;
    tap_at = *p;
    if (!fingers.press(Finger::hand, tap_at)) return false;
    tap_phase = 1;
    return true;
  }

  void note_screen(const std::string& s) {
    if (s != last_screen) {
      last_screen = s;
      frames_here = 0;
    } else if (++frames_here > kStuckFrames) {
      outcome = "stuck on " + s;
      done = true;
    }
  }

  void step() {
    fingers.begin_frame();
    if (done) return;
    if (tap_phase == 1) {
      fingers.lift(Finger::hand);
      tap_phase = 0;
      pause = kPauseFrames;
      return;
    }
    const std::string& scene = world.active_scene();
    if (scene == "assult_scene") {
      play_level();
      return;
    }
    level_bot.reset();
    if (pause > 0) {
      --pause;
      return;
    }
    if (scene == "main_menu") walk_menu();
    else note_screen(scene);  // the start-up scene: its loading bar runs by itself
  }

  // ---- the level ----
  void play_level() {
    eng::Object* hud = world.find_with_tag(game::tags::ingamegui);
    if (level_bot && hud_.get() != hud) {  // a new level scene (next level or restart)
      level_bot.reset();
      leaving_ = reported_ = false;
    }
    if (!level_bot) {
      if (!hud) return;
      Autoplay::Limits limits;
      limits.game_seconds = world.time().time + 900;
      level_bot = std::make_unique<Autoplay>(world, Autoplay::Mode::play, -1, limits);
      hud_ = hud;
      leaving_ = reported_ = false;
      finish_store_visit();
    }
    if (!level_bot->finished()) {
      level_bot->before_frame();
      note_screen("level");
      return;
    }
    if (!reported_) report_level();
    if (played >= levels) {
      done = true;
      return;
    }
    if (leaving_) return note_screen("leaving the level");
    if (pause > 0) {
      --pause;
      return;
    }
    // Prompts over the end panel first, then next or restart.
    for (const char* prompt : {"level_panels/rate_us_check_panel/box/no", "level_panels/rate_us_panel/box/close",
                               "level_panels/share_added_coins/box/ok", "level_panels/share_us_panel/box/close"})
      if (tap(prompt)) return;
    if (tap("ingamegui/level_success_panel/next_button") || tap("ingamegui/level_fail_panel/restart_button")) {
      leaving_ = true;
      return;
    }
    note_screen("end panel");
  }
  bool reported_ = false, leaving_ = false;
  eng::Ref<eng::Object> hud_;

  void report_level() {
    nlohmann::json r = level_bot->result();
    r["campaign_level"] = ++played;
    if (r.value("outcome", "") == "won") ++won;
    else ++lost;
    coins_paid += r.value("coins", 0);
    std::cout << r.dump() << std::endl;
    reported_ = true;
  }

  // ---- the menus ----
  void walk_menu() {
    const std::string M = kMenu;
    if (shown(M + "/loading_panel")) return note_screen("loading");
    if (shown(M + "/languages_panel")) {
      note_screen("languages");
      tap(M + "/languages_panel/language_1");
      return;
    }
    if (shown(M + "/main_menu_panel")) {
      note_screen("main menu");
      tap(M + "/main_menu_panel/play");
      return;
    }
    if (shown(M + "/level_selection_panel")) return choose_level();
    if (shown(M + "/store_panel")) return shop();
    if (shown(M + "/nec_panel")) {
      tap(M + "/nec_panel/box/ok");
      return;
    }
    if (shown(M + "/Weapon_Selection")) return weapon_store();
    note_screen("menu");
  }

  void choose_level() {
    note_screen("level selection");
    int target = std::clamp(eng::prefs().get_int(game::keys::levels_unlocked, 1), 1, 40);
    const std::string LS = std::string(kMenu) + "/level_selection_panel";
    int page = (target - 1) / 10 + 1;
    std::string button = LS + "/pages/page_" + std::to_string(page) + "/level_" + std::to_string(target) + "/open";
    if (tap(button)) return;
    tap(LS + "/next");  // the level's page is not on display yet
  }

  int equipped() const { return eng::prefs().get_int(game::keys::weapon_sel_1, 1); }
  int displayed() const {
    for (int n = 1; n <= kWeapons; ++n)
      if (shown(ws() + "/weapon_button/gun_" + std::to_string(n))) return n;
    return 0;
  }
  static std::string ws() { return std::string(kMenu) + "/Weapon_Selection"; }

  void finish_store_visit() {
    if (coins_at_store >= 0) coins_spent += std::max(0, coins_at_store - coins());
    coins_at_store = -1;
    kits_done = upgrades_done = false;
  }

  void shop() {
    note_screen("shop");
    const std::string S = std::string(kMenu) + "/store_panel";
    int kits = eng::prefs().get_int(game::keys::medic_pack_count);
    auto price = number_in(find(S + "/page_1/pack_0/price"));
    if (kits < kKitsToKeep && price && coins() >= *price && tap(S + "/page_1/pack_0")) return;
    kits_done = true;
    tap(S + "/back");
  }

  void weapon_store() {
    note_screen("weapon store");
    if (coins_at_store < 0) coins_at_store = coins();
    const std::string W = ws();
    if (shown(W + "/not_enough")) {
      tap(W + "/not_enough/box/ok");
      return;
    }
    int e = equipped(), d = displayed();
    if (shown(W + "/upgrade_panel")) return upgrade(e);
    // 1. two medical kits
    if (!kits_done && eng::prefs().get_int(game::keys::medic_pack_count) < kKitsToKeep) {
      kits_done = true;
      tap(W + "/shop");
      return;
    }
    // 2. the next rifle, once affordable
    int next = e + 1;
    if (next <= kWeapons && !eng::prefs().get_int(game::keys::weapon_unlocked(next))) {
      std::string gun = W + "/weapon_button/gun_" + std::to_string(next);
      auto price = d == next ? number_in(find(gun + "/locked/price")) : std::nullopt;
      if (price) checked_price_of_ = next, last_seen_price_ = *price;
      if (d != next && next_affordable_guess(next)) {
        tap(W + "/weapon_button/next");
        return;
      }
      if (d == next && price && coins() >= *price) {
        tap(gun + "/locked/buy");
        return;
      }
    }
    // 3. upgrades of the equipped rifle, then play
    if (d != e) {
      tap(W + "/weapon_button/next");
      return;
    }
    std::string gun = W + "/weapon_button/gun_" + std::to_string(e);
    if (!upgrades_done) {
      tap(gun + "/upgrade");
      return;
    }
    tap(gun + "/unlocked/play");
  }

  // Whether to walk the display over to the next rifle to read its price: a look is cheap, but only
  // worth it when the coins could cover the cheapest price that rifle might have.
  bool next_affordable_guess(int next) {
    if (checked_price_of_ == next && coins() < last_seen_price_) return false;
    if (displayed() == next) return false;
    // Read the price label when the display shows it; until then, look once.
    checked_price_of_ = next;
    auto price = number_in(find(ws() + "/weapon_button/gun_" + std::to_string(next) + "/locked/price"));
    if (price) last_seen_price_ = *price;
    return !price || coins() >= *price;
  }
  int checked_price_of_ = 0, last_seen_price_ = 0;

  void upgrade(int e) {
    const std::string U = ws() + "/upgrade_panel/upgrade_gun_" + std::to_string(e);
    bool saving = e < kWeapons && !eng::prefs().get_int(game::keys::weapon_unlocked(e + 1));
    std::string best;
    int best_price = 0;
    for (const char* stat : kStats) {
      std::string bar = U + "/" + stat;
      int level = eng::prefs().get_int(eng::key("weapon_", e, std::string("_") + stat), 1);
      auto price = number_in(find(bar + "/price"));
      if (!price || !shown(bar + "/upgrade") || *price > coins()) continue;
      if (saving && level >= kUpgradeCapWhileSaving) continue;
      if (best.empty() || *price < best_price) best = bar, best_price = *price;
    }
    if (!best.empty() && tap(best + "/upgrade")) return;
    upgrades_done = true;
    tap(ws() + "/upgrade_panel/back");
  }
};

Campaign::Campaign(eng::World& world, int levels) : impl_(std::make_unique<Impl>(world, levels)) {}
Campaign::~Campaign() = default;

void Campaign::before_frame() { impl_->step(); }
bool Campaign::finished() const { return impl_->done; }

nlohmann::json Campaign::result() const {
  const Impl& i = *impl_;
  eng::PrefsStore& p = eng::prefs();
  int e = p.get_int(game::keys::weapon_sel_1, 1);
  int owned = 0;
  for (int n = 1; n <= kWeapons; ++n) owned += p.get_int(game::keys::weapon_unlocked(n)) ? 1 : 0;
  nlohmann::json j;
  j["outcome"] = i.outcome;
  j["levels_played"] = i.played;
  j["won"] = i.won;
  j["lost"] = i.lost;
  j["coins_paid"] = i.coins_paid;
  j["coins_spent"] = i.coins_spent;
  j["coins"] = p.get_int(game::keys::total_coins);
  j["levels_unlocked"] = p.get_int(game::keys::levels_unlocked);
  j["equipped_weapon"] = e;
  j["weapons_unlocked"] = owned;
  j["upgrades"] = {{"clipsize", p.get_int(game::keys::weapon_clipsize(e))},
                   {"damage", p.get_int(game::keys::weapon_damage(e))},
                   {"stability", p.get_int(game::keys::weapon_stability(e))}};
  return j;
}

}  // namespace sniper_autoplay
