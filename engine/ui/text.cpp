/*
 * Draws a label by laying its string out as placed glyphs and turning those into textured quads.
 * Text::emit rebuilds the cached layout only when one of its inputs or the atlas generation
 * changes, then emit_text_layout applies the current transform and colour. Moving, turning or
 * recolouring a label therefore needs no new layout, while a change of scale can.
 */
#include "engine/ui/text.h"

#include <cctype>
#include <cmath>

#include "engine/ui/bidi.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

ENGINE_REGISTER(Text)

namespace {

// In a mirrored layout a caption made only of marks ("<", ">", "(") points the way the screen now
// reads: a "next" arrow that moved to the left edge points left. Anything with a letter, a digit
// or a character beyond ASCII is left as written (words are shaped by their own direction).
std::string mirrored_marks(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    auto u = static_cast<unsigned char>(c);
    // Returns the untouched input, dropping swaps already made: "<<" becomes ">>", but "< 3" stays
    // as it is.
    if (u >= 0x80 || std::isalnum(u)) return s;
    switch (c) {
      case '<': c = '>'; break;
      case '>': c = '<'; break;
      case '(': c = ')'; break;
      case ')': c = '('; break;
      case '[': c = ']'; break;
      case ']': c = '['; break;
      case '{': c = '}'; break;
      case '}': c = '{'; break;
      default: break;
    }
  }
  return out;
}

}  // namespace

void Text::describe(TypeBuilder<Text>& t) {
  t.base<Graphic>();
  t.field("text", &Text::text);
  t.field("font", &Text::font);
  t.field("font_size", &Text::font_size);
  t.field("alignment", &Text::alignment);
  t.field("wrap", &Text::wrap);
  t.field("line_spacing", &Text::line_spacing);
  t.field("right_to_left", &Text::right_to_left);
}

void emit_text_layout(UiSystem& ui, render::DrawList2D& out, const TextLayout& layout, const Affine2& world,
                      Color color, const DrawContext* clip_from) {
  if (layout.glyphs.empty() || color.a <= 0.f) return;
  const GlyphAtlas& atlas = ui.fonts().atlas();
  // Turns atlas texels into 0 to 1 texture coordinates; one size serves both axes.
  const float inv = 1.f / static_cast<float>(atlas.size());
  float rot = world.rotation_deg();
  // Upright text sits on whole pixels so glyphs are not smeared across two.
  Vec2 origin = world.origin;
  // The turn is set to exactly zero because the quads then use a rounded origin while their pivot
  // stays unrounded, which matters only under rotation.
  if (std::fabs(rot) < 1e-3f) origin = glm::round(origin), rot = 0.f;
  render::TextureId tex = ui.atlas_texture();
  for (const PlacedGlyph& g : layout.glyphs) {
    render::Quad2D q;
    q.min = origin + g.rect.min;
    q.max = origin + g.rect.max;
    // Glyphs are placed as if upright and share this pivot, so a rotated label turns as one piece.
    q.pivot = world.origin;
    q.rotation_deg = rot;
    q.color = color;
    q.texture = tex;
    Vec2 size = g.rect.size();
    q.uv_min = Vec2(static_cast<float>(g.atlas_x), static_cast<float>(g.atlas_y)) * inv;
    // The glyph's pixel size doubles as its size in the atlas, one texel to a pixel.
    q.uv_max = (Vec2(static_cast<float>(g.atlas_x), static_cast<float>(g.atlas_y)) + size) * inv;
    // Clipping takes the quad once its corners and texture coordinates are both set.
    if (clip_from) apply_clip(q, *clip_from);
    out.quads.push_back(q);
  }
}

void Text::emit(DrawContext& dc) {
  if (text.empty()) return;
  Font* f = dc.ui.fonts().get(font, &world().assets());
  if (!f) return;
  Vec2 s = dc.world.scale();
  // A negative scale would give a negative font size and a box with min above max.
  Vec2 sa = glm::abs(s);
  // The vertical scale alone sets the glyph size: 14 at scale 1.5 gives 21 pixels. A size that
  // rounds to 0 draws nothing.
  int px = static_cast<int>(std::lround(static_cast<float>(font_size) * sa.y));
  if (px <= 0) return;
  Rect box{dc.rect.min * sa, dc.rect.max * sa};
  // Read before the layout is made: if that work advances the generation, the stored number is
  // already old and the next draw lays out again.
  uint64_t gen = dc.ui.fonts().atlas().generation();
  TextAnchor drawn_alignment = dc.mirrored ? mirrored_anchor(alignment) : alignment;
  if (cache_.layout.atlas_generation != gen || cache_.pixel_size != px || cache_.text != text || cache_.font != font ||
      !(cache_.box == box) || cache_.alignment != drawn_alignment || cache_.wrap != wrap ||
      cache_.line_spacing != line_spacing || cache_.right_to_left != right_to_left || cache_.mirrored != dc.mirrored) {
    // The key keeps the text as written, not as shaped, so an unchanged label is recognised
    // without shaping it again.
    cache_.text = text;
    cache_.font = font;
    cache_.pixel_size = px;
    cache_.box = box;
    cache_.alignment = drawn_alignment;
    cache_.wrap = wrap;
    cache_.line_spacing = line_spacing;
    cache_.right_to_left = right_to_left;
    cache_.mirrored = dc.mirrored;
    // Right-to-left shaping takes precedence, so such a text never goes through mirrored_marks,
    // even in a mirrored layout.
    std::string shown = right_to_left ? shape_right_to_left(text) : dc.mirrored ? mirrored_marks(text) : text;
    cache_.layout = layout_text(*f, shown, px, box, drawn_alignment, wrap,
                                line_spacing);
    cache_.layout.atlas_generation = gen;
  }
  emit_text_layout(dc.ui, dc.out, cache_.layout, dc.world, drawn_color(), &dc);
}

}  // namespace eng::ui
