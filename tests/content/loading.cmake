# Every file of data.pak through the game's reader for its kind, the flows
# walked by their exits, and every screen built with its own backend.
set(loading_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/loading)
set(loading_arguments -DTOOL=$<TARGET_FILE:quobble-tool> -DARCHIVE=${NORV_PROGRAM_DIR}/data.pak
    -DCHECK=${loading_fixtures}/check.tutorial_script -DBINDINGS=${loading_fixtures}/animations.table)

# loading_test(NAME KIND [EDIT FILE|FROM|TO] [FAILS MESSAGE]): one kind of
# file read, over data.pak or, with EDIT, a copy holding one fault whose
# failure names it.
function(loading_test name kind)
  cmake_parse_arguments(ARG "" "EDIT;FAILS" "" ${ARGN})
  set(edit)
  if(ARG_EDIT)
    set(edit "-DEDIT=${ARG_EDIT}")
  endif()
  add_test(NAME content.${name}
    COMMAND ${CMAKE_COMMAND} ${loading_arguments} -DKIND=${kind} ${edit}
            -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/loading/${name} -P ${CMAKE_CURRENT_SOURCE_DIR}/load_every_file.cmake)
  set_tests_properties(content.${name} PROPERTIES ENVIRONMENT "${NORV_TEST_ENVIRONMENT}")
  if(ARG_FAILS)
    set_tests_properties(content.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${ARG_FAILS}")
  endif()
endfunction()

loading_test(reads_every_xml_document xml)
loading_test(builds_every_scene scenes)
loading_test(reads_every_level_file_and_the_level_list levels)
loading_test(binds_every_animation animations)
# A channel whose target the node lacks would stay idle in the game.
loading_test(names_an_animation_the_node_cannot_play animations
  EDIT "data/game/bottle.anim|Target=\"\"|Target=\"Gone\""
  FAILS "data/game/bottle.anim: the game's reader refuses it \\(status 1\\): .*Animation targets not found")
loading_test(runs_every_tutorial tutorials)
loading_test(reads_the_achievements_and_the_store readers)
# A tutorial the game would skip: its level plays without it, so the check
# names the script and the fault.
loading_test(names_a_tutorial_the_game_would_skip tutorials
  EDIT "data/tutorials/std01.tutorial|StepsCount=\"3\"|StepsCount=\"three\""
  FAILS "data/tutorials/std01.tutorial: the game's reader refuses it \\(status 1\\): .*three")

# walk_test(NAME FIELD N SCREENS ... [EDIT FILE|FROM|TO] [FAILS MESSAGE] COMMAND ...): the
# walk of walk_screens.cmake, with a fresh profile folder.
function(walk_test name)
  cmake_parse_arguments(ARG "" "FIELD;EDIT;FAILS" "SCREENS;COMMAND" ${ARGN})
  set(edit)
  if(ARG_EDIT)
    set(edit "-DEDIT=${ARG_EDIT}" -DPAK=${NORV_PROGRAM_DIR}/data.pak -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/walks/${name})
  endif()
  add_test(NAME content.${name}
    COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${ARG_COMMAND}" "-DSCREENS=${ARG_SCREENS}" -DFIELD=${ARG_FIELD} -DNAME=${name}
            -DHOME=${CMAKE_CURRENT_BINARY_DIR}/walks/${name}-home ${edit} -P ${CMAKE_CURRENT_SOURCE_DIR}/walk_screens.cmake)
  set_tests_properties(content.${name} PROPERTIES ENVIRONMENT "${NORV_TEST_ENVIRONMENT}")
  if(ARG_FAILS)
    set_tests_properties(content.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${ARG_FAILS}")
  endif()
endfunction()

# The walk from the main menu on: every page and back, the stores, the level
# map and the game screen by each of its exits.
set(walked_entries MainMenu Like MainMenu Leaderboards MainMenu Achievements MainMenu Credits MainMenu Store Like
    Store MainMenu LevelSelect ZenStore LevelSelect MainMenu LevelSelect Game Store Game Game LevelSelect Game
    MainMenu LevelSelect Game GameComplete MainMenu)
set(walked_screens Splash Loading ${walked_entries})
list(TRANSFORM walked_screens APPEND Screen)

foreach(game quobble quobble_wide)
  # Each definition's flow by its exits and "#Pop", with the tool's
  # recording backends.
  walk_test(${game}_flow_walks_every_entry FIELD 3 SCREENS Splash Loading ${walked_entries}
    COMMAND $<TARGET_FILE:quobble-tool> flow data/${game}.game --script ${loading_fixtures}/flow_walk.script
            --frames 2170)
endforeach()

# The same walk in the game itself: every screen with its own backend, each
# current for 70 frames, in both windows at their own sizes; no report (no
# "--- Not Found ---" text) and no error.
foreach(case "quobble|960x640" "quobble_wide|1136x640")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 game)
  list(GET case 1 desktop)
  walk_test(${game}_builds_every_screen_with_its_backend FIELD 2 SCREENS ${walked_screens}
    COMMAND $<TARGET_FILE:quobble> --desktop ${desktop} --script ${loading_fixtures}/screens_walk.script
            --frames 2120 -nofullscreen)
endforeach()
# A screen its backend cannot build: the engine's error names the missing
# control. And a Text node whose phrase is missing shows "--- Not Found ---",
# which the game reports. Each run stops soon after the faulty screen.
walk_test(names_a_control_the_backend_cannot_find FIELD 2 SCREENS ${walked_screens}
  EDIT "data/credits/credits.screen|Name=\"ButtonBack\" Node|Name=\"ButtonGone\" Node"
  FAILS "the walk fails.*ButtonBack"
  COMMAND $<TARGET_FILE:quobble> --desktop 960x640 --script ${loading_fixtures}/screens_walk.script
          --frames 700 -nofullscreen)
walk_test(names_a_text_that_shows_not_found FIELD 2 SCREENS ${walked_screens}
  EDIT "data/loading/loading_screen.scene|TextId=\"loading\"|TextId=\"loading_gone\""
  FAILS "the walk fails.*report: Phrase not found"
  COMMAND $<TARGET_FILE:quobble> --desktop 960x640 --script ${loading_fixtures}/screens_walk.script
          --frames 200 -nofullscreen)
