# quobble-tool level over the playfield's program folder, made when the tests
# are built: the playfield's unit-test folder with the tool's levels (see
# fixtures/playfield/make_tool_playfield.py), the scripts beside it, and the
# exact output each run must print in fixtures/playfield/expected.
set(playfield ${CMAKE_CURRENT_BINARY_DIR}/playfield)
set(playfield_fixtures ${fixtures}/playfield)
add_custom_command(
  OUTPUT ${playfield}/data/levels/levels.list
  COMMAND python3 ${playfield_fixtures}/make_tool_playfield.py ${playfield}
  DEPENDS ${playfield_fixtures}/make_tool_playfield.py
          ${PROJECT_SOURCE_DIR}/tests/sources/fixtures/playfield/make_playfield.py
  COMMENT "Making the program folder of quobble-tool level")
add_custom_target(quobble_tool_playfield ALL DEPENDS ${playfield}/data/levels/levels.list)
set(level_tool $<TARGET_FILE:quobble-tool> --app-path ${playfield} level)
set(field_scene --scene data/game/field.scene)

# level_run(NAME LEVEL ARGUMENTS...): the run with script NAME.script prints
# exactly expected/NAME.out.
function(level_run name level)
  set(expected ${playfield_fixtures}/expected/${name}.out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${expected})
  file(READ ${expected} output)
  norv_program_test(quobble_tool.level_${name}
    COMMAND ${level_tool} ${level} ${field_scene} --script ${playfield_fixtures}/scripts/${name}.script ${ARGN}
    STATUS 0
    STDOUT "${output}"
    EXACT)
endfunction()

# A release on one of two linked monsters collects both: 2 x 25 points, the
# tap's 2 mana, one turn with two removed shapes, the group's sound.
level_run(pair 1 --frames 3)
# A lone monster's chain is too short: refused with effect 12, nothing else.
level_run(refused 2 --frames 3)
# A press alone and a release a control has taken are no taps.
level_run(press 2 --frames 6)
# A release on a rock is ignored; one on empty space hits nothing.
level_run(ignored 2 --frames 4)
# Chains of 4, 5, 9 and 10 plain members score 100, 250, 450 and 750; from 5
# on each bears a starred monster where it was picked.
level_run(chains 3 --frames 6)
# One mana: the first collecting tap costs it (1 in the red zone) and loses
# the level, which reports 1 s + 1 s of "game/level_end.anim" + 1 s later and
# records nothing; the stopped level takes no tap and offers no chain.
level_run(mana 4 --frames 193)
# A player with 100000 mana points has full mana in a level of 1 and pays
# nothing for taps.
level_run(endless 4 --frames 4 --mana-points 100000)
# Nothing to collect: lost once idle for more than 3.5 s.
level_run(idle 5 --frames 416)
# Frames of half a second: idle for 4 s after 8 of them, and the loss's 3 s
# take 6 more (the first in the frame of the loss).
norv_program_test(quobble_tool.level_idle_loss_on_longer_frames
  COMMAND ${level_tool} 5 ${field_scene} --dt 0.5 --frames 20
  STATUS 0
  STDOUT "shape 0 1 Character 0 480 300 0 file\ndeco 0 data/decorations/main_bg 480 320 50 1 1 1\n\
deco 0 data/decorations/cloud1 1.20121 110 47.0025 1 1 1\ndeco 0 data/decorations/cloud2 541.042 357 48.1272 1 1 1\n\
deco 0 data/decorations/cloud3 185.572 195 47.3866 1 1 1\ndeco 0 data/decorations/cloud4 776.391 465 48.6175 1 1 1\n\
mana 0 100\nend 8 lost idle\neffect 8 6\nresult 13 lost 0 0 -\n"
  EXACT)
# A shot leaving the field dies 3 s + 1.2 s after it was made.
level_run(leave 6 --frames 271)
# The star goal of 1 reached: won; the end pays 200 for the starred monster
# left, collects the rest chain by chain (the member count alone scores) and
# unlocks level 8.
level_run(win 7 --frames 246)
# --until-end stops after the frame the level ends in: the same lines up to
# its end and its frame's effects, and nothing of the frames after it.
file(STRINGS ${playfield_fixtures}/expected/win.out win_lines)
list(SUBLIST win_lines 0 24 win_until_end)
list(JOIN win_until_end "\n" win_until_end)
norv_program_test(quobble_tool.level_until_end_stops_in_the_frame_of_the_end
  COMMAND ${level_tool} 7 ${field_scene} --script ${playfield_fixtures}/scripts/win.script --frames 246 --until-end
  STATUS 0
  STDOUT "${win_until_end}\n"
  EXACT)
