list(APPEND game_sources
  ${CMAKE_CURRENT_LIST_DIR}/GameManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_starter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HUDFPS.cpp
  ${CMAKE_CURRENT_LIST_DIR}/first_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_ambience.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_reward.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store_writes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weapon_stat_labels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tutorial.cpp
)
