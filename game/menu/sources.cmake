list(APPEND game_sources
  ${CMAKE_CURRENT_LIST_DIR}/menu_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preloadingscene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu_1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_selection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_scroll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weapon_selection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weapon_store_views.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store_selection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rate_share.cpp
)