# Level 1 of the Zen list is the same level; a Zen level unlocks nothing.
norv_program_test(quobble_tool.level_win_in_zen_unlocks_nothing
  COMMAND ${level_tool} 1 --zen ${field_scene} --script ${playfield_fixtures}/scripts/win.script --frames 246
  STATUS 0
  STDOUT "collect 236 - 3 1 0 25 550\nresult 245 won 550 550 -\n")
# A starred monster lost on a night level loses it.
level_run(night 9 --frames 460)
# The cannon shoots every 0.125 s until the field holds "maxShapeCount".
level_run(cannons 10 --frames 300)
# "qoltravu", in any case, fills the mana.
level_run(qoltravu 1 --frames 5)
# tap-chain picks the longest chain, the earliest in the list on a tie.
level_run(tapchain 11 --frames 6)
# Each kind's class; a double ice cube melts a layer and stays; a bottle's
# 15 mana.
level_run(kinds 15 --frames 6)
# Water from 100 rising by 100, 3 s low and 5 s high: it reaches 150 at 4 s
# and 200 at 5 s, drowns the monster at 150 1.2 s after it first lies under
# it, falls from 10 s to 12 s and stays low from there; the clouds stand
# higher over water.
level_run(water 16 --frames 961)
# The scenery at the start: the background, four clouds by day, then the
# file's decorations (lower each further back on land and in the sky, the
# sun and moon at 49.5); names of other than three parts place nothing; a
# night level tints all but the moon and has no clouds.
norv_program_test(quobble_tool.level_places_a_day_levels_scenery
  COMMAND ${level_tool} 17 ${field_scene} --frames 0
  STATUS 0
  STDOUT "shape 0 1 Character 0 400 300 0 file
shape 0 2 Character 0 480 300 0 file
deco 0 data/decorations/main_bg 480 320 50 1 1 1
deco 0 data/decorations/cloud1 1.20121 110 47.0025 1 1 1
deco 0 data/decorations/cloud2 541.042 357 48.1272 1 1 1
deco 0 data/decorations/cloud3 185.572 195 47.3866 1 1 1
deco 0 data/decorations/cloud4 776.391 465 48.6175 1 1 1
deco 0 data/decorations/tree1 80 100 29.8 1 1 1
deco 0 data/decorations/island2 300 60 29.6 1 1 1
deco 0 data/decorations/tree3 600 100 29.4 1 1 1
deco 0 data/decorations/sky_island1 200 500 39.99 1 1 1
deco 0 data/decorations/sky_island2 700 480 39.98 1 1 1
deco 0 data/decorations/sun 820 560 49.5 1 1 1
mana 0 100
"
  EXACT)
norv_program_test(quobble_tool.level_places_a_night_levels_scenery
  COMMAND ${level_tool} 18 ${field_scene} --frames 0
  STATUS 0
  STDOUT "shape 0 1 Character 0 400 300 0 file
shape 0 2 Character 0 480 300 0 file
deco 0 data/decorations/main_bg_night 480 320 50 1 1 1
deco 0 data/decorations/tree2 80 100 29.8 0.2 0.2 0.4
deco 0 data/decorations/island1 300 60 29.6 0.2 0.2 0.4
deco 0 data/decorations/sky_island1 200 500 39.99 0.2 0.2 0.4
deco 0 data/decorations/moon 820 560 49.5 1 1 1
mana 0 100
"
  EXACT)
# A tap on a placed bomb: one explosion with five bolts, a hop to the four
# around it and one back from its partner; the partner's bolt collects the
# bomb's chain, the others the ring one by one, the last finds nothing left;
# the stone and the block stay. The turn ends with the last bolt and the
# level runs again.
level_run(bomb 21 --frames 40)
# A turn of 2550 points makes a bomb of the nearest plain monster in a chain,
# several hundred pixels away; it takes the monster's link.
level_run(bombmaker 22 --frames 3)
# quit ends the run before the frame's input and update.
level_run(quit 1 --frames 100)

# The same arguments, script and seed repeat the run; another seed shoots
# other colours.
add_test(NAME quobble_tool.level_runs_repeat_line_for_line
  COMMAND ${CMAKE_COMMAND} "-DTOOL=${level_tool}" -DSCENE=data/game/field.scene
          -DSCRIPT=${playfield_fixtures}/scripts/twice.script -P ${CMAKE_CURRENT_SOURCE_DIR}/level_twice.cmake)
set_tests_properties(quobble_tool.level_runs_repeat_line_for_line PROPERTIES ENVIRONMENT "${NORV_TEST_ENVIRONMENT}")

# Frames drawn off screen: every second one, the field's size, the monsters
# where they are.
add_test(NAME quobble_tool.level_writes_frames
  COMMAND ${CMAKE_COMMAND} "-DTOOL=${level_tool}" -DSCENE=data/game/field.scene
          -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/level_frames -P ${CMAKE_CURRENT_SOURCE_DIR}/level_frames.cmake)
