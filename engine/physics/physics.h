#pragma once
// Physics in one include. A cheat sheet:
//
//   auto& physics = eng::PhysicsSystem::of(world);        // installed on first use
//   physics.set_gravity({0, -9.81f, 0});
//
//   Object& crate = world.create("crate");
//   crate.add_component<eng::BoxCollider>()->size = {1, 1, 1};
//   auto* body = crate.add_component<eng::RigidBody>();   // dynamic; set_kinematic(true) to animate
//   body->add_force({0, 0, 50}, eng::ForceMode::Impulse);
//   body->add_explosion_force(800, blast_centre, 15, 1);
//
//   auto* trigger = zone.add_component<eng::SphereCollider>();
//   trigger->is_trigger = true;                           // on_trigger_enter/exit(Object&)
//
//   if (auto hit = physics.raycast(eye, aim * 1000.f, 1500, ~eng::layer_bit(8)))
//     hit->collider_object ... hit->point, hit->normal, hit->distance
//   for (eng::Object* o : physics.overlap_sphere(centre, 15)) ...
//
//   soldier.add_component<eng::Ragdoll>();                // bones kinematic while animated
//   soldier.get_component<eng::Ragdoll>()->go_limp();     // falls as it was moving
//
// Components get on_collision_enter/exit(const Collision&) and on_trigger_enter/exit(Object&)
// after the physics step (see physics_system.h for the step order).
#include "engine/physics/colliders.h"
#include "engine/physics/mesh_colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/ragdoll.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigid_body.h"
