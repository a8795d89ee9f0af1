#pragma once
// Turning the overlay's quads into draw calls: neighbours that share a texture and a clip
// rectangle go out together. Shared by every backend so they all count alike.
#include <array>
#include <vector>

#include "engine/render/backend.h"

namespace eng::render {

// Removes quads that would show nothing (transparent, empty, filled to 0).
void drop_hidden(DrawList2D& list);
std::vector<OverlayBatch> batch_overlay(const DrawList2D& list);
// The four corners of a quad after its rotation, counter-clockwise from min: (min.x, min.y),
// (max.x, min.y), (max.x, max.y), (min.x, max.y).
std::array<Vec2, 4> quad_corners(const Quad2D& q);

}  // namespace eng::render
