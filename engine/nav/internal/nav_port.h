/*
 * Declares the C functions through which the browser build loads a baked mesh, queries it and runs
 * a crowd on it. The mesh handle comes first: the point and path queries take it, and so does the
 * creation of a crowd. Agents are then addressed by crowd handle and slot. Arguments are plain
 * numbers and raw pointers, so no C++ type has to cross into the module.
 */
#pragma once
// The browser build's navigation backend: calls into the page's WebAssembly navigation module
// (web/nav_port.js). Handles are positive; 0 is "none". Pointers are into this program's memory.
#include <cstdint>

extern "C" {
// `tiles` and `sizes` are parallel arrays of `count` entries, one per baked tile.
int sniper_nav_mesh_create(const float* origin, float tile_width, float tile_depth, int max_tiles, int max_polys,
                           const uint8_t* const* tiles, const uint32_t* sizes, int count, int* info);
void sniper_nav_mesh_destroy(int mesh);
int sniper_nav_nearest(int mesh, const float* p, const float* half_extents, float* out, uint32_t* out_ref);
// Polygon refs are 32 bits wide, which is why the baker limits the bits spent on tile and polygon
// numbers.
int sniper_nav_connected(int mesh, uint32_t a, uint32_t b);
int sniper_nav_find_path(int mesh, uint32_t a_ref, uint32_t b_ref, const float* a, const float* b, uint32_t* out,
                         int max, int* flags);
int sniper_nav_closest_on_poly(int mesh, uint32_t ref, const float* p, float* out);
int sniper_nav_straight_path(int mesh, const float* start, const float* end, const uint32_t* polys, int count,
                             float* out, int max);

int sniper_nav_crowd_create(int mesh, int max_agents, float max_radius, float vel_bias, int divs, int rings,
                            int depth, const int* layout);
void sniper_nav_crowd_destroy(int crowd);
int sniper_nav_crowd_add(int crowd, const float* position, const float* params, int update_flags);
void sniper_nav_crowd_set_params(int crowd, int slot, const float* params, int update_flags);
void sniper_nav_crowd_remove(int crowd, int slot);
int sniper_nav_crowd_request_move(int crowd, int slot, uint32_t ref, const float* position);
void sniper_nav_crowd_reset_move(int crowd, int slot);
void sniper_nav_crowd_update(int crowd, float dt);
int sniper_nav_crowd_active_count(int crowd);
int sniper_nav_crowd_agent(int crowd, int slot, float* f, int32_t* i, uint32_t* path, int max);
void sniper_nav_crowd_halt(int crowd, int slot);
void sniper_nav_crowd_nudge(int crowd, int slot, const float* position, const float* half_extents);
}
