// The full-screen ad's words come from the language texts: the rewarded video's countdown with its
// number filled in, the closing word once it has run, and the close mark.
#include "ads_fixture.h"
#include "engine/ui/ui.h"
#include "game/ads/ad_views.h"
#include "game/menu/Language_Changer_Manager.h"
#include "game/names.h"

namespace ads_test {
namespace {

std::string text_of(eng::Object& root, const char* path) {
  eng::Object* o = root.find(path);
  auto* t = o ? o->get_component<eng::ui::Text>() : nullptr;
  return t ? t->text : "<no text at " + std::string(path) + ">";
}

TEST_F(AdsFixture, RewardedVideoOverlayTextsAreInTheChosenLanguage) {
  struct Case {
    int language;
    std::string countdown, earned;  // empty: checked by shape only (right to left)
  };
  const Case cases[] = {
      {1, "Reward in 3 s", "Reward earned"},
      {2, "Récompense dans 3 s", "Récompense gagnée"},
      {3, "Награда через 3 с", "Награда получена"},
      {5, "", ""},
  };
  eng::Object& table = w.create("texts");
  auto* manager = table.add_component<game::Language_Changer_Manager>();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.language);
    manager->change_language(k.language);
    auto& view = game::ads::ad_fullscreen_view::open(w, nullptr, 2.5f, [](bool) {});
    eng::Object& root = view.object();
    std::string countdown = text_of(root, "ad_countdown");
    if (k.countdown.empty()) {
      EXPECT_NE(countdown.find('3'), std::string::npos) << countdown;
      EXPECT_EQ(countdown.find_first_of("{}"), std::string::npos) << countdown;
      EXPECT_NE(countdown, "Reward in 3 s");
    } else {
      EXPECT_EQ(countdown, k.countdown);
    }
    EXPECT_EQ(text_of(root, "ad_close/label"), game::translated(game::terms::ad_close));
    run_frames(130);  // 2.6 s of real time at the fixed frame time
    std::string earned = text_of(root, "ad_countdown");
    if (k.earned.empty()) EXPECT_EQ(earned, game::translated(game::terms::reward_earned));
    else EXPECT_EQ(earned, k.earned);
    view.close();
    run_frames(1);
  }
}

}  // namespace
}  // namespace ads_test
