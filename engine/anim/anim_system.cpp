/*
 * Holds references to the enabled players and drives them once per frame. Each live player is
 * advanced and its pose written straight away, before the next one is touched. A reference reads
 * as null once its player is gone, so the walk skips such entries and they are swept out later.
 */
#include "engine/anim/anim_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/clip_animation.h"

namespace eng {

AnimSystem& AnimSystem::of(World& w) { return w.system_or_default<AnimSystem>(); }

void AnimSystem::on_advance(World&, float dt) { advance(dt); }

namespace {
template <class T>
void add_unique(std::vector<Ref<T>>& list, T& x) {
  for (const auto& r : list)
    if (r.get() == &x) return;
  list.emplace_back(&x);
}
template <class T>
void remove_one(std::vector<Ref<T>>& list, T& x) {
  // Dead entries go out in the same pass, whichever player is being removed.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r.get() == &x; }),
             list.end());
}
template <class T>
void drop_dead(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}
}  // namespace

void AnimSystem::add(Animator& a) { add_unique(animators_, a); }
void AnimSystem::remove(Animator& a) { remove_one(animators_, a); }
void AnimSystem::add(ClipAnimation& c) { add_unique(clip_players_, c); }
void AnimSystem::remove(ClipAnimation& c) { remove_one(clip_players_, c); }

void AnimSystem::advance(float dt) {
  bool dead = false;
  // Players call no game code, so the lists cannot change while we walk them.
  for (const auto& r : animators_) {
    Animator* a = r.get();
    if (!a) {
      dead = true;
      continue;
    }
    a->advance(dt);
    a->apply_pose();
  }
  for (const auto& r : clip_players_) {
    ClipAnimation* c = r.get();
    if (!c) {
      dead = true;
      continue;
    }
    c->advance(dt);
    c->apply_pose();
  }
  // Erasing inside the loops would invalidate their iterators, so they only note that something
  // died and the sweep waits until here.
  if (dead) {
    drop_dead(animators_);
    drop_dead(clip_players_);
  }
}

}  // namespace eng
