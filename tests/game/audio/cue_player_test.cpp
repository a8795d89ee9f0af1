/*
 * Checks the cue player's sounds: which clip each cue starts, how loud it is, and when it stays
 * silent. A table lists the cues by message name with their expected voices, and one loop sends
 * each message and compares the result. The other tests cover muting, random choice, bad indexes,
 * empty content and a busy speaker. They rely on the fixture's volume of 1, so a gain reads
 * directly as the scale.
 */
#include <set>

#include "audio_fixture.h"
#include "game/names.h"

namespace audio_test {
namespace {

struct CueCase {
  const char* cue;
  // What must sound afterwards: clip name (a list entry matches "name#") and volume scale.
  std::vector<std::pair<std::string, float>> expect;
};

constexpr float kVoice = 0.3f;  // generic_vol

// The voices of a row are compared by position, so they stand in the order in which they start.
// play_under_heavyfire, for instance, starts you_not_forjob at 0.3 and then under_heavy_fire at 1.
const std::vector<CueCase> kCues = {
    {"play_rocket_sound", {{"rocket_sound", 1}}},
    {"player_hit", {{"player_bullet_hit#", 1}}},
    {"play_player_death", {{"player_death_sound#", 5}}},
    {"play_enemy_hit_sound", {{"enemy_hit_sound#", 1}}},
    {"enemy_die_play", {{"enemy_die_sound#", 2}}},
    {"play_looser", {{"looser", 1}}},
    {"play_mission_accomplished", {{"mission_accom#", 1}}},
    {"play_open_fire", {{"open_fire", kVoice}}},
    {"play_random_military_sound", {{"random_military_sound", 1}}},
    {"play_request_air_support", {{"request_air_support", 1}}},
    {"play_under_heavyfire", {{"you_not_forjob", kVoice}, {"under_heavy_fire", 1}}},
    {"play_spotted_sound", {{"spotted_sound", kVoice}, {"spotted_sound", 1}}},
    {"play_generic_mission_fail", {{"generic_mission_fail#", kVoice}}},
    {"play_wave_sound", {{"wave_sounds#", kVoice}}},
    {"play_youare_notforjob", {{"you_not_forjob", kVoice}}},
    {"play_you_spotted", {{"you_are_spotted#", kVoice}}},
    {"play_youare_notgood", {{"you_are_notgood", kVoice}}},
    {"play_golden_shot", {{"golden_bullet#", kVoice}}},
    {"play_head_shot", {{"head_shot", 1}}},
    {"play_kill_em_all", {{"kill_them_all#", kVoice}}},
    {"play_kill_them_all", {{"kill_them_all#", kVoice}}},
    {"play_shoot_for_head", {{"shoot_for_head", kVoice}}},
    {"play_try_again", {{"try_again", kVoice}}},
    {"try_some_othertime", {{"try_some_time", kVoice}}},
    {"barrel_shot_sound", {{"barrel_blast", 1}}},
    {"building_blast_sound", {{"building_blast", 1}}},
    {"wood_hit_sound", {{"wood_hit", 1}}},
};

// A wanted name ending in # is a prefix: "mans_left#" accepts "mans_left#0" and "mans_left#1".
// Other names have to be equal, so one cue can't pass for another that merely starts alike.
bool matches(const std::string& heard, const std::string& want) {
  if (!want.empty() && want.back() == '#') return heard.rfind(want, 0) == 0;
  return heard == want;
}

class CuePlayer : public AudioFixture {};

TEST_F(CuePlayer, EveryCuePlaysItsClipAtItsScaleByNamedMessage) {
  auto& p = make_cue_player();
  for (const CueCase& c : kCues) {
    SCOPED_TRACE(c.cue);
    silence_all();
    // Forgets the previous line along with silencing it, so that this cue is not queued behind the
    // one before.
    p.current_clip = nullptr;
    // The message has to find a receiver, so a renamed method fails here instead of looking like a
    // silent cue.
    ASSERT_TRUE(p.object().send_message(c.cue));
    std::vector<Heard> now = heard();
    ASSERT_EQ(now.size(), c.expect.size());
    for (size_t i = 0; i < now.size(); ++i) {
      EXPECT_TRUE(matches(now[i].clip, c.expect[i].first)) << now[i].clip;
      EXPECT_FLOAT_EQ(now[i].gain, c.expect[i].second);
    }
  }
}

TEST_F(CuePlayer, NoCueSoundsWhileTheEffectsVolumeIsZero) {
  auto& p = make_cue_player();
  game::GameManager1::sound_volume = 0;
  for (const CueCase& c : kCues) p.object().send_message(c.cue);
  // Enemy fire is skipped about two times in three even with sound on, so one silent call would
  // prove little; 30 in a row by chance is about 5 in a million.
  for (int i = 0; i < 30; ++i) p.play_fire_sound();
  p.play_mans_left(0);
  EXPECT_TRUE(heard().empty());
}

TEST_F(CuePlayer, ItTagsItsOwnObjectSoOthersFindIt) {
  auto& p = make_cue_player();
  EXPECT_EQ(w.find_with_tag(game::tags::interactive_sound), &p.object());
}

TEST_F(CuePlayer, EnemyFireIsHeardAboutOneShotInThree) {
  auto& p = make_cue_player();
  // All 300 calls fall in one frame, so no clip ends before the count. One in three would be 100,
  // and 71 to 129 is accepted.
  for (int i = 0; i < 300; ++i) p.play_fire_sound();
  size_t shots = heard().size();
  EXPECT_GT(shots, 70u);
  EXPECT_LT(shots, 130u);
  for (const Heard& h : heard()) EXPECT_EQ(h.clip, "fire_sound");
}

TEST_F(CuePlayer, ListCuesReachEveryVariant) {
  auto& p = make_cue_player();
  std::set<std::string> seen;
  // With two variants and 40 draws, a choice that can reach both will practically always show
  // both. Silencing first keeps index 0 the newest voice.
  for (int i = 0; i < 40; ++i) {
    silence_all();
    p.enemy_die_play();
    seen.insert(heard().at(0).clip);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"enemy_die_sound#0", "enemy_die_sound#1"}));
}