set_tests_properties(quobble_tool.level_writes_frames PROPERTIES ENVIRONMENT "${NORV_TEST_ENVIRONMENT}")

# Failures: the engine's error on standard error, status 1.
foreach(fault
    "unknown_level|99|data/game/field.scene|In: LevelManager::GetLevelProfile\nDescription: Unable to find level with number=99 and mode=Standard\n"
    "unknown_zen_level|2 --zen|data/game/field.scene|Description: Unable to find level with number=2 and mode=Zen\n"
    "broken_level_file|12|data/game/field.scene|In: LevelLoader::LevelLoader\nDescription: error parsing resource\nResource: data/levels/broken.xml\n"
    "hostile_level_file|13|data/game/field.scene|In: ValueReader::ReadFloat\nDescription: Invalid number: X\nResource: data/levels/hostile.xml\n"
    "missing_level_file|14|data/game/field.scene|In: LevelLoader::LevelLoader\nDescription: Resource not found\nResource: data/levels/missing.xml\n"
    "scene_without_a_layer|1|data/game/no_frozen_layer.scene|In: Level::Start\nDescription: Node \"FrozenLayer\" not found\n"
    "scene_without_a_label|1|data/game/no_bonus_label.scene|In: Level::Start\nDescription: Node \"BonusLabel\" not found\n"
    "missing_scene|1|data/game/missing.scene|Description: load() failed\nResource: data/game/missing.scene\n")
  string(REPLACE "|" ";" fault "${fault}")
  list(GET fault 0 name)
  list(GET fault 1 level)
  list(GET fault 2 scene)
  list(GET fault 3 error)
  separate_arguments(level)
  norv_program_test(quobble_tool.level_reports_${name}
    COMMAND ${level_tool} ${level} --scene ${scene} --frames 1
    STATUS 1
    STDERR "${error}")
endforeach()
norv_program_test(quobble_tool.level_reports_an_unwritable_frame_folder
  COMMAND ${level_tool} 1 ${field_scene} --frames 1 --png-every 1 ${playfield}/data/levels/levels.list/frames
  STATUS 1
  STDERR "levels.list/frames/frame-000001.png")
norv_program_test(quobble_tool.level_needs_a_scene
  COMMAND ${level_tool} 1 --frames 1
  STATUS 1
  STDERR "Description: usage: level NUMBER [--zen] --scene NAME")
norv_program_test(quobble_tool.level_reports_an_unreadable_script_line
  COMMAND ${level_tool} 1 ${field_scene} --script ${playfield_fixtures}/scripts/bad.script
  STATUS 1
  STDERR "bad.script:3: cannot read \"2 click 10\"\n")
# More lines the script reader refuses, each the only line of a script made
# here: no frame 0, no unknown verb, nothing after a command but "handled"
# after a click, text to type, numbers that are numbers.
set(bad_scripts ${CMAKE_CURRENT_BINARY_DIR}/level_bad_scripts)
set(index 0)
foreach(line "0 dump" "1 jump" "1 dump now" "1 click 1 2 twice" "1 press 1" "1 text" "1 click 1e39 2" "x dump"
             "1 release 1 2 handled")
  math(EXPR index "${index} + 1")
  file(WRITE ${bad_scripts}/${index}.script "# line 1\n${line}\n")
  norv_program_test(quobble_tool.level_refuses_script_line_${index}
    COMMAND ${level_tool} 1 ${field_scene} --script ${bad_scripts}/${index}.script
    STATUS 1
    STDERR "${index}.script:2: cannot read \"${line}\"\n")
endforeach()

# Fish on a night level of type "water" (they swim) every 1 to 3 turns: each
# starts beyond the screen's edge and moves 80 to 100 pixels a second; a
# click on one removes it for 5 mana and effect 7; one eats a plain monster
# near its mouth and passes a stone and a block; the others leave the screen.
level_run(fish 19 --frames 940)
# An underwater level's shots fly at a quarter of the speed.
level_run(underwater 20 --frames 70)
# Tutorial scripts: level 23's script loads at the start and shows its first
# hint, which takes the field's clicks (no chain is collected) until its
# 0.5 s have passed; the turn end of the next click hides the second hint.
level_run(hinted 23 --frames 42)
# For a player with 100000 mana points the second hint is skipped.
level_run(hinted_endless 23 --frames 42 --mana-points 100000)
# Level 24's script does not read: one log line naming it, and the level
# plays without it.
norv_program_test(quobble_tool.level_plays_on_without_a_script_that_does_not_read
  COMMAND ${level_tool} 24 ${field_scene} --script ${playfield_fixtures}/scripts/badhint.script --frames 3
  STATUS 0
  STDOUT "collect 2 2 0 2 0 50 50\n"
  STDERR "data/tutorials/badhint.tutorial: Hint 0: \"FastAppear\" is not a boolean: \"maybe\"\n")
