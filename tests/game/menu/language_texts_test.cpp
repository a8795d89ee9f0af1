// Translated labels, the text-or-sprite swap by language number, and the language buttons.
#include "game/menu/Langauge_Changer_UI_Text.h"
#include "game/menu/language_changer.h"
#include "game/menu/language_choice.h"
#include "language_fixture.h"

namespace menu_test {
namespace {

using game::Langauge_Changer_UI_Text;

// Plain pointers into one label object; they are good only while the fixture's world keeps that
// object.
struct Label {
  eng::Object* obj;
  eng::ui::Text* text;
  Langauge_Changer_UI_Text* tr;
};

class TranslatedLabels : public LanguageFixture {
 protected:
  // The order inside matters: the translator takes the widget's text as its key when it is
  // enabled, so the text has to be there before the component is added.
  Label make_label(const std::string& text, eng::Object* parent = nullptr) {
    auto& o = w->create("label", parent);
    auto* t = o.add_component<eng::ui::Text>();
    t->text = text;
    // Added after the text was set: its enable call translates at once.
    auto* tr = o.add_component<Langauge_Changer_UI_Text>();
    return {&o, t, tr};
  }
};

TEST_F(TranslatedLabels, LabelShowsTheTranslationOfItsOwnTextAndKeepsTheKey) {
  choose(2);
  make_manager();
  Label l = make_label("PAUSED");
  EXPECT_EQ(l.text->text, "PAUSE");
  EXPECT_EQ(l.tr->temp, "PAUSED");
  EXPECT_TRUE(l.tr->save_orignal_word);

  // Shown again after a language change: the new language, from the saved key.
  l.obj->set_active(false);
  // Nothing is translated here, as the label is hidden. The lookup happens when it is enabled
  // again, and it must start from "PAUSED" in `temp`: the text on the widget is "PAUSE" by now,
  // which is no key in the English document.
  choose(1);
  l.obj->set_active(true);
  EXPECT_EQ(l.text->text, "PAUSED");
  EXPECT_EQ(l.tr->temp, "PAUSED");
}

// French is stored but no manager exists to serve it. The key is saved all the same, so saving
// does not depend on finding a manager.
TEST_F(TranslatedLabels, WithoutAManagerTheLabelKeepsItsText) {
  choose(2);
  Label l = make_label("PAUSED");
  EXPECT_EQ(l.text->text, "PAUSED");
  EXPECT_TRUE(l.tr->save_orignal_word);
}

TEST_F(TranslatedLabels, NoTextWidgetNothingHappens) {
  make_manager();
  auto& o = w->create("plain");
  // With no Text on the object there is no key to take, so the flag stays false and `temp` stays
  // empty.
  auto* tr = o.add_component<Langauge_Changer_UI_Text>();
  EXPECT_FALSE(tr->save_orignal_word);
  EXPECT_EQ(tr->temp, "");
}

TEST_F(TranslatedLabels, SceneLabelsBeforeTheManagerAreTranslatedToo) {
  // In a scene file a label may come before the manager: it still finds it.
  std::filesystem::create_directories(root / "scenes");
  write("scenes/menu.json", R"({"objects": [
    {"name": "label", "components": [{"type": "Text", "text": "HOME"}, {"type": "Langauge_Changer_UI_Text"}]},
    {"name": "Language_Changer_Manager", "components": [{"type": "Language_Changer_Manager"}]}]})");
  // Stored before the load, because the label is checked right after it without a frame being
  // stepped.
  choose(2);
  w->load_scene("menu");
  auto* label = w->find("label")->get_component<eng::ui::Text>();
  EXPECT_EQ(label->text, "ACCUEIL");
}

TEST_F(TranslatedLabels, LanguageButtonStoresTheChoiceAndSwitchesLabelsOnScreen) {
  auto* m = make_manager();
  Label shown = make_label("HOME");
  Label hidden = make_label("PAUSED");
  hidden.obj->set_active(false);
  auto& b = w->create("french_button");
  auto* choice = b.add_component<game::language_choice>();
  choice->language = 2;
  // One call stores the number, switches the manager's table and refreshes the labels that are
  // showing; no frame runs before the checks. The hidden label keeps "PAUSED" until it is enabled.
  choice->choose();
  EXPECT_EQ(eng::prefs().get_int(game::keys::language_selected), 2);
  EXPECT_EQ(m->Current_Language_Number, 2);
  EXPECT_EQ(shown.text->text, "ACCUEIL");
  EXPECT_EQ(hidden.text->text, "PAUSED");  // translated when it is shown
  hidden.obj->set_active(true);
  EXPECT_EQ(hidden.text->text, "PAUSE");

  // A number with no document is refused and changes nothing.
  eng::log::Capture log;
  // The packaged list ends at 5, so 9 is turned down before anything is stored and the choice
  // stays 2.
  choice->choose_language(9);
  EXPECT_EQ(eng::prefs().get_int(game::keys::language_selected), 2);
  EXPECT_EQ(log.count("no document for language 9"), 1);
}

TEST_F(LanguageFixture, SwapByLanguageNumberActsOnlyWhenAskedAndChecksTheIndex) {
  auto& o = w->create("swap");
  auto* t = o.add_component<eng::ui::Text>();
  t->text = "before";
  auto* img = o.add_component<eng::ui::Image>();
  auto* c = o.add_component<game::language_changer>();
  // Being disabled does not stop a direct call of change_runtime(), which is how the cases below
  // drive it.
  EXPECT_FALSE(c->enabled()) << "it disables itself on creation";
  c->my_text = eng::Ref<eng::ui::Text>(t);
  c->my_image = eng::Ref<eng::ui::Image>(img);
  eng::render::Image pixel;
  pixel.width = pixel.height = 1;
  pixel.rgba = {255, 255, 255, 255};
  std::shared_ptr<const eng::ui::Sprite> sprite = eng::ui::Sprite::from_image(pixel, "flag");
  // A single sprite, so only language 0 has one. Texts and sprites are checked against their own
  // lengths: number 1 with two texts changes the text and leaves the image alone.
  c->textures = {sprite};

  struct Case {
    int number;
    std::vector<std::string> texts;
    std::string shown;
    bool sprite_set;
  };
  // The five empty texts in the last case only push the Arabic word to index 5, the language whose
  // texts are shaped for right-to-left drawing.
  const std::vector<Case> cases = {
      {0, {"zero", "one"}, "zero", true},
      {1, {"zero", "one"}, "one", false},  // no sprite for language 1: the image keeps its own
      {3, {"zero"}, "before", false},      // past both lists: nothing changes
      {-1, {"zero"}, "before", false},
      {5, {"", "", "", "", "", "الرئيسية"}, eng::ui::shape_right_to_left("الرئيسية"), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.number);
    // Both widgets are put back before each case, so a result left by the case before cannot pass
    // for this one.
    t->text = "before";
    img->sprite.reset();
    c->texts = k.texts;
    game::language_changer::language_number = k.number;
    c->change_runtime();
    EXPECT_EQ(t->text, k.shown);
    EXPECT_EQ(img->sprite == sprite, k.sprite_set);
  }
  // The number is static and outlives the fixture, so it is put back for the tests that run after
  // this one in the same process.
  game::language_changer::language_number = 0;
}

}  // namespace
}  // namespace menu_test
