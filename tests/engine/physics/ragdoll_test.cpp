// A kinematic, animated rig turned into a ragdoll: it keeps its motion, falls and comes to rest.
#include <nlohmann/json.hpp>

#include "tests/engine/physics/humanoid_rig.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using eng::Vec3;

// Walks its character forward and swings its limbs every frame, as an animator would.
class Walk : public eng::Component {
  ENGINE_COMPONENT(Walk)
 public:
  rig::Character* character = nullptr;
  float speed = 2.f;
  int limp_at_frame = -1;
  int frame = 0;
  void update() override {
    if (character->ragdoll->limp()) return;
    object().translate({0, 0, speed * eng::Time::delta_time()}, eng::Space::World);
    rig::animate(*character, eng::Time::time());
    if (++frame == limp_at_frame) character->ragdoll->go_limp();
  }
};
ENGINE_REGISTER(Walk)

class RagdollTest : public PhysicsTest {
 protected:
  RagdollTest() {
    // Frames at 60 per second against 50 physics steps per second, as on a phone.
    w.set_fixed_frame_time(1.f / 60.f);
    ground();
    character = rig::build(w, {0, 0, 0});
    walk = character.root->add_component<Walk>();
    walk->character = &character;
  }
  rig::Character character;
  Walk* walk = nullptr;
};

TEST_F(RagdollTest, BonesAreKinematicWhileAnimated) {
  w.run_frames(30, 1.f / 60.f);
  for (eng::RigidBody* b : character.ragdoll->bones()) {
    EXPECT_TRUE(b->in_world());
    EXPECT_TRUE(b->is_kinematic);
  }
  EXPECT_EQ(character.ragdoll->bones().size(), 11u);
  // Walking forward, not falling.
  EXPECT_NEAR(character.bones[0]->position().y, 1.f, 1e-5f);
  EXPECT_NEAR(character.root->position().z, 1.f, 0.05f);
}

TEST_F(RagdollTest, GoingLimpKeepsTheWalkingSpeedThenFallsAndRestsOnTheGround) {
  walk->limp_at_frame = 40;
  w.run_frames(40, 1.f / 60.f);
  ASSERT_TRUE(character.ragdoll->limp());
  eng::RigidBody* pelvis = character.bones[0]->get_component<eng::RigidBody>();
  EXPECT_FALSE(pelvis->is_kinematic);
  // The pelvis only rides along with the root: it carries exactly the walking speed.
  EXPECT_NEAR(pelvis->velocity().z, 2.f, 0.02f);
  EXPECT_NEAR(pelvis->velocity().y, 0.f, 0.02f);
  float z_at_limp = character.bones[0]->position().z;

  w.run_frames(5 * 60, 1.f / 60.f);
  float lowest = 1e9f, highest = -1e9f;
  for (size_t i = 0; i < character.bones.size(); ++i) {
    SCOPED_TRACE(rig::bones()[i].name);
    eng::RigidBody* b = character.bones[i]->get_component<eng::RigidBody>();
    Vec3 c = b->world_center_of_mass();
    lowest = std::min(lowest, c.y);
    highest = std::max(highest, c.y);
    EXPECT_LT(glm::length(b->velocity()), 0.1f);
  }
  EXPECT_GT(lowest, 0.02f);    // nothing sank through the ground
  EXPECT_LT(highest, 0.45f);   // everything lies on it
  EXPECT_GT(character.bones[0]->position().z, z_at_limp + 0.2f);  // carried forward as it fell
  // The bones stayed joined: the head is still about a body length from the pelvis.
  EXPECT_LT(glm::distance(character.bones[2]->position(), character.bones[0]->position()), 0.9f);
}

