# The game screen played end to end in the game binary, headless, on the game
# screen's program folder, whose other screens have no backend: levels chosen,
# played to their end and left through the flow. Each run prints exactly
# fixtures/game_scripts/expected/NAME.out.
set(game_scripts ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/game_scripts)

# game_run(NAME [STATUS S] [TREE DIR SCRIPTS DIR] [ENV ...] ARGS ...):
# headless_test with script NAME.script (of SCRIPTS, else the game screen's)
# on TREE (else the game screen's folder). The desktop is the field's size, so
# a fresh player's full-screen window is the field.
function(game_run name)
  cmake_parse_arguments(ARG "" "STATUS;TREE;SCRIPTS" "" ${ARGN})
  if(NOT DEFINED ARG_STATUS)
    set(ARG_STATUS 0)
  endif()
  if(NOT DEFINED ARG_TREE)
    set(ARG_TREE ${game_screen_tree})
    set(ARG_SCRIPTS ${game_scripts})
  endif()
  set(expected ${ARG_SCRIPTS}/expected/${name}.out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${expected})
  file(READ ${expected} output)
  headless_test(game_${name} TREE ${ARG_TREE}
    ARGS --desktop 960x640 --script ${ARG_SCRIPTS}/${name}.script ${ARG_UNPARSED_ARGUMENTS}
    EXACT STATUS ${ARG_STATUS} STDOUT "${output}")
endfunction()

# Level 1 chosen on the map and started by the flow's "Game" exit; its starred
# pair tapped wins it, and the end sequence collects the rest. The result and
# its saves come in one frame, then the main theme; the profile holds the
# score and level 2 unlocked. Two runs print the same.
game_run(level_won ENV TWICE=1 SHOW=$<TARGET_FILE:quobble-tool> ARGS --frames 250)
# Continue goes on to level 2, which is lost; its Restart plays it again.
game_run(continue_and_restart ARGS --frames 640)
# The mana danger's music comes in the frame of the tap that enters it.
game_run(danger ENV "EDIT=data/levels/mana.xml s/>1</>17</" ARGS --frames 30)
# The same taps with a "mana_danger" script: the danger's tap loads it in
# place of the level's, its hint shows and goes, and the saved player counts
# the hint so that it never comes again.
game_run(danger_hint ENV "EDIT=data/levels/mana.xml s/>1</>17</"
  "ALSO=data/tutorials/hinted.tutorial data/tutorials/mana_danger.tutorial"
  SHOW=$<TARGET_FILE:quobble-tool> "FIELDS=mana-danger-hints " ARGS --frames 30)
# Paused and resumed by the buttons and by the window's focus.
game_run(pause ARGS --frames 180)
# The Store over the paused level and over the finish window: "#Pop" comes
# back to the level still paused and to the window as it was (the frame after
# it shows the window's panel where the field was).
game_run(store ENV PIXEL=300\ 300 ARGS --frames 460 --png-every 207 @png)
# The dialog's No and its Yes to "Restart" (a fresh level: the same chain to
# tap), "MainMenu" and "Menu"; the frames show the pause's shade, then the
# main menu's blue and the map's green. The restarted level's win is the
# second of level 1 in a row: its achievement sounds (effect 1).
game_run(dialog ENV PIXEL=240\ 600 ARGS --frames 220 --png-every 70 @png)
# Level 1 pointed at "hinted": its script loads as the level starts and shows
# a box over the red pair; a click on the box's blocker hides the hint and
# taps nothing, and the pair's turn end moves the script past it.
game_run(tutorial ENV "EDIT=data/levels/levels.list s/win/hinted/" ARGS --frames 8)
# A Zen level, then a level the player's list lacks: the run ends there with
# status 1, as after a click on a missing control.
game_run(zen STATUS 1)
# Lines of "choose" and "tap-chain" that do not read end the program before
# a window opens.
foreach(line IN ITEMS "choose" "choose x" "choose 1x" "choose 1 standard" "choose 1 zen more" "tap-chain now")
  string(MAKE_C_IDENTIFIER "${line}" label)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/unreadable_${label}.script)
  file(WRITE ${script} "2 ${line}\n")
  headless_test(refuses_${label}
    ARGS --script ${script}
    EXACT STATUS 2 STDOUT "exit 2000000002\n" STDERR "cannot read \"2 ${line}\"")
endforeach()
