// The text table's manager: which document serves each stored language, what a lookup gives, the
// one instance of a run, and the English fallback for documents that cannot be used.
#include "engine/platform/device_info.h"
#include "language_fixture.h"

namespace menu_test {
namespace {

using game::Language_Changer_Manager;

std::string missing_key_text(const std::string& key) {
  return eng::device::development_build() ? "Undefined" : key;
}

TEST_F(LanguageFixture, EachStoredLanguageIsServedByItsDocumentOrByEnglish) {
  // languageFiles (defaults): "", en, fr, ru, zh, ar. ru and zh are not in this asset folder.
  write("lang/zh.xml", document(7, "中文", R"(<t key="PAUSED">已暂停</t>)"));  // ID is not its position
  struct Case {
    int stored;
    bool set;
    const char* paused;
    const char* file;
    bool own;
    int error_lines;
  };
  const Case cases[] = {
      {0, false, "PAUSED", "lang/en.xml", false, 0},  // nothing chosen yet: English, quietly
      {0, true, "PAUSED", "lang/en.xml", false, 0},
      {1, true, "PAUSED", "lang/en.xml", true, 0},
      {2, true, "PAUSE", "lang/fr.xml", true, 0},
      {3, true, "PAUSED", "lang/en.xml", false, 1},   // document missing
      {4, true, "PAUSED", "lang/en.xml", false, 1},   // "ID" differs from its position
      {6, true, "PAUSED", "lang/en.xml", false, 1},   // past the list
      {-3, true, "PAUSED", "lang/en.xml", false, 1},  // before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("language " + std::to_string(c.stored));
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    if (c.set) choose(c.stored);
    eng::log::Capture log;
    auto* m = make_manager();
    EXPECT_EQ(m->GetText("PAUSED"), c.paused);
    EXPECT_EQ(m->loaded_file(), c.file);
    EXPECT_EQ(m->serving_own_language(), c.own);
    EXPECT_EQ(log.count("language: "), c.error_lines) << log.text();
    EXPECT_EQ(m->Current_Language_Number, c.set ? c.stored : 0);
    w->destroy_immediate(m->object());
  }
}

TEST_F(LanguageFixture, DamagedDocumentLogsOneLineNamingItAndShowsEnglish) {
  write("lang/fr.xml", R"(<Language ID="2" LANG="Français"><t key="PAUSED">PAUSE</t>)");  // cut short
  choose(2);
  eng::log::Capture log;
  auto* m = make_manager();
  EXPECT_EQ(m->GetText("PAUSED"), "PAUSED");
  EXPECT_EQ(m->GetText("HOME"), "HOME");
  EXPECT_EQ(log.count("language: "), 1) << log.text();
  EXPECT_TRUE(log.contains("lang/fr.xml")) << log.text();
  EXPECT_TRUE(log.contains("showing English")) << log.text();
}

TEST_F(LanguageFixture, EnglishDamagedTooLeavesTheKeyRule) {
  write("lang/en.xml", "not a document");
  choose(3);  // missing
  auto* m = make_manager();
  EXPECT_EQ(m->GetText("PAUSED"), missing_key_text("PAUSED"));
  EXPECT_TRUE(m->key_text_dictionary.empty());
  EXPECT_TRUE(m->lang_dictionary.empty());
}

TEST_F(LanguageFixture, KeyMissingFromTheDocumentGivesUndefinedOrTheKey) {
  choose(2);
  auto* m = make_manager();
  EXPECT_EQ(m->GetText("NOT THERE"), missing_key_text("NOT THERE"));
  EXPECT_EQ(m->GetText(""), missing_key_text(""));
  EXPECT_EQ(m->lang_dictionary.at(2), "Français");
}

TEST_F(LanguageFixture, RightToLeftLanguageComesOutShapedOthersAsWritten) {
  choose(5);
  auto* m = make_manager();
  // "الرئيسية" joined and in screen order: the last letter is drawn first (leftmost).
  EXPECT_EQ(m->GetText("HOME"), eng::ui::shape_right_to_left("الرئيسية"));
  EXPECT_NE(m->GetText("HOME"), "الرئيسية");
  // lam-alef is one ligature glyph
  EXPECT_EQ(m->GetText("PAUSED"), "\uFEFB");
  // English standing in for a broken language 5 is not turned around ("coins." stays as written).
  write("lang/ar.xml", "<Language ID='5'");
  m->language_has_been_changed();
  EXPECT_EQ(m->GetText("HOME"), "HOME");
}

// The interface reads the way the serving table is written: mirrored only while Arabic's own
// document serves, and back as soon as another table does.
TEST_F(LanguageFixture, TheServingTableSetsTheInterfacesLayoutDirection) {
  using Dir = eng::ui::LayoutDirection;
  auto* m = make_manager();
  auto& ui = eng::ui::UiSystem::of(*w);
  struct Step {
    const char* what;
    int language;
    const char* arabic_document;  // null: left as it is
    Dir want;
  };
  const Step steps[] = {
      {"nothing chosen", 0, nullptr, Dir::LeftToRight},
      {"arabic", 5, nullptr, Dir::RightToLeft},
      {"french", 2, nullptr, Dir::LeftToRight},
      {"arabic again", 5, nullptr, Dir::RightToLeft},
      {"arabic damaged: english stands in", 5, "<Language ID='5'", Dir::LeftToRight},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.arabic_document) write("lang/ar.xml", s.arabic_document);
    m->change_language(s.language);
    EXPECT_EQ(ui.layout_direction(), s.want);
    EXPECT_EQ(m->right_to_left(), s.want == Dir::RightToLeft);
  }
}

TEST_F(LanguageFixture, StoredLanguageChangeIsPickedUpByTheNextLookup) {
  auto* m = make_manager();
  EXPECT_EQ(m->GetText("HOME"), "HOME");
  choose(2);
  EXPECT_EQ(m->GetText("HOME"), "ACCUEIL");
  EXPECT_EQ(m->Current_Language_Number, 2);
  choose(1);
  m->language_has_been_changed();
  EXPECT_EQ(m->GetText("HOME"), "HOME");
}

TEST_F(LanguageFixture, EarlierManagerStaysTheInstanceAcrossSceneLoads) {
  choose(2);
  auto* first = make_manager("first");
  EXPECT_EQ(Language_Changer_Manager::Instance(), first);
  EXPECT_TRUE(Language_Changer_Manager::objCreated);
  eng::Ref<eng::Object> second_obj(&w->create("second"));
  second_obj->add_component<Language_Changer_Manager>();
  w->run_frames(1, 0.02f);
  EXPECT_FALSE(second_obj) << "the later manager's object is destroyed";
  EXPECT_EQ(Language_Changer_Manager::Instance(), first);

  // The first one survives a scene change; a scene without a manager still finds it.
  write("scenes/plain.json", R"({"objects": [{"name": "x"}]})");
  std::filesystem::create_directories(root / "scenes");
  write("scenes/plain.json", R"({"objects": [{"name": "x"}]})");
  w->load_scene("plain");
  w->run_frames(1, 0.02f);
  EXPECT_EQ(Language_Changer_Manager::Instance(), first);
  EXPECT_EQ(first->GetText("HOME"), "ACCUEIL");

  w->destroy_immediate(first->object());
  EXPECT_EQ(Language_Changer_Manager::Instance(), nullptr);
  EXPECT_FALSE(Language_Changer_Manager::objCreated);
}

}  // namespace
}  // namespace menu_test
