/*
 * Connects animation tracks to bone objects and mixes weighted local transforms for them. BoneSet
 * gives each path an index that also addresses its rest pose, the poses passed to apply and the
 * sums in PoseBlender, so these arrays must stay the same size and order. A blend runs from begin
 * through the add calls to resolve, whose output can then be written to the objects. Indices last
 * until the next reset.
 */
#include "engine/anim/pose.h"

#include "engine/anim/clip.h"
#include "engine/core/object.h"

namespace eng {

void BoneSet::reset(Object* root) {
  // Re-binding the same rig keeps the rest poses taken the first time: by now the bones carry an
  // animated pose, which must not become the new rest.
  if (root == root_) {
    // Must run before the clear below, while bones_ and rest_ still match index by index.
    for (size_t i = 0; i < bones_.size(); ++i)
      if (bones_[i].found) remembered_.push_back({bones_[i].object, rest_[i]});
  } else {
    remembered_.clear();
  }
  root_ = root;
  bones_.clear();
  rest_.clear();
}

int BoneSet::bone(std::string_view path) {
  // Tracks from different clips with the same path share one index, so their samples blend on the
  // same bone.
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].path == path) return static_cast<int>(i);
  Bone b;
  b.path = std::string(path);
  Object* o = root_ ? root_->find(path) : nullptr;
  b.object = o;
  b.found = o != nullptr;
  BonePose rest;
  bool known = false;
  for (const auto& r : remembered_)
    if (o && r.object.get() == o) {
      rest = r.rest;
      known = true;
      break;
    }
  if (o && !known) {
    rest.position = o->local_position();
    rest.rotation = o->local_rotation();
    rest.scale = o->local_scale();
  }
  bones_.push_back(std::move(b));
  // Pushed even for a path without an object, with the default pose, to keep rest_ parallel to
  // bones_.
  rest_.push_back(rest);
  return static_cast<int>(bones_.size() - 1);
}

std::vector<int> BoneSet::bind(const AnimationClip& clip) {
  std::vector<int> map;
  map.reserve(clip.tracks().size());
  for (const BoneTrack& t : clip.tracks()) {
    int i = bone(t.path);
    // Channels accumulate over all clips bound since the last reset. The returned map follows the
    // clip's track order, and binding may add bones, so poses sized earlier can be too short.
    bones_[i].channels |= t.channels();
    map.push_back(i);
  }
  return map;
}

void BoneSet::apply(const std::vector<BonePose>& pose) const {
  for (size_t i = 0; i < bones_.size(); ++i) {
    Object* o = bones_[i].object.get();
    if (!o) continue;
    // Channels no bound clip animates are left alone, so values set on them elsewhere survive.
    // pose needs an entry for each bone.
    uint8_t m = bones_[i].channels;
    if (m & kChannelPosition) o->set_local_position(pose[i].position);
    if (m & kChannelRotation) o->set_local_rotation(pose[i].rotation);
    if (m & kChannelScale) o->set_local_scale(pose[i].scale);
  }
}

void BoneSet::apply_masked(const std::vector<BonePose>& pose, const std::vector<uint8_t>& masks) const {
  for (size_t i = 0; i < bones_.size(); ++i) {
    Object* o = bones_[i].object.get();
    if (!o) continue;
    // A mask can only narrow the bound channels: channels 3 with mask 5 leaves 1, position alone.
    uint8_t m = bones_[i].channels & masks[i];
    if (m & kChannelPosition) o->set_local_position(pose[i].position);
    if (m & kChannelRotation) o->set_local_rotation(pose[i].rotation);
    if (m & kChannelScale) o->set_local_scale(pose[i].scale);
  }
}

void BoneSet::read_current(std::vector<BonePose>& out) const {
  out.resize(bones_.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (Object* o = bones_[i].object.get()) {
      out[i].position = o->local_position();
      out[i].rotation = o->local_rotation();
      out[i].scale = o->local_scale();
    } else {
      out[i] = rest_[i];
    }
  }
}

// ---- PoseBlender ----

void PoseBlender::begin(size_t bones) {
  // Clears sums and weights from the previous blend; the add calls index sums_ unchecked, so size
  // it first.
  sums_.assign(bones, Sum{});
}

void PoseBlender::add_position(int bone, const Vec3& p, float w) {
  Sum& s = sums_[bone];
  s.position += p * w;
  s.position_w += w;
}

void PoseBlender::add_rotation(int bone, const Quat& q, float w) {
  Sum& s = sums_[bone];
  glm::vec4 v(q.x, q.y, q.z, q.w);
  // q and -q are the same rotation; summing them unaligned would cancel out.
  if (s.rotation_w > 0 && glm::dot(v, s.rotation) < 0) v = -v;
  s.rotation += v * w;
  s.rotation_w += w;
}

void PoseBlender::add_scale(int bone, const Vec3& sc, float w) {
  Sum& s = sums_[bone];
  s.scale += sc * w;
  s.scale_w += w;
}

void PoseBlender::add_pose(const std::vector<BonePose>& pose, const BoneSet& set, float w) {
  // Channels the set does not animate get no weight here, so resolve takes them from the fill pose
  // unless another call adds some.
  for (size_t i = 0; i < pose.size() && i < sums_.size(); ++i) {
    uint8_t m = set.channels(static_cast<int>(i));
    int b = static_cast<int>(i);
    if (m & kChannelPosition) add_position(b, pose[i].position, w);
    if (m & kChannelRotation) add_rotation(b, pose[i].rotation, w);
    if (m & kChannelScale) add_scale(b, pose[i].scale, w);
  }
}

uint8_t PoseBlender::touched(int bone) const {
  const Sum& s = sums_[bone];
  return static_cast<uint8_t>((s.position_w > 0 ? kChannelPosition : 0) | (s.rotation_w > 0 ? kChannelRotation : 0) |
                              (s.scale_w > 0 ? kChannelScale : 0));
}

namespace {
Vec3 resolve_vec(const Vec3& sum, float w, const Vec3& fill) {
  if (w <= 0) return fill;
  // A total above 1 is averaged: 4 and 8 at weight 1 each give 12 / 2 = 6. Below 1 the fill
  // supplies the rest: 8 at weight 0.25 over a fill of 4 gives 2 + 3 = 5.
  if (w >= 1) return sum / w;
  return sum + fill * (1 - w);
}
}  // namespace

void PoseBlender::resolve(const std::vector<BonePose>& fill, std::vector<BonePose>& out) const {
  out.resize(sums_.size());
  for (size_t i = 0; i < sums_.size(); ++i) {
    const Sum& s = sums_[i];
    const BonePose& f = fill[i];
    out[i].position = resolve_vec(s.position, s.position_w, f.position);
    out[i].scale = resolve_vec(s.scale, s.scale_w, f.scale);
    if (s.rotation_w <= 0) {
      out[i].rotation = f.rotation;
    } else {
      glm::vec4 r = s.rotation;
      if (s.rotation_w < 1) {
        glm::vec4 fr(f.rotation.x, f.rotation.y, f.rotation.z, f.rotation.w);
        // Aligns the fill's sign with the sum, as add_rotation does between samples, so the two do
        // not cancel.
        if (glm::dot(fr, r) < 0) fr = -fr;
        r += fr * (1 - s.rotation_w);
      }
      // Normalising by length also covers weights above 1, so no division by rotation_w is needed.
      // Rotations that nearly cancel have no usable direction and take the fill.
      float len = glm::length(r);
      out[i].rotation = len > 1e-8f ? Quat(r.w / len, r.x / len, r.y / len, r.z / len) : f.rotation;
    }
  }
}

}  // namespace eng
