// The shot of a Gun: the fire gate, the centre ray, sorting what was hit, the visible bullet and
// the miss penalty.
#include "engine/physics/physics_system.h"
#include "engine/platform/prefs_store.h"
#include "engine/physics/rigid_body.h"
#include "game/audio/interactive_sound_player.h"
#include "game/enemies/enemy_damage.h"
#include "game/player/FPSController.h"
#include "game/player/bullet_manager.h"
#include "game/player/Gun.h"
#include "game/player/player_bullet_mover.h"
#include "game/player/rotate.h"
#include "game/session/GameManager.h"
#include "game/names.h"

namespace game {

namespace {
// Added to the gun's own damage: with gun_damage at 40, a head hit on an enemy carries 140 and a
// body hit 40.
constexpr float kHeadShotBonus = 100.f;
constexpr float kHorseDamage = 1000.f;
constexpr float kLauncherKill = 15000.f;
constexpr float kAimScatter = 0.35f;
constexpr float kBlindShotReach = 150.f;
// Two misses in a row after the alarm cost the sniper this much health (less from level 8 on).
constexpr float kMissPenaltyEarly = 12.f, kMissPenaltyLate = 6.f;
constexpr int kLatePenaltyLevel = 8;
}  // namespace

Gun::Aim Gun::centre_ray() const {
  Aim aim;
  eng::render::Camera* cam = eng::render::Camera::main(world());
  if (!cam) return aim;
  eng::render::Ray ray = cam->screen_point_to_ray(eng::Vec3(screen_width_mid, screen_height_mid, 0.f));
  // The mask leaves out the player's own layer, as the weapon in front of the camera could
  // otherwise stop the ray.
  auto hit = eng::PhysicsSystem::of(world()).raycast(ray.origin, ray.direction * 1000.f, kRayReach,
                                                      ~eng::layer_bit(kPlayerLayer));
  if (!hit) return aim;
  aim.hit = true;
  aim.point = hit->point;
  aim.object = hit->object;
  return aim;
}

void Gun::Shoot() {
  // With FireRate 0.2 shots are more than 0.2 seconds apart, at most five a second. The gun must
  // also be in kReady with a round in AmmoIn, which holds off fire during cooldown, bolt and
  // reload.
  if (!Active || !(eng::Time::time() > timefire + FireRate) || gunState != kReady || AmmoIn <= 0) return;

  if (FPSmotor) FPSmotor->Stun(KickPower);
  play_sound(SoundGunFire);
  if (is_rocket_launcher) {
    eng::set_active(rocket, false);
    send_to_gui("rocket_used");
  }
  if (SemiAuto && crosshair)
    if (auto* pulse = crosshair->object().get_component<eng::ClipAnimation>()) pulse->set_enabled(true);
  // Every rifle shows its flash, a bolt action as well: the shot has to be seen leaving the muzzle.
  if (!is_rocket_launcher) start_routine(muzzle_flash());

  Aim aim = centre_ray();
  // A shot that hits nothing only draws a tracer: it raises no alarm and does not count as a miss.
  if (!aim.hit) {
    fire_tracer();
  } else {
    if (eng::prefs().get_int(keys::tut) == 4) world().send_to_tagged(tags::tutorial, "complete_tut");
    // The first shot to hit anything, even scenery, raises the alarm for the level.
    if (!flag_alarmed) {
      flag_alarmed = true;
      alarm_enemies();
    }
    eng::Ref<eng::Object> g = aim.object;
    float damage = 0;
    // classify_hit may move g from the part that was hit to the root and fills in damage, so it
    // has to run before the launch. A miss still sends a bullet, with damage 0.
    if (classify_hit(g, aim.point, damage)) launch_bullet(g, aim.point, damage);
    // Comes after the sorting, so that this shot is already in the count of misses.
    miss_penalty();
  }

  if (is_machine_gun) spin_barrel(1.f, 50.f);
  // Lets the coming bolt cycle throw out one case.
  boltout = false;
  if (eng::ClipAnimation* a = clips()) {
    a->stop();
    a->play(ShootPose);
  }
  timefire = cooldowntime = eng::Time::time();

  // A bolt action spends its chambered round and cools down. A semi-automatic stays in kReady, so
  // FireRate alone spaces its shots.
  if (!SemiAuto) {
    gunState = kCoolingDown;
    AmmoIn -= 1;
  } else {
    eject_case();
    // Clip is tested before it is lowered, because the round just fired was already chambered. A
    // full clip of 30 therefore gives 31 shots before the reload is requested.
    if (Clip < 1) {
      gunState = kReloadRequested;
    } else {
      AmmoIn = clip_size_bullets;
      bullet_fired();
      Clip -= 1;
    }
  }
  bullet_fired();
}

void Gun::fire_tracer() {
  if (!Bullets) return;
  eng::render::Camera* cam = eng::render::Camera::main(world());
  if (!cam) return;
  // The tracer starts on the near plane at the centre of the screen, so it leaves along the line
  // of sight and not from the muzzle.
  eng::Vec3 at = cam->screen_to_world_point(eng::Vec3(screen_width_mid, screen_height_mid, cam->near_clip));
  eng::Object& tracer = world().instantiate(*Bullets, at, eng::look_rotation(cam->object().forward()));
  world().destroy(tracer, LifeTimeBullet);
}

bool Gun::decisive_kill() const {
  // The last soldier standing gets the golden shot.
  return eng::Instance<bullet_manager>()->should_golden_bullet();
}

// g and damage are results as well as inputs. Damage adds up over the branches, and a hit that
// counts sets cons_bullet_miss back to 0, so only misses in a row build up.
bool Gun::classify_hit(eng::Ref<eng::Object>& g, const eng::Vec3& p, float& damage) {
  bool miss = false;
  if (g->compare_tag(tags::head)) {
    if (head_shot_obj) {
      // While the tag is cleared, another hit on this head is sorted by its root and earns body
      // damage only.
      g->set_tag(eng::kUntagged);  // the same head never counts twice
      head_shot_count += 1;
      head_shot_obj->set_active(true);
      if (sound_player) sound_player->play_head_shot();
    } else {
      eng::log::print("head shot blip is missing");
    }
    g = &g->root();
    cons_bullet_miss = 0;
    damage = kHeadShotBonus;
  }

  // The head branch may have moved g to the root by now, so both the object's own tag and its
  // root's are checked.
  bool soldier = g->compare_tag(tags::enemy_soldier) || eng::root_tagged(*g, tags::enemy_soldier);
  // Tested before the soldier branches, so a blocker carried by a soldier stops the shot and
  // counts as a miss.
  if (g->compare_tag(tags::blocker)) {
    miss = true;
  } else if (soldier && decisive_kill() && (is_rocket_launcher || golden_bullet_obj)) {
    // The launcher deals its damage at once, and the visible bullet still follows.
    if (is_rocket_launcher) {
      if (auto* d = g->root().get_component_in_children<enemy_damage>(true))
        d->damage_is(kLauncherKill);
    } else {
      launch_golden_bullet(*g, p);
      return false;
    }
  } else if (g->compare_tag(tags::enemy) || soldier) {
    // Without a golden bullet template the decisive kill is an ordinary hit.
    damage += gun_damage;
    g = &g->root();
    cons_bullet_miss = 0;
  } else if (g->compare_tag(tags::horse)) {
    // The damage goes straight to the horse. The local damage is not raised, so the bullet that
    // follows carries none from this branch.
    g->send_message("damage_is", eng::arg(kHorseDamage));
    cons_bullet_miss = 0;
  } else {
    miss = true;
  }
  if (miss) cons_bullet_miss += 1;
  return true;
}

void Gun::launch_golden_bullet(eng::Object& target, const eng::Vec3& p) {
  eng::Object& root = target.root();
  // Freezes the target's animation while the golden bullet is on its way.
  if (eng::Animator* a = eng::Animator::find_in(root, true)) a->speed = 0;
  eng::Vec3 at = eng::position_or(golden_bullet_pos, object().position());
  eng::Object& golden = world().instantiate(*golden_bullet_obj, at, eng::kIdentity);
  golden.send_message("set_final_target", eng::arg(p));
  golden.send_message("set_final_gb", eng::arg(&target));
  cons_bullet_miss = 0;
}

void Gun::launch_bullet(const eng::Ref<eng::Object>& g, const eng::Vec3& p, float damage) {
  if (!player_bullet) return;
  eng::Vec3 from = eng::position_or(MissileOuter, object().position());
  eng::Object& b = world().instantiate(*player_bullet, from, eng::kIdentity);
  auto* mover = b.get_component<player_bullet_mover>();
  if (!mover) return;
  mover->damage_is = damage;
  mover->target_object = g;
  mover->sound_player = sound_player;
  // A point at exactly the origin is read as no point, and the bullet is sent 150 units ahead
  // instead.
  if (p == eng::Vec3(0.f)) {
    eng::render::Camera* cam = eng::render::Camera::main(world());
    eng::Vec3 eye = cam ? cam->object().position() : object().position();
    mover->target = eye + kBlindShotReach * object().forward();
  } else {
    // Each axis is moved by up to 0.35 on its own. The damage and target_object set above stay as
    // they are.
    mover->target = p + eng::Vec3(eng::Random::range(-kAimScatter, kAimScatter), eng::Random::range(-kAimScatter, kAimScatter),
                                  eng::Random::range(-kAimScatter, kAimScatter));
  }
}

void Gun::miss_penalty() {
  // The count returns to 0 after each pair, so misses 2, 4 and 6 in an unbroken row cost health:
  // 12 each on level 7, 6 each on level 8.
  if (cons_bullet_miss != 2 || !flag_alarmed) return;
  cons_bullet_miss = 0;
  // Comes after the reset, so weapons that are spared the penalty have their count cleared too.
  if (SemiAuto || !InfinityAmmo || is_machine_gun) return;
  float amount = GameManager::level_no >= kLatePenaltyLevel ? kMissPenaltyLate : kMissPenaltyEarly;
  world().send_to_tagged(tags::player, "make_damage", eng::arg(amount));
}

void Gun::spin_barrel(float towards, float rate) {
  // The speed uses lerper from the previous call, so a change of direction shows one call later.
  if (rot) rot->speed = eng::lerp(0.f, gun_assign_speed, lerper);
  lerper = eng::move_towards(lerper, towards, rate * eng::Time::delta_time());
}

void Gun::eject_case() {
  if (!Shell || !ShellSpawn) return;
  eng::Object& shell = world().instantiate(*Shell, ShellSpawn->position(), ShellSpawn->rotation());
  if (auto* body = shell.get_component<eng::RigidBody>()) {
    body->add_force(2.f * ShellSpawn->right());
    body->add_torque(10.f * eng::euler_angles(eng::Random::rotation()));
  }
  // Cases are removed after five seconds so that they do not pile up.
  world().destroy(shell, 5.f);
}

eng::Routine Gun::muzzle_flash() {
  eng::set_active(muzzle, true);
  eng::set_active(scope_flash, true);
  // The routine is suspended here while the game goes on, which is why crosshair is tested afresh
  // afterwards.
  co_await eng::WaitSeconds{0.05f};
  eng::set_active(muzzle, false);
  eng::set_active(scope_flash, false);
  if (crosshair)
    if (auto* pulse = crosshair->object().get_component<eng::ClipAnimation>()) {
      pulse->set_enabled(false);
      // The pulse can be cut off at any size, so the scale is put back by hand.
      crosshair->object().set_local_scale(eng::Vec3(1.f));
    }
}

}  // namespace game
