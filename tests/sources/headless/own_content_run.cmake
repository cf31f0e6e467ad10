# The game binary headless on its own data.pak, as a player meets it: the
# splash, the menus, the stores and a level. Each run prints exactly
# fixtures/own_content/expected/NAME.out.
set(own_scripts ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/own_content)

# own_run(NAME [STATUS S] [ENV ...] ARGS ...): the script NAME.script through
# headless_run.sh with a fresh profile folder and no program folder, so the
# game reads the data.pak beside it.
function(own_run name)
  cmake_parse_arguments(ARG "" "STATUS" "ENV" ${ARGN})
  if(NOT DEFINED ARG_STATUS)
    set(ARG_STATUS 0)
  endif()
  set(expected ${own_scripts}/expected/${name}.out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${expected})
  file(READ ${expected} output)
  norv_program_test(quobble.own.${name}
    COMMAND ${CMAKE_COMMAND} -E env TREE= ${ARG_ENV}
            sh ${headless_run} $<TARGET_FILE:quobble>
            --script ${own_scripts}/${name}.script ${ARG_UNPARSED_ARGUMENTS}
    EXACT STATUS ${ARG_STATUS} STDOUT "${output}")
endfunction()

# The splash, the main menu and its visits (the splash waited out and hurried
# by clicks, players typed, refused, chosen and deleted, the leaderboards and
# credits in the wide window, the quit question answered both ways).
own_run(menu_splash_waited --desktop 960x640 --frames 560)
own_run(menu_splash_skipped --desktop 960x640 --frames 260)
own_run(menu_profiles --desktop 960x640 --frames 640)
own_run(menu_visits --desktop 1136x640 --frames 720)
own_run(menu_quit_yes --desktop 960x640 --frames 300 ENV NORV_MESSAGEBOX=yes)
own_run(menu_quit_no --desktop 960x640 --frames 300 ENV NORV_MESSAGEBOX=no)

# The level map, the stores and the like page: the map's pages and the cheat,
# the grants of both stores shown in the saved profile, and every one of these
# screens drawn in the wide window.
own_run(map_pages --desktop 960x640 --frames 660 ENV SHOW=$<TARGET_FILE:quobble-tool>)
own_run(map_stores --desktop 960x640 --frames 700 ENV SHOW=$<TARGET_FILE:quobble-tool>)
own_run(map_wide --desktop 1920x1080 --frames 620 --png-every 64 @png)
# The sign: not on the first page (frame 240: the tree where it stood), on
# the second beside level 25 (frame 360: its board).
own_run(map_sign --desktop 960x640 --frames 360 --png-every 120 @png ENV PIXEL=30\ 560\ 285\ 166)

# The game screen: Standard level 1 reached from the main menu and the level
# map, played by the greedy tap to its won window, and back; in both windows.
# Its bar alternates two colours, so the win sounds an achievement (effect 1).
# In the wide one the map's cheat has scored every Standard level first, so
# the won window's Back goes through the game-complete screen.
own_run(game_level_one --desktop 960x640 --frames 2300)
own_run(game_level_one_wide --desktop 1136x640 --frames 2300)
# Its pause panel: restart and leave, each asked in the dialog.
own_run(game_pause --desktop 960x640 --frames 920)

# Level 1 won by a player whose every one of the 30 levels holds the highest
# score a file can: each total is summed without overflow (the sanitizers
# would end the run) and shown and kept clamped to the highest int.
set(high_scores ${CMAKE_CURRENT_BINARY_DIR}/high_scores)
add_custom_command(OUTPUT ${high_scores}/profile0.dat
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/high_scores_profile.py ${high_scores} 30
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/high_scores_profile.py ${CMAKE_CURRENT_SOURCE_DIR}/../profile_golden.py
  COMMENT "Making the profile of the highest scores")
add_custom_target(quobble_high_scores_profile ALL DEPENDS ${high_scores}/profile0.dat)
own_run(high_scores --desktop 960x640 --frames 2340
  ENV PROFILES=${high_scores} SHOW=$<TARGET_FILE:quobble-tool>)

# Tutorial hints on the game's own levels, and the game-complete screen.
# Level 1's first hint at its start: a click on its box hides it without a
# tap on the field, and the next tap's turn brings the next hint. (The
# game-complete screen: game_level_one_wide above.)
own_run(tutorial_blocker --desktop 960x640 --frames 250)
# Level 1's first hint under the pause: the shade and panel cover it (frame
# 400: the panel's cream where the hint's words were), then the dialog
# (frame 500); the panel's button over the hint's box does not hide it.
own_run(hint_pause --desktop 960x640 --frames 500 --png-every 100 @png ENV PIXEL=340\ 271)
# Level 9's spotlight on its bombs once the hint has faded in (frame 270: a
# bomb's yellow ring lit, the sky where the light once pointed dark).
own_run(level9_spotlight --desktop 960x640 --frames 270 --png-every 270 @png ENV PIXEL=356\ 600\ 340\ 240)

# Achievements: codes, popups and their screen.
# The screen in the wide window: its pages by the arrows and a dot, and back
# to the menu below it.
own_run(achievements_screen --desktop 1136x640 --frames 172)
# A code typed in the main menu and in level 1 unlocks in both players'
# profiles, with the sound alone in the menu and two stacked popups in the
# level (frame 250: the first popup's red picture); the screen then shows the
# picture earned, not its grey copy (frame 375); the saved profiles list
# those two achieved and no other.
own_run(achievements_codes --desktop 960x640 --frames 400 --png-every 125 @png
  ENV NORV_MESSAGEBOX=yes PIXEL=270\ 112\ 80\ 180 ACHIEVED=$<TARGET_FILE:quobble-tool>)
own_run(achievement_code_menu --desktop 960x640 --frames 150 ENV SHOW=$<TARGET_FILE:quobble-tool>)

# The whole road in a desktop larger than the window: the splash waited out,
# a player typed, every menu screen visited and left, Standard level 1 with
# its tutorial played to its won window, back to the menu, and the window
# closed. A settled frame of each screen, of the level in play and of its
# end window shows art, and no two of them are the same.
own_run(road --desktop 1280x1024 --frames 3458 --png-every 32 @png -nofullscreen
  ENV NORV_MESSAGEBOX=yes
      "SETTLED=256 544 672 768 928 1088 1248 1376 1568 1696 2400 3296")
# The wide window: its main menu and level map drawn whole, each with art.
own_run(wide --desktop 1920x1080 --frames 226 --png-every 32 @png ENV "SETTLED=128 224")

# Three runs of one script, each from another working folder and with its
# memory filled with another byte, print the same lines and write the same
# frames byte for byte: the level map's first frame, and level 1 with its
# hint, its taps and the mana bar counting down.
set(expected ${own_scripts}/expected/repeatable.out)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${expected})
file(READ ${expected} output)
norv_program_test(quobble.own.three_runs_are_alike
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/repeat_run.sh $<TARGET_FILE:quobble> --desktop 960x640
          --script ${own_scripts}/repeatable.script --frames 160 --png-every 8 @png
  EXACT STATUS 0 STDOUT "${output}")

# "--seed": one seed plays a level the same way twice, another one shoots
# other shapes, so other chains are tapped.
norv_program_test(quobble.own.a_seed_sets_what_is_shot
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/seed_run.sh $<TARGET_FILE:quobble> --desktop 960x640
          --script ${own_scripts}/seeded.script
  EXACT STATUS 0 STDOUT "seed 1 again: the same lines\nseed 1: chains tapped\nseed 2: other taps\nstatus 0\n")
