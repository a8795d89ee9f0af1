list(APPEND game_sources
  ${CMAKE_CURRENT_LIST_DIR}/route_container.cpp
  ${CMAKE_CURRENT_LIST_DIR}/speed_giver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ride_follower.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heli_ride_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boat.cpp
)
