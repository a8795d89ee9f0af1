/*
 * Shader sources for meshes, sky, billboards and interface quads, a vertex and a fragment stage
 * for each. They carry no version line because GlProgram puts the one for GLES or desktop GL in
 * front, so the text has to be valid in both. Input locations must match the vertex layouts set up
 * by GlesBackend, and uniform names must match the strings it looks up. The sky and billboard
 * vertex stages compute corners from gl_VertexID, so their draws need no corner data.
 */
#include "engine/render/internal/gles_shaders.h"

namespace eng::render::shaders {

// Lit surfaces, with optional travelling waves for water. Waves are three sine trains in object
// space; their slopes give the normal analytically, so no normal map is needed.
const char* const kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform vec2 u_tiling;
uniform vec3 u_waves;  // amplitude, wavelength, speed
uniform float u_time;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;

void main() {
  vec3 p = a_position;
  vec3 n = a_normal;
  if (u_waves.x > 0.0) {
    float k = 6.2831853 / u_waves.y;
    vec2 dirs[3] = vec2[3](vec2(1.0, 0.0), vec2(0.6, 0.8), vec2(-0.7071, 0.7071));
    float scale[3] = float[3](1.0, 0.55, 0.3);
    float freq[3] = float[3](1.0, 1.7, 2.9);
    float h = 0.0;
    vec2 slope = vec2(0.0);
    for (int i = 0; i < 3; ++i) {
      float ki = k * freq[i];
      float ai = u_waves.x * scale[i];
      float phase = ki * dot(dirs[i], p.xz) - ki * u_waves.z * u_time;
      h += ai * sin(phase);
      slope += ai * ki * cos(phase) * dirs[i];
    }
    p.y += h;
    n = normalize(vec3(-slope.x, 1.0, -slope.y));
  }
  vec4 world = u_model * vec4(p, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * n;
  v_uv = a_uv * u_tiling;
  gl_Position = u_view_projection * world;
}
)";

// The light direction points away from the light, hence the minus sign in the diffuse term. Back
// faces flip the normal so double-sided surfaces are lit from both sides; this relies on the
// winding draw_mesh sets with glFrontFace. Unlit surfaces skip lighting but still take fog. Fog
// keeps exp(-d * d) of the surface colour, where d is distance times density: density 0.01 at
// distance 100 gives d = 1 and keeps about 37 percent. Alpha is not changed by light or fog.
const char* const kMeshFragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform int u_lit;
uniform float u_specular;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_eye;
uniform vec4 u_fog;  // colour, density (0: no fog)
out vec4 frag_color;

void main() {
  vec4 base = u_color * texture(u_texture, v_uv);
  vec3 rgb = base.rgb;
  if (u_lit != 0) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -u_light_direction), 0.0);
    rgb *= u_ambient + u_light_color * diffuse;
    if (u_specular > 0.0) {
      vec3 to_eye = normalize(u_eye - v_world);
      vec3 mirror = reflect(u_light_direction, n);
      rgb += u_light_color * u_specular * pow(max(dot(mirror, to_eye), 0.0), 60.0);
    }
  }
  if (u_fog.a > 0.0) {
    float d = length(v_world - u_eye) * u_fog.a;
    rgb = mix(u_fog.rgb, rgb, exp(-d * d));
  }
  frag_color = vec4(rgb, base.a);
}
)";

// One triangle covering the screen; each pixel looks up the sky in its view direction.
const char* const kSkyVertex = R"(
precision highp float;
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far ends of the view and takes the direction between them.
// In the panorama, with no rotation, +Z falls in the middle (u = 0.5), +X at u = 0.75 and straight
// up at v = 1. Level 0 is read explicitly because u jumps from 1 to 0 behind the viewer, and
// automatic mip selection would show a seam there. Without a texture, the square root makes the
// gradient change fastest near the horizon: a height of 0.25 is already halfway to the top colour.
const char* const kSkyFragment = R"(
precision highp float;
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform int u_textured;
uniform sampler2D u_panorama;
uniform float u_rotation;  // radians about +Y
out vec4 frag_color;

