list(APPEND game_sources
  ${CMAKE_CURRENT_LIST_DIR}/InGameGUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/show_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_exit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loading_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_scaling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/links.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameGUI_prompts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameGUI_hud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameGUI_end.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameGUI_consumables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameGUI_ads.cpp
)