TEST_F(RagdollTest, GoingBackToKinematicHandsTheBonesBackToTheAnimation) {
  walk->limp_at_frame = 10;
  w.run_frames(60, 1.f / 60.f);
  character.ragdoll->go_kinematic();
  walk->speed = 0;  // from here on only the limbs swing
  for (eng::RigidBody* b : character.ragdoll->bones()) EXPECT_TRUE(b->is_kinematic);
  Vec3 pelvis = character.bones[0]->position(), head = character.bones[2]->position();
  w.run_frames(60, 1.f / 60.f);
  EXPECT_EQ(character.bones[0]->position(), pelvis);  // no longer falling or drifting
  EXPECT_EQ(character.bones[2]->position(), head);
  // The bodies follow their objects again.
  character.bones[0]->set_position(pelvis + Vec3(0, 0, 3));
  physics().sync_transforms();
  EXPECT_NEAR(glm::distance(character.bones[0]->get_component<eng::RigidBody>()->world_center_of_mass(),
                            pelvis + Vec3(0, 0, 3)),
              0.f, 1e-4f);
}

TEST_F(PhysicsTest, RagdollJointsFromASceneFileAreChecked) {
  struct Case {
    const char* what;
    const char* joint;
    const char* message;
  };
  const Case cases[] = {
      {"unknown type", R"({"bone": "a", "parent": ".", "type": "spring"})", R"(must be "cone" or "hinge", got "spring")"},
      {"no parent", R"({"bone": "a"})", "needs a \"parent\" path"},
      {"unknown key", R"({"bone": "a", "parent": ".", "stiffness": 3})", "unknown ragdoll joint key \"stiffness\""},
      {"angle out of range", R"({"bone": "a", "parent": ".", "swing1": 270})", "cone angles must lie in [0, 180]"},
      {"limits upside down", R"({"bone": "a", "parent": ".", "type": "hinge", "low": 10, "high": -10})",
       "hinge \"low\" is above \"high\""},
      {"not an object", R"("a <- b")", "a ragdoll joint must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Json doc = eng::Json::parse(R"({"name": "rig", "components": [{"type": "Ragdoll", "joints": []}]})");
    doc["components"][0]["joints"].push_back(eng::Json::parse(c.joint));
    auto t = eng::Template::from_json("templates/test_rig", doc);
    try {
      w.instantiate(*t);
      ADD_FAILURE() << "loaded";
    } catch (const eng::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Ragdoll.joints"), std::string::npos) << e.what();
    }
  }
}

TEST_F(PhysicsTest, RagdollJointsFromASceneFileJoinTheNamedBones) {
  eng::Json doc = eng::Json::parse(R"({
    "name": "rig",
    "children": [{"name": "upper", "position": [0, 2, 0],
                  "components": [{"type": "RigidBody", "is_kinematic": true},
                                 {"type": "CapsuleCollider", "radius": 0.1, "height": 1, "center": [0, -0.5, 0]}],
                  "children": [{"name": "lower", "position": [0, -1, 0],
                                "components": [{"type": "RigidBody", "is_kinematic": true},
                                               {"type": "CapsuleCollider", "radius": 0.1, "height": 1,
                                                "center": [0, -0.5, 0]}]}]}],
    "components": [{"type": "Ragdoll", "joints": [
      {"bone": "upper/lower", "parent": "upper", "type": "hinge", "axis": [1, 0, 0], "low": -5, "high": 5}]}]
  })");
  eng::Object& o = w.instantiate(*eng::Template::from_json("templates/test_rig", doc));
  auto* ragdoll = o.get_component<eng::Ragdoll>();
  ASSERT_EQ(ragdoll->joints.size(), 1u);
  EXPECT_EQ(ragdoll->joints[0].type, eng::RagdollJointType::Hinge);
  // Hang the upper bone from nothing: keep it kinematic, let only the lower one go.
  ragdoll->go_limp();
  o.find("upper")->get_component<eng::RigidBody>()->set_kinematic(true);
  w.run_frames(100, 0.02f);
  // The hinge barely bends, so the lower bone hangs straight below its joint.
  eng::Object* lower = o.find("upper/lower");
  EXPECT_NEAR(lower->position().y, 1.f, 0.05f);
  EXPECT_NEAR(lower->get_component<eng::RigidBody>()->world_center_of_mass().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
