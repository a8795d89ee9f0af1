list(APPEND game_sources
  ${CMAKE_CURRENT_LIST_DIR}/timed_activation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flash_glow.cpp
)
