// The main menu's promotion surfaces on the real scene: the icon card and the banner show the
// downloaded entries when there are some, and nothing is broken without them or offline.
#include <chrono>
#include <thread>

#include "ads_fixture.h"
#include "engine/ui/ui.h"
#include "game/ads/Get_Data_From_Server.h"
#include "game/ads/promo_banner.h"
#include "game/menu/main_menu_1.h"
#include "game/names.h"

namespace ads_test {
namespace {

using game::ads::Get_Data_From_Server;

// Two by two pixels at four bytes each make the 16 bytes filled here, alpha included. The shade
// also goes into the sprite's name, so 80 gives "entry80".
std::shared_ptr<const eng::ui::Sprite> picture(uint8_t shade) {
  eng::render::Image img;
  img.width = img.height = 2;
  img.rgba.assign(16, shade);
  return eng::ui::Sprite::from_image(std::move(img), "entry" + std::to_string(shade));
}

constexpr const char* kPanel = "menu_canvas/main_menu_panel";

// Opens the real menu scene with a downloader that fetches nothing. Tests fill its slots through
// receive_entry(), load the scene with open_menu() and look objects up with at().
class MenuPromotion : public AdsFixture {
 protected:
  Get_Data_From_Server* downloader = nullptr;

  void SetUp() override {
    AdsFixture::SetUp();
    eng::prefs().set_int(std::string(game::keys::language_selected), 1);  // opens on the main menu panel
    eng::Object& o = w.create("ads_obj");
    o.set_tag(std::string(game::tags::ads_obj));
    // The downloader pointer is used again after open_menu() has loaded a scene, so its object has
    // to outlive scene changes.
    w.keep_across_scenes(o);
    // The object stays inactive until servers_from_record is cleared, so the component does not
    // start with the flag's initial value.
    o.set_active(false);
    downloader = o.add_component<Get_Data_From_Server>();
    downloader->servers_from_record = false;  // nothing is fetched: the test hands the entries over
    o.set_active(true);
  }
  // Fills slot k, which must not be negative, and replaces what was there. The lists only grow: k
  // = 2 on empty lists makes three slots and leaves 0 and 1 blank.
  void receive_entry(int k, const std::string& name) {
    auto at = static_cast<size_t>(k);
    for (auto* v : {&downloader->native_links, &downloader->native_names})
      if (v->size() <= at) v->resize(at + 1);
    if (downloader->native_images.size() <= at) downloader->native_images.resize(at + 1);
    downloader->native_links[at] = "market://details?id=com.other." + name;
    downloader->native_names[at] = name;
    // The shade fits a byte up to k = 6 (240); 7 would give 280 and wrap to 24.
    downloader->native_images[at] = picture(static_cast<uint8_t>(40 * k));
  }
  void open_menu() {
    w.load_scene("main_menu");
    // Loading may take several steps, so the world is stepped with a short real pause each time,
    // and a scene that never arrives ends the loop after 2000 tries.
    for (int i = 0; i < 2000 && w.active_scene() != "main_menu"; ++i) {
      w.step(0.02f);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(w.active_scene(), "main_menu");
    run_frames(3);
  }
  // An object below the menu's canvas, hidden or not.
  eng::Object& at(const std::string& path) {
    eng::Object* canvas = w.find("menu_canvas");
    size_t slash = path.find('/');
    // The lookup starts at the canvas, so the first path part is cut off:
    // "menu_canvas/main_menu_panel" searches for "main_menu_panel". A path without a slash means
    // the canvas itself.
    eng::Object* o = !canvas || slash == std::string::npos ? canvas : canvas->find(path.substr(slash + 1));
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
};

TEST_F(MenuPromotion, SurfacesShowDownloadedEntriesOnlyWhenThereAreSomeAndHideOffline) {
  struct Case {
    const char* what;
    bool online, data;
    bool icon_card, top_new_games, banner;
  };
  const Case cases[] = {
      {"online with entries", true, true, true, true, true},
      {"online, nothing downloaded", true, false, false, true, false},
      {"offline", false, true, false, false, false},
  };
  mediation(make_settings({}));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    online = k.online;
    // Only the pictures are cleared. In the second case the links and names of alpha and bravo are
    // still in their slots, so the surfaces must judge an entry by its picture.
    for (auto& s : downloader->native_images) s = nullptr;
    if (k.data) {
      receive_entry(2, "alpha");
      receive_entry(4, "bravo");
    }
    open_menu();

    // at() returns a reference, so a missing canvas has to stop the test before the first lookup.
    ASSERT_NE(w.find("menu_canvas"), nullptr);
    eng::Object& icon = at(std::string(kPanel) + "/promo_icon");
    eng::Object& card = at(std::string(kPanel) + "/promo_icon/tile");
    EXPECT_EQ(icon.active_in_hierarchy() && card.active_in_hierarchy(), k.icon_card);
    EXPECT_EQ(at(std::string(kPanel) + "/top_new_games").active_in_hierarchy(), k.top_new_games);
    if (k.icon_card) {
      auto* shown = card.get_component<eng::ui::Image>();
      ASSERT_NE(shown, nullptr);
      auto* ad = icon.get_component<game::ads::native_icon_ad>();
      // Slots 2 and 4 alone hold pictures, so any other index would mean that an empty slot was
      // drawn. The sprite and the name must then come from that same slot.
      ASSERT_TRUE(ad->rand == 2 || ad->rand == 4) << ad->rand;
      EXPECT_EQ(ad->icon->sprite, downloader->native_images[static_cast<size_t>(ad->rand)]);
      EXPECT_EQ(ad->game_name->text, downloader->native_names[static_cast<size_t>(ad->rand)]);
    }

    // The main menu panel asks for no banner; level selection does.
    eng::Object& banner = at("menu_canvas/custom_banner/banner_obj");
    EXPECT_FALSE(banner.active_in_hierarchy());
    at("menu_canvas").get_component<game::main_menu_1>()->play_btn_presssed();
    run_frames(2);
    EXPECT_EQ(banner.active_in_hierarchy(), k.banner);
    if (k.banner) {
      auto* timer = at("menu_canvas/custom_banner").get_component<game::ads::custom_banner_timer>();
      ASSERT_TRUE(timer->rand == 2 || timer->rand == 4) << timer->rand;
      EXPECT_EQ(timer->icon->sprite, downloader->native_images[static_cast<size_t>(timer->rand)]);
    }
  }
}

// The menu is not opened again after the entry arrives, so the rotation itself has to look at the
// slots anew and bring the hidden card back.
TEST_F(MenuPromotion, EntriesArrivingAfterTheMenuOpenedShowWithinARotation) {
  mediation(make_settings({}));
  open_menu();
  eng::Object& card = at(std::string(kPanel) + "/promo_icon/tile");
  EXPECT_FALSE(card.active_in_hierarchy());
  receive_entry(1, "late");
  run_frames(160);  // one 3 s turn of the rotation
  EXPECT_TRUE(card.active_in_hierarchy());
}

}  // namespace
}  // namespace ads_test
