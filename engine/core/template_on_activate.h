#pragma once
// Builds a template under its own object the first time that object is active, instead of when the
// scene loads. For heavy content of which a scene shows one of several (the terrain variants of a
// level scene): the hidden ones then cost neither parsing nor building.
//
//   { "name": "desert", "active": false,
//     "components": [{ "type": "TemplateOnActivate", "content": "levels/terrain_desert" }] }
//
// The template's root becomes the one child of the object, at its origin. A template that fails to
// build logs the file's message and leaves the object empty; the scene goes on.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_io.h"

namespace eng {

class TemplateOnActivate : public Component {
  ENGINE_COMPONENT(TemplateOnActivate)
 public:
  std::shared_ptr<const Template> content;

  // The built root, or null before the first activation (or after a failed build).
  Object* built() const { return built_.get(); }
  // Builds now if not built yet (a loader that wants it ready before the object is shown).
  Object* build();

  void awake() override { build(); }

  static void describe(TypeBuilder<TemplateOnActivate>& t) { t.field("content", &TemplateOnActivate::content); }

 private:
  Ref<Object> built_;
  bool tried_ = false;
};

}  // namespace eng
