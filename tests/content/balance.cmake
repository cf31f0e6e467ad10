# The level design rules over quobble-tool's levels and levelfile, and the
# balance rules over the greedy player's runs of every Standard and Zen level
# under seeds 1-5, as many runs at a time as the test may use cores. Each run
# stops at the level's end. The closing table of the levels goes to
# balance/levels.md. The longest content test: it starts first.
set(level_check ${CONTENT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/level_check.py --tool $<TARGET_FILE:quobble-tool>)
add_test(NAME content.levels_meet_the_design_and_balance_rules
  COMMAND ${level_check} --scene data/game/game.scene --folder ${CMAKE_CURRENT_BINARY_DIR}/balance
          --table ${CMAKE_CURRENT_BINARY_DIR}/balance/levels.md)
set_tests_properties(content.levels_meet_the_design_and_balance_rules PROPERTIES
  ENVIRONMENT "${NORV_TEST_ENVIRONMENT}" TIMEOUT 900 COST 1000)

# The two balance failures, over the level of quobble-tool's playfield folder
# that is lost once idle: never won, and, given too few frames, open.
set(balance_fixture --app-path ${PROJECT_BINARY_DIR}/tests/tools/playfield --scene data/game/field.scene
    --standard 5 --no-design)
foreach(case "not_won|600|level 5: not won under seeds 1-5" "open|100|level 5 seed 1: no end within 100 frames")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 frames)
  list(GET case 2 fault)
  add_test(NAME content.balance_reports_a_level_${name}
    COMMAND ${level_check} ${balance_fixture} --frames ${frames} --folder ${CMAKE_CURRENT_BINARY_DIR}/balance_${name})
  set_tests_properties(content.balance_reports_a_level_${name} PROPERTIES
    ENVIRONMENT "${NORV_TEST_ENVIRONMENT}" PASS_REGULAR_EXPRESSION "${fault}")
endforeach()
