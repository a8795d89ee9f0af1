/*
 * The first call with content set makes the only build attempt; after a LoadError, which is
 * logged, later calls return null without retrying.
 */
#include "engine/core/template_on_activate.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

ENGINE_REGISTER(TemplateOnActivate)

Object* TemplateOnActivate::build() {
  if (tried_ || !content) return built_.get();
  tried_ = true;
  try {
    built_ = &world().instantiate(*content, &object());
  } catch (const LoadError& e) {
    log::error(object().path() + ": TemplateOnActivate: template '" + content->id() + "': " + e.what());
  }
  return built_.get();
}

}  // namespace eng
