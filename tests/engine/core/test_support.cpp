/*
 * Gives tests a scratch folder on disk and a text dump of a world. The folder lives as long as its
 * TempAssets object, and write and copy_from both put their files below its root. The dump walks
 * each root depth first, indenting two spaces per level, so worlds can be compared as plain
 * strings.
 */
#include "tests/engine/core/test_support.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace core_test {

TempAssets::TempAssets() {
  std::string pattern = (std::filesystem::temp_directory_path() / "core_assets_XXXXXX").string();
  // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer;
  // afterwards pattern holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  root_ = pattern;
}

TempAssets::~TempAssets() {
  // The error_code overload reports failure without throwing, which matters in a destructor.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

std::filesystem::path TempAssets::write(const std::string& relative, std::string_view text) const {
  std::filesystem::path p = root_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // A file that could not be opened is caught here too: the stream stays failed and the write does
  // nothing.
  if (!out) throw std::runtime_error("cannot write " + p.string());
  return p;
}

void TempAssets::copy_from(const std::filesystem::path& folder) const {
  std::filesystem::copy(folder, root_,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

namespace {
void describe_object(const eng::Object& o, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += o.name() + " tag=" + o.tag() + " layer=" + std::to_string(o.layer()) +
         (o.active_self() ? "" : " inactive") + " at " + eng::field_text(o.local_position()) + " rot " +
         eng::field_text(o.local_rotation()) + " scale " + eng::field_text(o.local_scale()) + "\n";
  for (const auto& c : o.components()) {
    out.append(static_cast<size_t>(depth) * 2 + 2, ' ');
    out += "[" + c->type().name + (c->enabled() ? "" : " disabled") + "]";
    for (const auto& f : c->type().fields) out += " " + f.name + "=" + f.text(*c);
    out += "\n";
  }
  for (const eng::Object* ch : o.children()) describe_object(*ch, depth + 1, out);
}
}  // namespace

std::string describe_world(eng::World& w) {
  std::string out = "scene '" + w.active_scene() + "', " + std::to_string(w.object_count()) + " objects, " +
                    std::to_string(w.find_objects_of_type<eng::Component>(true).size()) + " components\n";
  for (const eng::Object* r : w.roots()) describe_object(*r, 0, out);
  return out;
}

}  // namespace core_test
