list(APPEND game_sources
  ${CMAKE_CURRENT_LIST_DIR}/class_of_trans.cpp
  ${CMAKE_CURRENT_LIST_DIR}/position_reservations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/position_distributor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dest_positions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enemy_attacking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enemy_movement2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enemy_damage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enemy_properties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enemy_effect_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enemy_bullet_mover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enemy_weapon_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/array_start_pos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enemy_spawner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soldier_outfit.cpp
)
