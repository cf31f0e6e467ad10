# The level design rules over quobble-tool's levels and levelfile, and the
# greedy player's runs of every Standard and Zen level through the game under
# seed 1, and under seeds 3 and 5 in turn where the seeds before lost, as many
# runs at a time as the test may use cores: each Standard level won by one of
# them, and every run ending its level without a tap leaving it. Each run stops at the level's end. The longest content
# test: it starts first.
set(level_check ${CONTENT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/level_check.py --game $<TARGET_FILE:quobble>
    --tool $<TARGET_FILE:quobble-tool>)
add_test(NAME content.levels_meet_the_design_and_balance_rules
  COMMAND ${level_check} --folder ${CMAKE_CURRENT_BINARY_DIR}/balance)
set_tests_properties(content.levels_meet_the_design_and_balance_rules PROPERTIES
  ENVIRONMENT "${NORV_TEST_ENVIRONMENT}" TIMEOUT 3600 COST 1000)

# The two failures of a run, over the game screen's fixture folder, whose
# start screen leads straight to a level: its level 2, whose first chain
# spends its one mana, is never won, and level 1, given too few frames, stays
# open.
set(balance_fixture --app-path ${PROJECT_BINARY_DIR}/tests/sources/game_screen --no-design --way-in=)
foreach(case "not_won|2|600|level 2: not won under seeds 1 or 3 or 5" "open|1|100|level 1 seed 1: no end within 100 frames")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 level)
  list(GET case 2 frames)
  list(GET case 3 fault)
  add_test(NAME content.balance_reports_a_level_${name}
    COMMAND ${level_check} ${balance_fixture} --standard ${level} --frames ${frames}
            --folder ${CMAKE_CURRENT_BINARY_DIR}/balance_${name})
  set_tests_properties(content.balance_reports_a_level_${name} PROPERTIES
    ENVIRONMENT "${NORV_TEST_ENVIRONMENT}" PASS_REGULAR_EXPRESSION "${fault}")
endforeach()
