#pragma once
// GLSL sources of the GLES backend. Written in GLSL ES 3.00 without a #version line; the backend
// puts "#version 300 es" or "#version 330 core" in front, so one source serves a GLES 3 context
// and a desktop GL 3.3+ core context alike.
namespace eng::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace eng::render::shaders
