/*
 * Sends analytics events for ads shown and for levels started, completed and failed. The level
 * components report from start(), while ad counts are pushed by kind through an op. Event names
 * begin with the account name held by the downloader, which find_downloader looks up by tag. The
 * ad, start and failure counters live in prefs, and each is raised only after its old value has
 * been sent.
 */
#include "engine/platform/analytics.h"
#include "engine/platform/prefs_store.h"
#include "game/ads/Ads_Count_Analytics.h"
#include "game/ads/Get_Data_From_Server.h"
#include "game/names.h"
#include "game/session/GameManager.h"

namespace game::ads {

ENGINE_REGISTER(Ads_Count_Analytics)
ENGINE_REGISTER(level_Start_analytics)
ENGINE_REGISTER(level_complete_analytics)
ENGINE_REGISTER(Level_Fail_Analytics)

Get_Data_From_Server* find_downloader(eng::World& w) {
  // Null when no object carries the tag or the tagged object lacks the component, so the result
  // has to be tested before use.
  eng::Object* o = w.find_with_tag(tags::ads_obj);
  return o ? o->get_component<Get_Data_From_Server>() : nullptr;
}

void send_analytics(const std::string& name, const std::string& param, int value) {
  eng::analytics().send_event(name, {{param, value}});
}

namespace {
// Without a downloader the prefix is empty and the event still goes out, for example as
// "_Level_Start".
std::string account_of(const eng::Ref<Get_Data_From_Server>& s) { return s ? s->account_name_is : std::string(); }
}  // namespace

void Ads_Count_Analytics::describe(eng::TypeBuilder<Ads_Count_Analytics>& t) {
  t.op("Push_Ad_Data", &Ads_Count_Analytics::Push_Ad_Data);
}

void Ads_Count_Analytics::Push_Ad_Data(const std::string& Ad_is) {
  if (!server_script) server_script = find_downloader(world());
  struct Kind {
    const char* ad;
    std::string_view key;
    const char* suffix;
  } kinds[] = {{"admob", keys::admob_ad_count, "_For_Admob"},
               {"unity", keys::unity_ad_count, "_For_Unity"},
               {"home", keys::home_ad_count, "_For_Home"},
               {"reward", keys::reward_ad_count, "_For_Reward"}};
  for (const Kind& k : kinds) {
    // The match is exact and case-sensitive; an unknown kind sends nothing and changes no count.
    if (Ad_is != k.ad) continue;
    int c = eng::prefs().get_int(k.key, 0);
    // The value is the count before this ad: the first one reports 0 and stores 1.
    send_analytics(account_of(server_script) + k.suffix, "_Ad_count", c);
    eng::prefs().set_int(k.key, c + 1);
    return;
  }
}

void level_Start_analytics::start() {
  server_script = find_downloader(world());
  int L = GameManager::level_no;
  int S = eng::prefs().get_int(keys::level_start_count, 0);
  // The trial level (0) counts as the first: compared as 1, but the session's level is left alone.
  if (L <= 0) L = L + 1;
  // S is the level whose start is reported next. With S at 3, starting level 3 sends 3 and stores
  // 4, so replaying level 3 afterwards sends nothing.
  if (S != L) return;
  send_analytics(account_of(server_script) + "_Level_Start", "level_number", S);
  eng::prefs().set_int(keys::level_start_count, S + 1);
}

void level_complete_analytics::describe(eng::TypeBuilder<level_complete_analytics>& t) {
  t.op("push_level_complete_data", &level_complete_analytics::push_level_complete_data);
}

void level_complete_analytics::start() {
  server_script = find_downloader(world());
  if (!server_script) return;
  // Replays stay unreported here: with levels_unlocked at 4, level 2 is skipped and level 4 is
  // sent. The op itself has no such check.
  if (GameManager::level_no >= eng::prefs().get_int(keys::levels_unlocked, 0)) push_level_complete_data(GameManager::level_no);
}

void level_complete_analytics::push_level_complete_data(int level_no) {
  if (!server_script) server_script = find_downloader(world());
  if (!server_script) return;
  send_analytics(server_script->account_name_is + "_Level_Complete", "level_number", level_no);
}

void Level_Fail_Analytics::start() {
  int N = GameManager::level_no;
  if (N > 5 || N < 1) return;  // the weapon trial (0) is no level to fail
  server_script = find_downloader(world());
  int F = eng::prefs().get_int(keys::level_fail_count(N), 0);
  // The failure count's parameter carries the count reported so far, so a report says which
  // failure of the level this is (the level is already in the event's name).
  send_analytics(account_of(server_script) + "_Level_no_" + std::to_string(N), "_Fail_count_is", F);
  eng::prefs().set_int(keys::level_fail_count(N), F + 1);
}

}  // namespace game::ads
