# The set's rules over a table and the level files generated from it: a tiny
# set that keeps them all (with its own small counts), and one that breaks
# each of them.
set(level_set ${CONTENT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/level_set.py)
set(level_set_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/level_set)
foreach(case "keeps|good|3|1|2|2" "breaks|bad|4|2|3|1")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 table)
  list(GET case 2 standard)
  list(GET case 3 zen)
  list(GET case 4 cannons)
  list(GET case 5 aims)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/level_set_${table})
  add_test(NAME content.level_set_check_${name}_the_rules
    COMMAND sh -c "\"$0\" \"$1\" \"$2\" \"$3\" && exec \"$0\" \"$4\" \"$2\" \"$3/data/levels\" $5"
            ${CONTENT_PYTHON} ${PROJECT_SOURCE_DIR}/content/generate/levels.py ${level_set_fixtures}/${table}.table
            ${generated} ${CMAKE_CURRENT_SOURCE_DIR}/level_set.py
            "--standard ${standard} --zen ${zen} --cannons ${cannons} --aims ${aims}")
endforeach()
set_tests_properties(content.level_set_check_breaks_the_rules PROPERTIES PASS_REGULAR_EXPRESSION
  "^3 Standard levels, fewer than 4
1 Zen levels, fewer than 2
std01 has no board of its own: neither its own cannons and aim area nor its own placed objects
std02 has no board of its own: [^\n]*
std03 has the same board as std02
std03 has no board of its own: [^\n]*
zen01 has the same board as std01
zen01 has no board of its own: [^\n]*
2 levels have cannons other than the default one, fewer than 3
0 levels have an aim area of their own, fewer than 1
no level uses placed Starred
.*no level uses a pushing gravity point
.*no level uses the property waterUpTransitionTime
std02: no comment says what its board is about
$")

# The game's own set, as the build generates it.
add_test(NAME content.levels_make_a_set_of_boards_of_their_own
  COMMAND ${level_set} ${PROJECT_SOURCE_DIR}/content/levels.table ${PROJECT_BINARY_DIR}/content/generated/data/levels)
