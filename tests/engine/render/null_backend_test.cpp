// What the render step asks of the backend, counted by the null backend.
#include "render_fixture.h"

namespace render_test {
namespace {

using NullBackendTest = RenderWorld;

// Boxes are 12 triangles; the sky is one screen-covering triangle.
constexpr int64_t kBox = 12;

TEST_F(NullBackendTest, InstalledByDefaultAndCountsAKnownScene) {
  EXPECT_EQ(rs->backend().name(), "null");
  add_camera("cam", {0, 0, 0});
  // Places the boxes at x = -2, 0 and 2, all well inside the view.
  for (int i = 0; i < 3; ++i) add_mesh("box" + std::to_string(i), Shape::Box, {i * 2.f - 2.f, 0, 10});
  add_mesh("behind", Shape::Box, {0, 0, -10});  // outside the view volume
  // The disabled box and the inactive object both stand in front of the camera, so only their
  // state can keep them out of the counts.
  add_mesh("hidden", Shape::Box, {0, 0, 5}).set_enabled(false);
  Object& off = w.create("inactive");
  off.set_position({0, 0, 6});
  off.add_component<MeshRenderer>()->primitive = shape(Shape::Box);
  off.set_active(false);
  w.step(0.02f);

  const FrameStats& s = rs->last_frame();
  EXPECT_EQ(s.views, 1);
  EXPECT_EQ(s.draw_calls, 1 + 3);
  EXPECT_EQ(s.triangles, 1 + 3 * kBox);
  EXPECT_EQ(s.meshes_drawn, 3);
  // Only the box behind the camera counts as culled. Disabled and inactive renderers are left out
  // of this number as well as out of the drawn one.
  EXPECT_EQ(s.meshes_culled, 1);
}

// Bit n of the mask stands for layer n, so 1 << 8 selects layer 8 alone and -1 selects every
// layer. The effect sits on its object's default layer and disappears with the ground box when
// only layer 8 is chosen.
TEST_F(NullBackendTest, CullingMaskSelectsLayersAndZeroDrawsNoMeshesOrParticles) {
  Camera& cam = add_camera("cam", {0, 0, 0});
  add_mesh("ground_layer", Shape::Box, {0, 0, 10}, 0);
  add_mesh("layer_8", Shape::Box, {1, 0, 10}, 8);
  Object& fx = w.create("fx");
  fx.set_position({0, 0, 8});
  auto* p = fx.add_component<ParticleEffect>();
  p->burst_count = 10;
  // With no steady emission the burst alone sets the count: 10 quads of two triangles give the 20
  // in the table.
  p->rate = 0.f;

  struct Case {
    int mask;
    int draws;
    int64_t triangles;
  };
  const Case cases[] = {
      {-1, 1 + 2 + 1, 1 + 2 * kBox + 20},  // sky, both boxes, one particle batch of 10 quads
      {~(1 << 8), 1 + 1 + 1, 1 + kBox + 20},
      {1 << 8, 1 + 1, 1 + kBox},
      {0, 1, 1},  // the sky is still painted; nothing else
  };
  // All rows share one world and each advances it by a step, so the burst must still be alive, and
  // not yet repeated, when the second row runs.
  for (const Case& c : cases) {
    cam.culling_mask = c.mask;
    w.step(0.02f);
    EXPECT_EQ(rs->last_frame().draw_calls, c.draws) << "mask " << c.mask;
    EXPECT_EQ(rs->last_frame().triangles, c.triangles) << "mask " << c.mask;
  }
}

TEST_F(NullBackendTest, CamerasDrawByDepthAndOnlyEnabledOnes) {
  Camera& world_cam = add_camera("world", {0, 0, 0});
  // Layer 9 is taken out here and is the only one the gun camera keeps. Without both masks the gun
  // or the scenery would be drawn twice and the totals below would change.
  world_cam.culling_mask = ~(1 << 9);
  Camera& gun_cam = add_camera("gun_view", {0, 0, 0});
  gun_cam.depth = 1;
  gun_cam.clear_flags = ClearFlags::DepthOnly;
  gun_cam.culling_mask = 1 << 9;
  // Created last but given the lowest depth, so the expected order cannot come from creation
  // order.
  Camera& first = add_camera("first", {0, 0, 0});
  first.depth = -1;
  first.clear_flags = ClearFlags::Color;
  first.culling_mask = 0;
  add_mesh("scenery", Shape::Box, {0, 0, 10}, 0);
  add_mesh("gun", Shape::Box, {0.2f, -0.2f, 0.6f}, 9);

  auto order = rs->cameras_in_order();
  // Stops the test on a wrong size, because the next lines index three entries.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], &first);
  EXPECT_EQ(order[1], &world_cam);
  EXPECT_EQ(order[2], &gun_cam);

  w.step(0.02f);
  // first: nothing; world: sky + scenery; gun view: no sky, the gun.
  EXPECT_EQ(rs->last_frame().views, 3);
  EXPECT_EQ(rs->last_frame().draw_calls, 3);
  EXPECT_EQ(rs->last_frame().triangles, 1 + 2 * kBox);

  gun_cam.set_enabled(false);  // the rig hides the weapon view while zoomed
  w.step(0.02f);
  // Disabling the camera removes its whole view: what remains is the empty first view plus the sky
  // and scenery of the world view.
  EXPECT_EQ(rs->last_frame().views, 2);
  EXPECT_EQ(rs->last_frame().draw_calls, 2);
}

TEST_F(NullBackendTest, DestroyedComponentsLeaveTheListsCleanly) {
  add_camera("cam", {0, 0, 0});
  MeshRenderer& box = add_mesh("box", Shape::Box, {0, 0, 10});
  w.step(0.02f);
  EXPECT_EQ(rs->last_frame().meshes_drawn, 1);
  // The reference to the box must not be used after this. The counts are read two steps later, so
  // the test fixes the end state and not the exact step in which the renderer leaves.
  w.destroy(box.object());
  w.step(0.02f);
  w.step(0.02f);
  EXPECT_EQ(rs->last_frame().meshes_drawn, 0);
  // The one remaining draw is the sky.
  EXPECT_EQ(rs->last_frame().draw_calls, 1);
}

TEST_F(NullBackendTest, OverlayQuadsBatchByTextureAndClipAndSkipHiddenOnes) {
  add_camera("cam", {0, 0, 0});
  Image img;
  img.width = img.height = 2;
  img.rgba.assign(16, 255);
  TextureId atlas = rs->create_texture(img);
  EXPECT_TRUE(rs->has_texture(atlas));
  // The lambda holds the atlas id by reference and runs during each step, so frames may be stepped
  // only while this test body is still active.
  rs->add_overlay_provider([&](DrawList2D& list) {
    Quad2D q;
    q.min = {10, 10};
    q.max = {50, 50};
    list.quads.push_back(q);  // white
    q.texture = atlas;
    list.quads.push_back(q);  // atlas
    list.quads.push_back(q);  // atlas, same batch
    Quad2D invisible = q;
    // Full transparency drops a quad before batching. If it were dropped later, it could split the
    // atlas run or raise the quad count.
    invisible.color.a = 0;
    list.quads.push_back(invisible);  // dropped, does not split the batch
    list.quads.push_back(q);          // still the same batch
    q.clip_min = {0, 0};
    q.clip_max = {20, 20};
    list.quads.push_back(q);  // new clip: new batch
    Quad2D empty_fill = q;
    // A radial fill of zero covers nothing, so this quad is dropped like the transparent one.
    empty_fill.fill = Fill::Radial360;
    empty_fill.fill_amount = 0;
    list.quads.push_back(empty_fill);  // dropped
  });
  w.step(0.02f);
  // Seven quads are pushed and two are dropped. The five left form three batches: one white, three
  // atlas quads, and one atlas quad with its own clip.
  EXPECT_EQ(rs->last_frame().overlay_quads, 5);
  EXPECT_EQ(rs->last_frame().draw_calls, 1 + 3);  // sky + three batches
  EXPECT_EQ(rs->last_frame().triangles, 1 + 5 * 2);

  // The provider still names this texture, so it is destroyed only after the last step.
  rs->destroy_texture(atlas);
  EXPECT_FALSE(rs->has_texture(atlas));
}

TEST_F(NullBackendTest, RendererTracksItsPrimitiveWhenChangedFromCode) {
  add_camera("cam", {0, 0, 0});
  MeshRenderer& r = add_mesh("thing", Shape::Box, {0, 0, 10});
  w.step(0.02f);
  EXPECT_EQ(rs->last_frame().triangles, 1 + kBox);
  // The fields are written directly, with no call to announce the change, so the renderer has to
  // notice it by the next step. With 8 segments and 4 rings, the two pole bands give 8 triangles
  // each and the two middle bands 16 each, 48 in all.
  r.primitive.shape = Shape::Sphere;
  r.primitive.segments = 8;
  r.primitive.rings = 4;
  w.step(0.02f);
  EXPECT_EQ(rs->last_frame().triangles, 1 + 8 * (2 * 4 - 2));
}

TEST_F(NullBackendTest, SceneFileBuildsRenderComponentsAndRejectsBadFields) {
  TempAssets dir;
  dir.write("scenes/inline.json", R"({"objects": [
    {"name": "cam", "tag": "MainCamera", "components": [{"type": "Camera", "field_of_view": 40, "clear_flags": "color"}]},
    {"name": "sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "intensity": 1.2}]},
    {"name": "env", "components": [{"type": "RenderSettings", "fog": true, "fog_density": 0.02}]},
    {"name": "rock", "position": [0, 0, 12], "components": [
      {"type": "MeshRenderer", "primitive": {"shape": "sphere", "segments": 8, "rings": 4}, "color": "#808080"}]}
  ]})");
  // The root must point at the temporary tree before the scene is loaded by its bare name.
  w.assets().set_root(dir.root);
  w.load_scene("inline");
  Camera* cam = Camera::main(w);
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->field_of_view, 40);
  EXPECT_EQ(cam->clear_flags, ClearFlags::Color);
  ASSERT_NE(RenderSettings::find(w), nullptr);
  EXPECT_TRUE(RenderSettings::find(w)->fog);
  ASSERT_NE(Light::main(w), nullptr);
  EXPECT_FLOAT_EQ(Light::main(w)->intensity, 1.2f);
  w.step(0.02f);
  EXPECT_EQ(rs->last_frame().draw_calls, 1);  // colour clear: no sky, one sphere
  // The sphere has 8 segments and 4 rings, which gives 8 * (2 * 4 - 2) = 48 triangles.
  EXPECT_EQ(rs->last_frame().triangles, 8 * 6);

