/*
 * Adds up the distances between neighbouring corners; fewer than two corners give 0.
 */
#include "engine/nav/nav_mesh.h"

namespace eng {

float NavPath::length() const {
  float d = 0;
  for (size_t i = 1; i < corners.size(); ++i) d += distance(corners[i - 1], corners[i]);
  return d;
}

}  // namespace eng
