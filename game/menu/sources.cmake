list(APPEND game_sources
  ${CMAKE_CURRENT_LIST_DIR}/language_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Language_Changer_Manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Langauge_Changer_UI_Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_changer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_choice.cpp
)
