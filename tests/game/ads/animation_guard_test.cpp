// The animation guard brings a switched-off animation back once no promotion interstitial is up.
#include "ads_fixture.h"
#include "engine/anim/anim.h"
#include "game/ads/Custom_Interstitial.h"
#include "game/ads/check.h"

namespace ads_test {
namespace {

using game::ads::Custom_Interstitial;

TEST_F(AdsFixture, AnimationGuardReEnablesTheAnimationOnlyWhileNoPromotionInterstitialIsUp) {
  struct Case {
    const char* what;
    bool clip_animation;  // else an Animator, handed over in the guard's field
  };
  for (const Case& k : {Case{"clip animation on the object", true}, Case{"animator set in the field", false}}) {
    SCOPED_TRACE(k.what);
    eng::Object& o = w.create(k.what);
    eng::Component* animation = nullptr;
    auto* guard = o.add_component<game::ads::check>();
    if (k.clip_animation) {
      animation = o.add_component<eng::ClipAnimation>();
    } else {
      auto* a = o.add_component<eng::Animator>();
      guard->anim = eng::Ref<eng::Animator>(a);
      animation = a;
    }
    run_frames(1);
    ASSERT_TRUE(animation->enabled());

    animation->set_enabled(false);
    Custom_Interstitial::custom_ins_started = true;
    run_frames(3);
    EXPECT_FALSE(animation->enabled()) << "left alone while the interstitial covers the screen";

    Custom_Interstitial::custom_ins_started = false;
    run_frames(1);
    EXPECT_TRUE(animation->enabled());
    w.destroy(o);
  }
}

TEST_F(AdsFixture, AnimationGuardWithoutAnAnimationDoesNothing) {
  eng::Object& o = w.create("bare");
  o.add_component<game::ads::check>();
  run_frames(2);  // nothing to guard: no crash, nothing added
  EXPECT_EQ(o.get_component<eng::ClipAnimation>(), nullptr);
}

}  // namespace
}  // namespace ads_test
