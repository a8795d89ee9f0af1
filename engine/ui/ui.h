#pragma once
// The interface layer in one include.
//
//   Canvas          root of an interface, scaled from a 1280 x 720 landscape reference
//   RectTransform   anchors, pivot, anchored position, size delta -> pixel rectangles
//   Panel           show / hide groups of objects (the object's active flag)
//   Image           colour, sprite, horizontal / vertical / radial fills, touch events
//   Text            FreeType text in a fontconfig family, aligned, wrapped; a glyph the family
//                   lacks comes from whichever installed font fontconfig finds for it
//   shape_right_to_left   Arabic joining and screen order for right-to-left texts (FriBidi)
//   Button          click listeners, held state, pressed tint
//   Slider          0..1 value, change event that never re-enters itself endlessly
//   ScrollList      dragged viewport with drag-begin event and inertia
//   DebugOverlay    development lines with a "Clear" button
//   UiSystem        layout, touch routing (frame step 1, after Input), 2D draw list (step 9)
//
// Building an interface in code:
//   auto& root = world.create("hud");
//   root.add_component<eng::ui::Canvas>();
//   auto& fire = world.create("fire", &root);
//   fire.add_component<eng::ui::RectTransform>()->set_anchors({1, 0}, {1, 0}).set_position({-120, 120});
//   fire.add_component<eng::ui::Image>();
//   auto* b = fire.add_component<eng::ui::Button>();
//   b->on_click.add([] { ... });                 // or: if (b->is_held()) shoot();
#include "engine/ui/bidi.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_system.h"