  struct Bad {
    const char* component;
    const char* message;
  };
  const Bad bads[] = {
      {R"({"type": "MeshRenderer", "primitive": {"shape": "donut"}})", "unknown shape 'donut'"},
      {R"({"type": "MeshRenderer", "primitive": {"shape": "box", "radius": -1}})", "radius must be above 0"},
      {R"({"type": "MeshRenderer", "primitive": {"shape": "box", "colour": 1}})", "unknown key 'colour'"},
      {R"({"type": "MeshRenderer", "primitive": {"shape": "capsule", "rings": 5}})", "even number of rings"},
      {R"({"type": "MeshRenderer", "material": "materials/does_not_exist"})", "does_not_exist"},
      {R"({"type": "Camera", "clear_flags": "skybox"})", "clear flags must be"},
      {R"({"type": "ParticleEffect", "preset": "confetti"})", "unknown particle preset 'confetti'"},
      {R"({"type": "ParticleEffect", "rate": "fast"})", "expected a number"},
  };
  // Each row is wrapped in the same one-object scene, so the component is the only thing that
  // differs. The error must give the reason, the file and the object's name, because a scene
  // author needs all three to find the mistake.
  for (const Bad& b : bads) {
    dir.write("scenes/bad.json",
              std::string(R"({"objects": [{"name": "thing", "components": [)") + b.component + "]}]}");
    try {
      w.load_scene("bad");
      ADD_FAILURE() << "accepted " << b.component;
    } catch (const LoadError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(b.message), std::string::npos) << what;
      EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
      EXPECT_NE(what.find("thing"), std::string::npos) << what;
    }
    // The next row overwrites the same file, so nothing read from the old text may be kept.
    w.assets().clear_cache();
  }
  EXPECT_EQ(w.active_scene(), "inline");  // a bad file never replaces the running scene
}

}  // namespace
}  // namespace render_test
