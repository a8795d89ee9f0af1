/*
 * Checks how the cue player handles spoken lines that overlap. A line starts at once when nothing
 * is sounding, and one that arrives during another waits in a single place, marked by is_queued.
 * The wait lasts the full length of the line then playing, counted from the request. Times are
 * frames of 0.02 s.
 */
#include "audio_fixture.h"

namespace audio_test {
namespace {

class VoiceQueue : public AudioFixture {};

TEST_F(VoiceQueue, ThreeLinesInOneFrameFirstPlaysSecondWaitsThirdPlaysAtOnce) {
  auto& p = make_cue_player();
  game::Clip first = tone("first", 1.0f), second = tone("second", 0.4f), third = tone("third", 0.4f);
  p.generic_player(first);
  p.generic_player(second);
  // The one waiting place is taken, so the third line is neither queued nor dropped but sounds
  // over the first.
  p.generic_player(third);
  EXPECT_TRUE(hearing("first"));
  EXPECT_TRUE(hearing("third"));
  EXPECT_FALSE(hearing("second"));
  EXPECT_TRUE(p.is_queued);

  w.run_frames(48, 0.02f);  // 0.96 s: still waiting out the first line's length
  EXPECT_FALSE(hearing("second"));
  // 51 frames are 1.02 s, just past the first line's 1.0 s.
  w.run_frames(3, 0.02f);
  EXPECT_TRUE(hearing("second"));
  EXPECT_FALSE(p.is_queued);
  EXPECT_EQ(p.current_clip, second);
}

TEST_F(VoiceQueue, TheWaitCountsFromTheRequestNotFromTheStartOfTheLine) {
  auto& p = make_cue_player();
  game::Clip first = tone("first", 1.0f), second = tone("second", 0.3f);
  p.generic_player(first);
  w.run_frames(25, 0.02f);  // half-way through the first line
  p.generic_player(second);
  // The request came at 0.5 s, so the second line is due at 1.5 s. This stops at 1.4 s, and the
  // six frames below reach 1.52 s.
  w.run_frames(45, 0.02f);  // 0.9 s after the request, the first line has ended already
  EXPECT_FALSE(hearing("first"));
  EXPECT_FALSE(hearing("second"));
  w.run_frames(6, 0.02f);
  EXPECT_TRUE(hearing("second"));
}

TEST_F(VoiceQueue, ALineAfterSilencePlaysAtOnce) {
  auto& p = make_cue_player();
  game::Clip first = tone("first", 0.2f), second = tone("second", 0.2f);
  p.generic_player(first);
  w.run_frames(15, 0.02f);
  EXPECT_TRUE(heard().empty());
  p.generic_player(second);
  EXPECT_TRUE(hearing("second"));
  EXPECT_FALSE(p.is_queued);
}

TEST_F(VoiceQueue, NothingIsQueuedWhileMuted) {
  auto& p = make_cue_player();
  game::GameManager1::sound_volume = 0;
  p.generic_player(tone("first", 0.2f));
  // A muted line isn't remembered as current either, so it can't hold back a later one.
  EXPECT_EQ(p.current_clip, nullptr);
  EXPECT_TRUE(heard().empty());
}

}  // namespace
}  // namespace audio_test
