#pragma once
// Headless pictures of a running world: the frames are drawn by the GLES backend on an
// OffscreenContext and the last one is written as a PNG. For --screenshot style tooling.
#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/render/draw_2d.h"

namespace eng::render {

struct ScreenshotOptions {
  int width = 1280;
  int height = 720;
  int frames = 1;  // frames stepped before the picture (the last one is kept)
  float dt = 1.f / 60.f;
};

// Steps the world `frames` times with real drawing, returns the last frame's pixels. The world's
// previous backend and viewport come back afterwards; if that backend draws into a window's
// context, make that context current again before the next frame. Returns an empty image and
// fills `error` when no offscreen context can be made or the shaders fail.
Image capture_frames(World& w, const ScreenshotOptions& options, std::string* error = nullptr);
// capture_frames, then write_png.
bool capture_frames_to_png(World& w, const ScreenshotOptions& options, const std::filesystem::path& out,
                           std::string* error = nullptr);

}  // namespace eng::render
