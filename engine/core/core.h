#pragma once
// Everything a component needs from the core, in one include. A cheat sheet:
//
//   class crate : public eng::Component {                   // a component describes itself once:
//     ENGINE_COMPONENT(crate)                               //   fields for scene files, ops for
//    public:                                                //   messages and delayed calls
//     float health = 10;
//     void damage_is(float d);
//     static void describe(eng::TypeBuilder<crate>& t) { t.field("health", &crate::health); t.op("damage_is", &crate::damage_is); }
//   };
//   ENGINE_REGISTER(crate)                                  // in the .cpp
//
//   eng::Object& o = world.create("crate", parent);         // objects: transform, name, tag, layer
//   o.set_tag("Enemy"); o.set_position({0, 1, 5}); o.set_active(false);
//   auto* c = o.add_component<crate>();                     // typed lookups: get_component<T>(),
//   world.destroy(o, 2.f);                                  //   get_component_in_children<T>()...
//   eng::Ref<eng::Object> held = &o;                        // weak handle: null once destroyed
//
//   world.find_with_tag("Player"); world.find_all_with_tag("enemy_soldier");
//   o.send_message("damage_is", eng::arg(10));              // every component with that op
//   world.send_to_tagged("ingamegui", "refresh_values");    // the object with that tag, if any
//   o.find_component("heli_controller");                    // by registered type name (another
//   o.call("heli_controller", "damage_is", eng::arg(5.f));  //   area whose header is not ours)
//
//   start_routine(wait_then_fire());                        // eng::Routine with co_await
//   co_await eng::WaitSeconds{2};  co_await eng::NextFrame{};  co_await eng::WaitWhile{cond};
//   invoke("send_msg_for_game_end", 2);                     // delayed call by operation name
//
//   eng::Time::delta_time(); eng::Time::set_time_scale(0);  // scaled game time, 0.02 s physics
//   eng::Random::range(3, 6);                               // ints [a, b); floats [a, b] inclusive
//   eng::Instance<game_data>();                             // singleton: one in scene or made once
//   world.load_scene("main_menu"); world.load_scene_async("assult_scene");  // JSON under assets/
//   world.assets().json("levels/level_3");                  // assets by id, loaded once
//   eng::log::info("..."); eng::log::print("game line");
//
// The frame order is written at the head of world.h.
#include "engine/core/asset_db.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/saturating.h"
#include "engine/core/scene_io.h"
#include "engine/core/singleton.h"
#include "engine/core/template_on_activate.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