void main() {
  vec4 a = u_inverse_view_projection * vec4(v_ndc, -1.0, 1.0);
  vec4 b = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 rgb;
  if (u_textured != 0) {
    float c = cos(u_rotation), s = sin(u_rotation);
    vec3 d = vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);
    vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, asin(clamp(d.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    rgb = textureLod(u_panorama, uv, 0.0).rgb;
  } else if (dir.y >= 0.0) {
    rgb = mix(u_horizon, u_top, sqrt(dir.y));
  } else {
    rgb = mix(u_horizon, u_bottom, sqrt(-dir.y));
  }
  frag_color = vec4(rgb, 1.0);
}
)";

// Camera-facing quads, one instance per particle; the corner comes from the vertex number.
const char* const kBillboardVertex = R"(
precision highp float;
layout(location = 0) in vec4 a_center_size;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_projection;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
out vec2 v_corner;
out vec4 v_color;
out vec3 v_world;

void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vec3 world = a_center_size.xyz + (u_camera_right * corner.x + u_camera_up * corner.y) * (0.5 * a_center_size.w);
  v_corner = corner;
  v_color = a_color;
  v_world = world;
  gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// Shapes the square into a soft disc: full strength up to 0.35 of the way from centre to edge,
// fading to nothing at 1. The corners lie at about 1.41, so they are discarded along with other
// nearly invisible pixels. The output matches the blend factors in draw_billboards, which expect
// colour already multiplied by alpha.
const char* const kBillboardFragment = R"(
precision highp float;
in vec2 v_corner;
in vec4 v_color;
in vec3 v_world;
uniform vec3 u_eye;
uniform vec4 u_fog;
uniform int u_additive;
out vec4 frag_color;

void main() {
  float soft = 1.0 - smoothstep(0.35, 1.0, length(v_corner));
  float alpha = v_color.a * soft;
  if (alpha <= 0.002) discard;
  vec3 rgb = v_color.rgb;
  float visibility = 1.0;
  if (u_fog.a > 0.0) {
    float d = length(v_world - u_eye) * u_fog.a;
    visibility = exp(-d * d);
  }
  // Premultiplied: additive glows fade out in fog, blended smoke takes on the fog colour.
  if (u_additive != 0) {
    frag_color = vec4(rgb * alpha * visibility, 0.0);
  } else {
    rgb = mix(u_fog.rgb, rgb, visibility);
    frag_color = vec4(rgb * alpha, alpha);
  }
}
)";

// Interface quads in window pixels. Fills hide part of a quad by position (horizontal, vertical)
// or by angle around its centre (radial), measured in the quad's own 0..1 square.
const char* const kOverlayVertex = R"(
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_fill;  // mode, amount, origin, clockwise
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec4 v_fill;

void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_fill = a_fill;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode numbers follow the order of the Fill enum, and adding 0.5 before truncating rounds
// interpolated values to the nearest whole number. Radial fills measure the angle swept from the
// origin side and wrap it into one full turn. For a clockwise fill from the bottom, a pixel
// straight left of the centre has swept a quarter turn, so it shows only when amount is above
// 0.25. Comparing with >= means amount 0 hides the whole quad.
const char* const kOverlayFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec4 v_fill;
uniform sampler2D u_texture;
out vec4 frag_color;

void main() {
  int mode = int(v_fill.x + 0.5);
  float amount = v_fill.y;
  int origin = int(v_fill.z + 0.5);
  bool hidden = false;
  if (mode == 1) {
    float x = origin == 1 ? 1.0 - v_local.x : v_local.x;
    hidden = x >= amount;
  } else if (mode == 2) {
    float y = origin == 1 ? 1.0 - v_local.y : v_local.y;
    hidden = y >= amount;
  } else if (mode == 3) {
    vec2 d = v_local - 0.5;
    float start = origin == 0 ? -1.5707963 : origin == 1 ? 0.0 : origin == 2 ? 1.5707963 : 3.1415927;
    float a = atan(d.y, d.x);
    float swept = v_fill.w > 0.5 ? start - a : a - start;
    swept = mod(swept + 12.566371, 6.2831853);
    hidden = swept >= amount * 6.2831853;
  }
  if (hidden) discard;
  frag_color = v_color * texture(u_texture, v_uv);
}
)";

}  // namespace eng::render::shaders
