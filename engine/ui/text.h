#pragma once
// A label: UTF-8 text in a font (a fontconfig family name, "DejaVu Sans" by default, or a font file
// among the assets), a size in canvas units, an alignment in its rectangle, a colour, and optional
// word wrapping at the rectangle's width. Glyphs are rasterised at the size the text really has on
// screen, so labels stay sharp at every canvas scale. Texts are not raycast targets by default.
// `right_to_left` texts are written in logical order and shaped for the screen when drawn (see
// bidi.h): for a label that is always in a right-to-left script, such as a language's own name.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace eng::ui {

class Text : public Graphic {
  ENGINE_COMPONENT(Text)
 public:
  Text() { raycast_target = false; }

  std::string text;
  std::string font = "DejaVu Sans";
  int font_size = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float line_spacing = 1.f;
  bool right_to_left = false;

  // The layout of the last draw (pixels, relative to the pivot, before rotation).
  const TextLayout& last_layout() const { return cache_.layout; }

  void emit(DrawContext& dc) override;
  static void describe(TypeBuilder<Text>& t);

 private:
  struct Cache {
    std::string text, font;
    int pixel_size = -1;
    Rect box;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float line_spacing = 1;
    bool right_to_left = false;
    bool mirrored = false;
    TextLayout layout;
  };
  Cache cache_;
};

// Adds the glyph quads of a layout made in pixels relative to `world`'s origin.
void emit_text_layout(UiSystem& ui, render::DrawList2D& out, const TextLayout& layout, const Affine2& world,
                      Color color, const DrawContext* clip_from);

}  // namespace eng::ui
