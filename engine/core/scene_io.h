#pragma once
// Scene files and templates (JSON).
//
// An object entry:
//   { "name": "Player", "tag": "Player", "layer": 0, "active": true,
//     "position": [0, 1.7, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "template": "templates/soldier",          optional: build from a template first
//     "overrides": { "enemy_damage": { "health": 50 }, "muzzle:ParticleEffect": { ... } },
//     "components": [ { "type": "GunHanddle", "enabled": true, "rocket": "Player/camera/rocket" } ],
//     "children": [ ... ] }
// A scene document is { "objects": [ entries ] }; a template document is one entry (its root).
// Object references are paths: in a scene "Root/child/grandchild" from a root object's name; in a
// template relative to the template's root ("" or "." is the root itself); a leading "/" looks up a
// live object of the running world. Asset references are ids (see asset_db.h).
// Loading checks everything and throws LoadError naming the file, the object path and the field.
// An error inside a template names first the document and the instance that used it, then the
// template's own file, object path and field. A number beyond the float range is an error, not an
// infinity.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/asset_db.h"

namespace eng {

class World;
class Object;

// A reusable object tree, instantiated with World::instantiate. Loading one by id only checks that
// its file is there: the document is read and parsed the first time it is built, because a scene
// names many templates it may never use (a layout per level, a prefab per rare event). Its faults
// therefore show where it is first built (or by `check()`), with the same messages.
class Template {
 public:
  static std::shared_ptr<const Template> load_asset(AssetDb& db, const std::string& id);
  static std::shared_ptr<const Template> from_json(std::string id, Json doc);
  const std::string& id() const { return id_; }
  // The parsed document. Throws LoadError naming the file when it is not valid JSON or not one
  // object entry (again on every call, until it can be read).
  const Json& doc() const;
  // Reads and parses the document now.
  void check() const { (void)doc(); }

 private:
  std::string id_;
  std::filesystem::path file_;
  mutable std::once_flag parsed_;
  mutable std::shared_ptr<const Json> doc_;
};

// A scene read from its file, its objects built but not yet part of the running scene.
struct SceneDocument {
  std::string name;
  std::string file;
  std::shared_ptr<const Json> doc;
  std::vector<Object*> staged_roots;  // built, waiting for the switch
};

namespace scene_io {
// Builds (staged, no lifecycle) the objects of a scene document. Throws LoadError; on failure
// nothing is left behind.
void build_scene(World& w, SceneDocument& s);
// Builds a template tree (staged, no lifecycle) under `parent`.
Object& build_template(World& w, const Template& t, Object* parent);
// Removes staged objects that will never be used (a failed or abandoned load).
void discard_staged(World& w, std::vector<Object*>& roots);
}  // namespace scene_io

}  // namespace eng
