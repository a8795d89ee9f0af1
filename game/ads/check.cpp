/*
 * Switches a stopped animation back on while no promotion interstitial is up. The fallback lookup
 * fills only a local, so it is repeated while `anim` is unset.
 */
#include "game/ads/check.h"

#include "game/ads/Custom_Interstitial.h"

namespace game::ads {

ENGINE_REGISTER(check)

void check::describe(eng::TypeBuilder<check>& t) { t.field("anim", &check::anim); }

void check::update() {
  if (Custom_Interstitial::custom_ins_started) return;
  eng::Component* animation = anim.get();
  if (!animation) animation = object().get_component<eng::Animator>();
  if (!animation) animation = object().get_component<eng::ClipAnimation>();
  if (animation && !animation->enabled()) animation->set_enabled(true);
}

}  // namespace game::ads
