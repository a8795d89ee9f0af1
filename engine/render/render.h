#pragma once
// The render module in one include. A cheat sheet:
//
// Components (scene files name them by these types):
//   Camera          field_of_view (vertical degrees), near_clip, far_clip, culling_mask (layer
//                   bits, 0 = nothing), depth (draw order), clear_flags ("sky", "color",
//                   "depth_only", "nothing"), background_color, rect. Camera::main() is the enabled
//                   camera on the object tagged "MainCamera". screen_point_to_ray,
//                   viewport_point_to_ray, world_to_screen_point, screen_to_world_point.
//   MeshRenderer    mesh (a .gltf/.glb id) or primitive (see primitives.h), material, color,
//                   cast_shadows, receive_shadows.
//   Light           the directional sun: color, intensity; shines along its object's forward.
//   RenderSettings  ambient_color, fog, fog_color, fog_density, sky gradient or sky material,
//                   sky_rotation.
//   ParticleEffect  preset + fields; play(), stop(), is_playing().
//   CameraShake     enabling it plays one shake, then it disables itself.
// Assets: Mesh (glTF), Material (JSON), Texture (PNG/JPG).
// Services: RenderSystem::of(world) (backend, viewport, frame stats, Renderer2D for the
// interface), GlesBackend, NullBackend, OffscreenContext, write_png, capture_frames_to_png.
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/draw_2d.h"
#include "engine/render/gles_backend.h"
#include "engine/render/image_io.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/particle_effect.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture.h"
