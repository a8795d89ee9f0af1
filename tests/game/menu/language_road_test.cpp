// The language texts on the game's real scenes: the first start goes through the language panel,
// a language button switches the menu at once, and the text table of the first scene is the one
// the whole run keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/ui.h"
#include "game/audio/GameManager1.h"
#include "game/menu/Language_Changer_Manager.h"
#include "game/names.h"
#include "game/session/GameManager.h"

namespace {

constexpr float kDt = 1.f / 60.f;

class LanguageRoad : public ::testing::Test {
 protected:
  std::unique_ptr<eng::World> w;

  void SetUp() override {
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    game::GameManager1::make_level_selection = false;
    game::GameManager::game_mode = 1;
    w = std::make_unique<eng::World>(SNIPER_ASSET_DIR);
    w->set_fixed_frame_time(kDt);
  }
  void TearDown() override {
    w.reset();
    eng::set_prefs(nullptr);
  }
  bool in_scene(const char* name) {
    for (int i = 0; i < 20000 && w->active_scene() != name; ++i) {
      w->step(kDt);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    w->step(kDt);
    return w->active_scene() == name;
  }
  void click(const std::string& path) {
    eng::Object* o = w->find("menu_canvas/" + path);
    ASSERT_NE(o, nullptr) << path << " is not on screen";
    o->get_component<eng::ui::Button>()->click();
    w->step(kDt);
  }
  std::string label(const std::string& path) const {
    eng::Object* o = w->find("menu_canvas/" + path);
    return o ? o->get_component<eng::ui::Text>()->text : "<hidden>";
  }
  size_t managers() const { return w->find_objects_of_type<game::Language_Changer_Manager>(true).size(); }
};

TEST_F(LanguageRoad, FirstStartChoosesALanguageAndTheMenuSwitchesAtOnce) {
  w->load_scene("start_up");
  game::Language_Changer_Manager* first = game::Language_Changer_Manager::Instance();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(in_scene("main_menu"));
  EXPECT_EQ(game::Language_Changer_Manager::Instance(), first) << "the start-up scene's table lives on";
  EXPECT_EQ(managers(), 1u);

  // The panel is offered in English (language 1 is stored when it is first offered).
  EXPECT_EQ(label("languages_panel/title"), "SELECT LANGUAGE");
  EXPECT_EQ(label("languages_panel/language_4/caption"), "中文");

  struct Case {
    int button;
    const char* play;
    const char* settings_title;
  };
  const Case cases[] = {
      {5, "العب", "الإعدادات"},
      {2, "JOUER", "RÉGLAGES"},
      {4, "开始游戏", "设置"},
      {1, "PLAY", "SETTINGS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    if (!w->find("menu_canvas/languages_panel")) click("main_menu_panel/language");
    click("languages_panel/language_" + std::to_string(c.button) + "");
    EXPECT_EQ(eng::prefs().get_int(game::keys::language_selected), c.button);
    const bool rtl = c.button == game::Language_Changer_Manager::right_to_left_language;
    auto shown = [&](const char* s) { return rtl ? eng::ui::shape_right_to_left(s) : std::string(s); };
    EXPECT_EQ(label("main_menu_panel/play/caption"), shown(c.play));
    // A panel opened later shows the same language.
    click("main_menu_panel/settings");
    EXPECT_EQ(label("setting_menu_panel/title"), shown(c.settings_title));
    click("setting_menu_panel/back");
  }
}

}  // namespace
