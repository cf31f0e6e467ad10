# The names in data.pak: every name a file names exists, every file is named
# by a file or by a name the code builds (code_names.txt), every TextId and
# code key is in the string table, and the strings, achievements, store,
# leaderboards, credits and creature animations keep their rules.
set(names_checker ${CMAKE_CURRENT_SOURCE_DIR}/check_names.py)
set(names_arguments ${NORV_PROGRAM_DIR}/data.pak ${CMAKE_CURRENT_SOURCE_DIR}/code_names.txt ${PROJECT_SOURCE_DIR}/sources)
add_test(NAME content.names_exist_and_keep_their_rules
  COMMAND ${CONTENT_PYTHON} ${names_checker} ${names_arguments})

# Each kind of fault, on a copy of data.pak with one file damaged, removed or
# added: the case's name, the checker's extra arguments, the lines it must print.
set(damaged ${CMAKE_CURRENT_SOURCE_DIR}/damaged_names)
set(orphan ${CMAKE_CURRENT_SOURCE_DIR}/code_names.txt)
foreach(case
    "missing_picture|--remove|data/mainmenu/logo.png|data/mainmenu/mainmenu.scene: names \"data/mainmenu/logo\", which data.pak lacks"
    "missing_code_name|--remove|data/decorations/moon.png|code_names.txt: the code builds \"data/decorations/moon\", which data.pak lacks"
    "file_nothing_names|--replace|data/mainmenu/orphan.png=${orphan}|data/mainmenu/orphan.png: no file names it and the code builds no name for it"
    "missing_level_picture|--replace|data/levels/std02.xml=${damaged}/unknown_tree.xml|data/levels/std02.xml: names \"data/decorations/tree9\", which data.pak lacks"
    "missing_level_file|--remove|data/levels/std03.xml|data/levels/levels.list: names level file \"data/levels/std03.xml\", which data.pak lacks"
    "missing_atlas_frame|--replace|data/tutorials/std01_tap.scene=${damaged}/unknown_frame.scene|data/tutorials/std01_tap.scene: names frame \"eye_shut\" of data/mainmenu/logo_eye.atlas, which lacks it"
    "malformed_xml|--replace|data/tutorials/std01_tap.scene=${damaged}/not_xml.scene|data/tutorials/std01_tap.scene: not well-formed XML: unclosed token: line 3, column 1"
    "unknown_text_id|--replace|data/tutorials/std01_tap.scene=${damaged}/unknown_text_id.scene|data/tutorials/std01_tap.scene: TextId \"tutorial_tapp\" is not in data/strings.xml"
    "unknown_code_key|${damaged}/sources|data/strings.xml: lacks phrase \"quit_forever\", which asker.cpp looks up"
    "string_rules|--replace|data/strings.xml=${damaged}/strings.xml|data/strings.xml: phrase \"bonus_lightning\" twice|data/strings.xml: phrase \"level_quit\" is empty|data/strings.xml: phrase \"level_restart\" is its own name|data/strings.xml: phrase \"game_quit\" holds \"todo\"|data/strings.xml: lacks phrase \"combo\"|data/strings.xml: phrase \"welcome\" must hold exactly one %s and no other %|data/strings.xml: phrase \"delete_player\" must hold exactly one %s and no other %"
    "achievement_rules|--replace|data/achievements/achievements.xml=${damaged}/achievements.xml|data/achievements/achievements.xml: holds 3 achievements, not the 32 the game registers|data/achievements/achievements.xml: holds \"Nerd\" 0 times, not once|data/achievements/achievements.xml: \"Unknown\" is not an achievement the game registers|data/achievements/achievements.xml: \"MonsterFinger\" has Index 3, not 0|data/achievements/achievements.xml: \"MonsterFinger\" has no Title|data/achievements/achievements.xml: \"ShortNight\" needs a Texture with a Src and an empty Frame|data/achievements/achievements.xml: \"ShortNight\" filters on the unknown word \"Dusk\"|data/achievements/achievements.xml: \"ShortNight\" needs the filter LevelType \"Night\"|data/achievements/achievements.xml: names \"data/achievements/screen/nothing\", which data.pak lacks"
    "store_rules|--replace|data/store/store.xml=${damaged}/store.xml|data/store/store.xml: holds 6 purchases, fewer than 7|data/store/store.xml: purchase 1 has Points \"1,000\", not a whole number|data/store/store.xml: purchase 2 needs an Identifier of its own|data/store/store.xml: purchase 3 has no Text|data/store/store.xml: purchase 2: only entry 6, the Zen unlock, has ZenUnlock \"true\"|data/store/store.xml: purchase 5, endless mana, has fewer than 100000 points|data/store/store.xml: purchase 4 is a pack of points but gives none"
    "leaderboard_rules|--replace|data/leaderboards/leaderboards.xml=${damaged}/leaderboards.xml|data/leaderboards/leaderboards.xml: StandardMode record 1 has no Name|data/leaderboards/leaderboards.xml: StandardMode record 2 has Score \"lots\", not a whole number|data/leaderboards/leaderboards.xml: StandardMode repeats a score: the scores must be spread|data/leaderboards/leaderboards.xml: ZenMode holds 0 records, fewer than 6"
    "credits_rules|--replace|data/credits/credits.scene=${damaged}/credits.scene|data/credits/credits.scene: the credits do not name \"DejaVu\"|data/credits/credits.scene: the credits do not name \"licence\"|data/credits/credits.scene: the credits are no taller than the 640 px window: nothing scrolls"
    "creature_animation_rules|--replace|data/monsters/normal_blue.anim=${damaged}/normal_blue.anim|--replace|data/monsters/normal_yellow.anim=${damaged}/normal_yellow.anim|data/monsters/normal_blue.anim: key times are not milliseconds (creature animations play at speed 1000)|data/monsters/normal_yellow.anim: has no Frame or FrameIndex key at time 0 choosing its colour|data/monsters/normal_bpry.atlas: creature colours start on the same frame: {'red': '0', 'blue': '0', 'purple': '9'}|data/monsters/normal_yellow.anim: Transparency key at time 0 changes its value with no slope"
    "death_animation_rules|--replace|data/monsters/dying.anim=${damaged}/dying.anim|data/monsters/dying.anim: does not end invisible (Transparency 1 held)")
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name)
  set(extra)
  set(expected)
  while(fields)
    list(POP_FRONT fields field)
    if(field MATCHES ": ")
      list(APPEND expected "${field}")
    elseif(field STREQUAL "--replace" OR field STREQUAL "--remove")
      list(POP_FRONT fields value)
      list(APPEND extra ${field} ${value})
    else()
      list(APPEND extra ${field})
    endif()
  endwhile()
  list(JOIN extra "|" extra)
  list(JOIN expected "|" expected)
  string(REPLACE ";" "|" all_arguments "${names_arguments}")
  add_test(NAME content.names_report_${name}
    COMMAND ${CMAKE_COMMAND} -DPYTHON=${CONTENT_PYTHON} -DCHECKER=${names_checker}
            "-DARGUMENTS=${all_arguments}|${extra}" "-DEXPECTED=${expected}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/check_names_fault.cmake)
endforeach()
