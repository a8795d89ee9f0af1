list(APPEND game_sources
  ${CMAKE_CURRENT_LIST_DIR}/ad_requests.cpp
)