TEST_F(CuePlayer, MansLeftPlaysTheNamedEntryOrReportsABadIndex) {
  auto& p = make_cue_player();
  // Covers the three ways an index can be bad: 1 is now a null entry, 2 is past the end of the
  // two-entry list, and -1 is below it.
  p.mans_left[1] = nullptr;
  struct Case {
    int no;
    const char* heard;  // nullptr: nothing sounds and the problem is logged
  };
  for (Case c : {Case{0, "mans_left#0"}, Case{1, nullptr}, Case{2, nullptr}, Case{-1, nullptr}}) {
    SCOPED_TRACE(c.no);
    silence_all();
    // A new capture for each case, so a message logged by an earlier index can't satisfy this one.
    eng::log::Capture log;
    p.object().send_message("play_mans_left", eng::arg(c.no));
    if (c.heard) {
      ASSERT_EQ(heard().size(), 1u);
      EXPECT_EQ(heard()[0].clip, c.heard);
      EXPECT_FLOAT_EQ(heard()[0].gain, kVoice);
    } else {
      EXPECT_TRUE(heard().empty());
      EXPECT_TRUE(log.contains("check mans left array! there is a problem"));
    }
  }
}

// Clears one single clip and two lists, one of them for a cue that also touches the music; each
// has to be skipped without a voice.
TEST_F(CuePlayer, EmptyListsAndMissingClipsPlayNothing) {
  auto& p = make_cue_player();
  p.enemy_hit_sound.clear();
  p.rocket_sound = nullptr;
  p.mission_accom.clear();
  p.play_enemy_hit_sound();
  p.play_rocket_sound();
  p.play_mission_accomplished();
  EXPECT_TRUE(heard().empty());
}

TEST_F(CuePlayer, GoldenShotIsDroppedWhileTheSpeakerIsBusy) {
  auto& p = make_cue_player(0.5f);
  p.play_head_shot();
  p.play_golden_shot();
  ASSERT_EQ(heard().size(), 1u);
  EXPECT_EQ(heard()[0].clip, "head_shot");
  // 40 frames of 0.02 s are 0.8 s, well past the 0.5 s head shot, so a queued golden shot would
  // have had time to start.
  w.run_frames(40, 0.02f);  // the head shot is over and nothing was queued
  EXPECT_TRUE(heard().empty());
  p.play_golden_shot();
  ASSERT_EQ(heard().size(), 1u);
  EXPECT_TRUE(matches(heard()[0].clip, "golden_bullet#"));
}

}  // namespace
}  // namespace audio_test
