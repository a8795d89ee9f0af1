#include "apps/autoplay/menu_play.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "apps/autoplay/autoplay.h"
#include "apps/autoplay/fingers.h"
#include "apps/autoplay/scene_view.h"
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
// One air strike in hand: called when a vehicle and soldiers are on the field together, it decides
// the last levels' fights.
constexpr int kStrikesToKeep = 1;
constexpr int kKitsTab = 1, kStrikesTab = 2;  // the shop's tabs
// Coins kept back per upgrade step the equipped rifle has above its first levels when the next rifle
// is bought, so that the new one (bought at its first levels) can soon be brought level with it.
constexpr int kReservePerStep = 100;
constexpr int kTopLevel = 5;
constexpr int kCheapestBuy = 40;  // a pack of medical kits or the first upgrade steps  // five levels fill an upgrade bar
constexpr int kWeapons = 4;
constexpr const char* kMenu = "menu_canvas";
constexpr const char* kStats[] = {"clipsize", "damage", "stability"};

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
  int attempts_here = 0;  // runs of the level now being played, the current one included
  static constexpr int kAttemptsPerLevel = 3;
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
    auto p = control_point(find(path));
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
      // A level may take longer than the menus' two minutes: the level bot's own time limit ends it.
      last_screen = "level";
      frames_here = 0;
      return;
    }
    if (!reported_) report_level();
    if (done) return;
    if (won >= levels) {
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
    // After a loss the way back runs through the stores (medical kits spent, an upgrade now affordable)
    // when there is something to buy; otherwise straight to the restart.
    const bool restock = !last_won_ && coins() >= kCheapestBuy;
    if (tap("ingamegui/level_success_panel/next_button") ||
        (restock && tap("ingamegui/level_fail_panel/home_button")) || tap("ingamegui/level_fail_panel/restart_button")) {
      leaving_ = true;
      return;
    }
    note_screen("end panel");
  }
  bool reported_ = false, leaving_ = false, last_won_ = true;
  eng::Ref<eng::Object> hud_;

  void report_level() {
    nlohmann::json r = level_bot->result();
    r["campaign_level"] = ++played;
    r["attempt"] = ++attempts_here;
    // What the player carried into the level: coins spent in the stores so far, the rifle and its upgrades.
    eng::PrefsStore& p = eng::prefs();
    const int e = p.get_int(game::keys::weapon_sel_1, 1);
    r["coins_spent"] = coins_spent;
    r["weapon"] = e;
    r["upgrades"] = {{"clipsize", p.get_int(game::keys::weapon_clipsize(e))},
                     {"damage", p.get_int(game::keys::weapon_damage(e))},
                     {"stability", p.get_int(game::keys::weapon_stability(e))}};
    const bool level_won = r.value("outcome", "") == "won";
    last_won_ = level_won;
    if (level_won) ++won;
    else ++lost;
    coins_paid += r.value("coins", 0);
    std::cout << r.dump() << std::endl;
    reported_ = true;
    if (level_won) {
      attempts_here = 0;
    } else if (attempts_here >= kAttemptsPerLevel) {
      outcome = "stuck on level " + std::to_string(r.value("level", 0)) + " after " +
                std::to_string(kAttemptsPerLevel) + " attempts";
      done = true;
    }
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
    kits_done = upgrades_done = looked_at_next_ = false;
  }

  // One pack of a kind when fewer than `keep` are carried: its tab first, then its first pack.
  bool restock(const std::string& shop, int tab, int carried, int keep) {
    if (carried >= keep) return false;
    const std::string page = shop + "/page_" + std::to_string(tab);
    if (!shown(page)) return tap(shop + "/tab_" + std::to_string(tab));
    auto price = number_in(find(page + "/pack_0/price"));
    return price && coins() >= *price && tap(page + "/pack_0");
  }

  void shop() {
    note_screen("shop");
    const std::string S = std::string(kMenu) + "/store_panel";
    eng::PrefsStore& p = eng::prefs();
    if (restock(S, kKitsTab, p.get_int(game::keys::medic_pack_count), kKitsToKeep)) return;
    if (restock(S, kStrikesTab, p.get_int(game::keys::air_strike_count), kStrikesToKeep)) return;
    kits_done = true;
    tap(S + "/back");
  }

  bool wants_consumables() const {
    eng::PrefsStore& p = eng::prefs();
    return p.get_int(game::keys::medic_pack_count) < kKitsToKeep ||
           p.get_int(game::keys::air_strike_count) < kStrikesToKeep;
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
    // 1. the medical kits and the air strike to keep
    if (!kits_done && wants_consumables() && coins() >= kCheapestBuy) {
      kits_done = true;
      tap(W + "/shop");
      return;
    }
    // 2. the next rifle, once its price and the reserve to upgrade it are at hand
    int next = e + 1;
    if (next <= kWeapons && !eng::prefs().get_int(game::keys::weapon_unlocked(next))) {
      std::string gun = W + "/weapon_button/gun_" + std::to_string(next);
      if (d == next)
        if (auto price = number_in(find(gun + "/locked/price"))) next_price_[next] = *price;
      const int price = next_price_[next];
      const bool price_known = price > 0;
      const bool affordable = price_known && coins() >= price + reserve_for_next(e);
      if (d != next && (!price_known ? !looked_at_next_ : affordable)) {
        looked_at_next_ = true;  // one look per store visit reads the price
        tap(W + "/weapon_button/next");
        return;
      }
      if (d == next && affordable) {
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

  int level_of(int weapon, const char* stat) const {
    return eng::prefs().get_int(eng::key("weapon_", weapon, std::string("_") + stat), 1);
  }
  int reserve_for_next(int e) const {
    int steps = 0;
    for (const char* stat : kStats) steps += std::max(0, level_of(e, stat) - 1);
    return steps * kReservePerStep;
  }
  int next_price_[kWeapons + 2] = {};  // read from the locked views' labels, 0 until seen
  bool looked_at_next_ = false;

  // Saving for the next rifle is the better buy while its price is below what the rest of the
  // equipped rifle's upgrades would cost (each remaining step at least the next step's price).
  bool saving_for_next(int e, int remaining_upgrades) const {
    if (e >= kWeapons || eng::prefs().get_int(game::keys::weapon_unlocked(e + 1))) return false;
    const int price = next_price_[e + 1];
    return price > 0 && price < remaining_upgrades;
  }

  void upgrade(int e) {
    const std::string U = ws() + "/upgrade_panel/upgrade_gun_" + std::to_string(e);
    std::string best;
    int best_price = 0, remaining = 0;
    // Cheapest step first; on a tie damage, then stability (the scope's reach), then the clip.
    for (const char* stat : {"damage", "stability", "clipsize"}) {
      std::string bar = U + "/" + stat;
      auto price = number_in(find(bar + "/price"));
      if (!price || !shown(bar + "/upgrade")) continue;
      remaining += *price * std::max(1, kTopLevel - level_of(e, stat));
      // What a pack of medical kits costs stays in the purse, for the way back after a loss.
      if (*price > coins() - kCheapestBuy) continue;
      if (best.empty() || *price < best_price) best = bar, best_price = *price;
    }
    if (!best.empty() && !saving_for_next(e, remaining) && tap(best + "/upgrade")) return;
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
