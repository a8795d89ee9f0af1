#pragma once
// Poses: the local transforms of a rig's bone objects, and how players blend them.
//
// A player (Animator, ClipAnimation) binds the track paths of its clips to bone objects below its
// own object once (BoneSet), remembering each bone's rest pose: its local transform at bind time.
// Each frame it feeds weighted clip samples into a PoseBlender and resolves them: a channel whose
// weights add up to less than 1 is topped up from a fill pose (the rest pose, or the layer below),
// more than 1 is normalised, none at all takes the fill pose.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Object;
class AnimationClip;

enum Channel : uint8_t { kChannelPosition = 1, kChannelRotation = 2, kChannelScale = 4 };

struct BonePose {
  Vec3 position{0.f};
  Quat rotation{1.f, 0.f, 0.f, 0.f};
  Vec3 scale{1.f};
};

class BoneSet {
 public:
  // Forgets every bone; paths are resolved below `root` from now on. Bones of the same root that
  // were bound before keep their first rest pose.
  void reset(Object* root);
  // Index of the bone at `path` ("" is the root itself), adding it when new. A path with no object
  // still gets an index (its samples are dropped); missing() tells which.
  int bone(std::string_view path);
  // Per track of `clip`, the bone it drives. Marks the channels the clip animates.
  std::vector<int> bind(const AnimationClip& clip);

  size_t size() const { return bones_.size(); }
  const std::string& path(int i) const { return bones_[i].path; }
  Object* object(int i) const { return bones_[i].object.get(); }
  bool missing(int i) const { return !bones_[i].found; }
  uint8_t channels(int i) const { return bones_[i].channels; }
  const std::vector<BonePose>& rest() const { return rest_; }

  // Writes the channels in `mask_of(i)` of every bone that still exists.
  void apply(const std::vector<BonePose>& pose) const;
  void apply_masked(const std::vector<BonePose>& pose, const std::vector<uint8_t>& masks) const;
  // The bones' current local transforms.
  void read_current(std::vector<BonePose>& out) const;

 private:
  struct Bone {
    std::string path;
    Ref<Object> object;
    bool found = false;
    uint8_t channels = 0;
  };
  struct Remembered {
    Ref<Object> object;
    BonePose rest;
  };
  Object* root_ = nullptr;
  std::vector<Bone> bones_;
  std::vector<Remembered> remembered_;
  std::vector<BonePose> rest_;
};

class PoseBlender {
 public:
  void begin(size_t bones);
  void add_position(int bone, const Vec3& p, float w);
  void add_rotation(int bone, const Quat& q, float w);
  void add_scale(int bone, const Vec3& s, float w);
  void add_pose(const std::vector<BonePose>& pose, const BoneSet& set, float w);
  // Fills `out` (sized like the bone set) from the weighted sums and `fill`.
  void resolve(const std::vector<BonePose>& fill, std::vector<BonePose>& out) const;
  // Which channels of a bone received any weight.
  uint8_t touched(int bone) const;

 private:
  struct Sum {
    Vec3 position{0.f};
    float position_w = 0;
    glm::vec4 rotation{0.f};  // x, y, z, w, all aligned with the first rotation added
    float rotation_w = 0;
    Vec3 scale{0.f};
    float scale_w = 0;
  };
  std::vector<Sum> sums_;
};

}  // namespace eng
