#pragma once
// What the kill-point test and its writer process agree on: the starting store and the writes.
namespace kill_test {

inline constexpr unsigned long long kSeed = 20261225;
inline constexpr int kRewardLevel = 9;  // a first win of level 9: doubled coins and three air strikes
inline constexpr int kWeaponPrice = 150;
inline constexpr int kWeapon = 4;  // bought under game::keys::weapon_unlocked(kWeapon)

}  // namespace kill_test
