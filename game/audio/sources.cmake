list(APPEND game_sources
  ${CMAKE_CURRENT_LIST_DIR}/interactive_sound_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ingame_music.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play_fx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioPause.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects_volume.cpp
  ${CMAKE_CURRENT_LIST_DIR}/volume_sliders.cpp
)
