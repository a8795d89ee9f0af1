#pragma once
// Navigation: a walkable surface baked from level geometry, and agents that walk on it.
//
// Build time (plain data in, plain bytes out; no world involved):
//   NavBuildInput   triangles in world space, walkable or obstacle, plus solids   nav_build_input.h
//   NavShape        box / plane / heightfield / mesh, turned into bake input      nav_shape.h
//   NavGeometry     a JSON document of shapes, loaded by asset id                  nav_geometry.h
//   bake_nav_mesh   NavBuildInput + NavBakeSettings -> NavMeshData (tiles)         nav_bake.h
//   NavMeshData     the baked tiles as bytes; to_bytes / from_bytes               nav_mesh_data.h
//
// Run time:
//   NavMesh         loaded surface: nearest point, connected, find_path           nav_mesh.h
//   NavCrowd        the agents walking on one NavMesh (slots, no objects)          nav_crowd.h
//
// In a scene:
//   NavSurface      marker: its object's shape goes into the bake                  nav_surface.h
//   NavMeshAgent    walks its object to a destination                             nav_agent.h
//   NavBakedScene, NavBakedSurface  surfaces baked with the content, loaded from files  nav_baked_surface.h
//   NavSystem       bakes on scene load (or bake_now), steps the crowd at frame
//                   step 6 by the scaled frame time                               nav_system.h
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_baked_surface.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_shape.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_system.h"
