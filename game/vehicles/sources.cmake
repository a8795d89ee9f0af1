list(APPEND game_sources
  ${CMAKE_CURRENT_LIST_DIR}/vehicle_effects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Humvee_Mover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/humvee_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heli_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heli_moving.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heli_mov.cpp
  ${CMAKE_CURRENT_LIST_DIR}/on_barrel_explode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/horse_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/route_container.cpp
  ${CMAKE_CURRENT_LIST_DIR}/speed_giver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ride_follower.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heli_ride_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tank_controller.cpp
)
