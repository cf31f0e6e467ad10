# quobble-tool achievements --events on the game's own content, with a
# profile folder that holds no profile (one fresh player; nothing is
# written): the rules at their thresholds and just below, the codes in and
# out of levels, extreme values, and lines that do not read.
set(achievement_events ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/achievements)

# achievement_events(NAME FILE ...): the run of FILE.events; the rest are
# norv_program_test's checks.
function(achievement_events name file)
  norv_program_test(quobble_tool.achievement_events_${name}
    COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/achievement_home
            $<TARGET_FILE:quobble-tool> achievements --events ${achievement_events}/${file}.events
    ${ARGN})
endfunction()

achievement_events(unlock_at_their_thresholds rules
  EXACT STATUS 0
  STDOUT "unlock MonsterFinger
unlock Nerd
unlock Nerd
unlock Charmed
unlock IceBaby
unlock BlackJack
unlock EpicFail
unlock Zebra
unlock 5050
")
achievement_events(reach_the_gameplay_hooks hooks
  EXACT STATUS 0
  STDOUT "unlock MonsterMafia
unlock Caviar
unlock Overboard
unlock MassDiving
unlock RustyAnchor
unlock ScrapMetal
unlock FeedTheFish
unlock HungryFish
")
achievement_events(survive_extreme_values hostile
  EXACT STATUS 1
  STDOUT "unlock Charmed
unlock Titanic
unlock Moneybags
unlock WhoWantstoBeaBillionaire
unlock Caviar
unlock MonsterMafia
unlock EpicFail
unlock HungryFish
"
  STDERR "Description: No shape of kind 1 and colour 99")
achievement_events(name_a_line_that_does_not_read unreadable
  STATUS 1
  STDERR "unreadable.events:2: \"frame\"")
achievement_events(need_a_level_for_level_lines before_start
  EXACT STATUS 1
  STDOUT "unlock Zebra
"
  STDERR "Description: line 4: \"turn score=1\" comes before the first start")
