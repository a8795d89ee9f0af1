#pragma once
// A world over a small asset folder of language documents written by the test, with a store in
// memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/ui.h"
#include "game/menu/Language_Changer_Manager.h"
#include "game/names.h"

namespace menu_test {

inline std::string document(int id, const std::string& name, const std::string& entries) {
  return "<Language ID=\"" + std::to_string(id) + "\" LANG=\"" + name + "\">" + entries + "</Language>";
}

class LanguageFixture : public ::testing::Test {
 protected:
  std::filesystem::path root;
  std::unique_ptr<eng::World> w;

  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("lang_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "lang");
    eng::set_prefs(eng::PrefsStore::open_in_memory());
    write("lang/en.xml", document(1, "English", R"(<t key="PAUSED">PAUSED</t><t key="HOME">HOME</t>)"));
    write("lang/fr.xml", document(2, "Français", R"(<t key="PAUSED">PAUSE</t><t key="HOME">ACCUEIL</t>)"));
    write("lang/ar.xml", document(5, "العربية", R"(<t key="PAUSED">لا</t><t key="HOME">الرئيسية</t>)"));
    w = std::make_unique<eng::World>(root);
    w->set_fixed_frame_time(0.02f);
  }
  void TearDown() override {
    w.reset();
    std::filesystem::remove_all(root);
  }

  void write(const std::string& id, const std::string& bytes) {
    std::ofstream(root / id, std::ios::binary) << bytes;
  }
  void choose(int language) { eng::prefs().set_int(game::keys::language_selected, language); }

  // A manager with the packaged list of documents: 0 (nothing chosen: English), 1 en, 2 fr,
  // 3 ru, 4 zh, 5 ar; this folder has en, fr and ar unless a test writes more.
  game::Language_Changer_Manager* make_manager(const std::string& name = "manager") {
    auto& o = w->create(name);
    auto* m = o.add_component<game::Language_Changer_Manager>();
    return m;
  }
};

}  // namespace menu_test
