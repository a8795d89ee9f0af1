#pragma once
// Shared helpers of the animation tests: a throwaway asset folder and a tiny rig built in code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/anim.h"
#include "engine/core/core.h"

namespace anim_test {

// Clips and controllers written by a test, gone when it ends.
class TempAssets {
 public:
  TempAssets() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("anim_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes `text` as the document of asset `id` (id + ".json").
  void write(const std::string& id, const std::string& text) const {
    std::filesystem::path p = dir_ / (id + ".json");
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  std::string file(const std::string& id) const { return (dir_ / (id + ".json")).string(); }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// "rig" with a child "bone" that has a child "tip".
struct Rig {
  eng::Object* root = nullptr;
  eng::Object* bone = nullptr;
  eng::Object* tip = nullptr;
};

inline Rig make_rig(eng::World& w) {
  Rig r;
  r.root = &w.create("rig");
  r.bone = &w.create("bone", r.root);
  r.tip = &w.create("tip", r.bone);
  return r;
}

// Yaw of a rotation about +Y in degrees, in (-180, 180].
inline float yaw_of(const eng::Quat& q) {
  float y = eng::euler_angles(q).y;
  return y > 180.f ? y - 360.f : y;
}

// Angle between two rotations, precise for small angles too (acos near 1 is not).
inline double rotation_difference_deg(const eng::Quat& a, const eng::Quat& b) {
  eng::Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  return 2.0 * std::atan2(v, std::abs(double(d.w))) * 180.0 / 3.14159265358979323846;
}

inline ::testing::AssertionResult same_rotation(const eng::Quat& a, const eng::Quat& b, float tolerance_deg) {
  double d = rotation_difference_deg(a, b);
  if (d <= tolerance_deg) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << d << " degrees";
}

}  // namespace anim_test
