# quobble-tool's views of the game's level data and cheats, over a small
# program folder: a camera, a level list, a balance file and level files.
set(levels ${fixtures}/levels)

# The editor frame is twice the 960-pixel field; y turns upwards.
norv_program_test(quobble_tool.levelfile_prints_a_level_in_world_units
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${levels} levelfile data/levels/std01.xml --grow 3
  STATUS 0
  STDOUT "frame 100 50 1920 1280 2
param water-level 100
param water-rise 50
param water-up-time 3
param water-down-time 4.5
param water-up-transition-time 0
param maximum-shape-count 30
param linear-damping 0
param initial-drop-count 0
param parallel-star-count 0
param star-goal 5
param level-energy 100
param mana-maximum 100
param bonus-colour-probability 0.5
param soap-bubble-probability 0
param rock-probability 0.1
param fish-interval 8
param three-colours 0
param lightning-disabled 0
param achievements-disabled 0
param bonus-colour-growth 0
param rock-growth 4
param gravity-point 0 0
param gravity-point-strength 0
param background 1
param gravity 10
param field-rectangle 0 0 960 640
param minimum-chain-length 2
param born-threshold 100
shape 0 640 Monster1 shapes/red
shape 480 320 Rock shapes/rock
cannon LeftCannon 2 0 590 100 50 100 530 200 10
cannon RightCannon 0.5 860 590 100 50 400 0 120 100
decoration 100 590 1.5 1.5 -15 decorations/sun
decoration 960 0 1 1 0 decorations/tree
grow 1 0.2 0.14
grow 2 0.2 0.18
grow 3 0.2 0.2
")
norv_program_test(quobble_tool.levelfile_loads_a_star_goal_of_1000
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${levels} levelfile data/levels/stars1000.xml
  STATUS 0
  STDOUT "param star-goal 1000\n")
# Hostile level files: each fault names the file.
foreach(fault
    "width0|LevelLoader::LevelLoader|Invalid boundaries"
    "x1e39|ValueReader::ReadFloat|Invalid number: X"
    "weight_abc|ValueReader::ReadFloatProperty|Invalid number: weight"
    "stars1001|LevelLoader::LevelLoader|Value out of range: starCountGoal"
    "broken|LevelLoader::LevelLoader|error parsing resource"
    "missing|LevelLoader::LevelLoader|Resource not found")
  string(REPLACE "|" ";" fault "${fault}")
  list(GET fault 0 file)
  list(GET fault 1 where)
  list(GET fault 2 what)
  norv_program_test(quobble_tool.levelfile_reports_${file}
    COMMAND $<TARGET_FILE:quobble-tool> --app-path ${levels} levelfile data/levels/${file}.xml
    STATUS 1
    STDERR "In: ${where}\nDescription: ${what}\nResource: data/levels/${file}.xml\n")
endforeach()
norv_program_test(quobble_tool.levelfile_needs_a_count_to_grow
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${levels} levelfile data/levels/std01.xml --grow -1
  STATUS 1
  STDERR "Description: usage: levelfile NAME [--grow N]\n")

# Completing level 1 unlocks 2 and 2 unlocks 3; a lower second score and a
# Zen score unlock nothing.
norv_program_test(quobble_tool.levels_records_scores_and_prints_the_balance
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${levels} levels --record standard:1:500
          --record standard:2:300 --record zen:1:10 --record standard:1:100
  STATUS 0
  STDOUT "level standard 1 std01 day 1 0 500 2
level standard 2 std02 water 0 0 300 3
level standard 3 std03 - 0 0 0 -
level zen 1 zen01 - 1 0 10 2
level zen 2 zen02 - 1 0 0 -
complete 0
balance ManaPerMonsterTap 3
balance ManaPerMonsterTapInRedZone 1
balance ManaPerFishTap 5
balance MoneybagsScore 50000
balance EpicfailScore 15000
balance ZenPrice 250000
")
norv_program_test(quobble_tool.levels_completes_standard_mode
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${levels} levels --record standard:1:1
          --record standard:2:1 --record standard:3:1
  STATUS 0
  STDOUT "level standard 3 std03 - 0 0 1 -\nlevel zen 1 zen01 - 1 0 0 2\nlevel zen 2 zen02 - 1 0 0 -\ncomplete 1\n")
norv_program_test(quobble_tool.levels_reports_a_missing_standard_level
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${levels} levels --record standard:99:1
  STATUS 1
  STDERR "In: LevelManager::GetLevelProfile\nDescription: Unable to find level with number=99 and mode=Standard\n")
norv_program_test(quobble_tool.levels_reports_a_missing_zen_level
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${levels} levels --record zen:3:1
  STATUS 1
  STDERR "In: LevelManager::GetLevelProfile\nDescription: Unable to find level with number=3 and mode=Zen\n")
norv_program_test(quobble_tool.levels_reports_a_missing_list
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${fixtures}/cursor levels
  STATUS 1
  STDERR "In: LevelManager::LevelManager\nDescription: Resource not found\nResource: data/levels/levels.list\n")
# A list at its 10,000 levels, all free but the last: the first completion
# passes over 9,998 unlocked levels and each level's next is looked up, each
# at a binary search's cost; one level more refuses the list.
set(long_lists ${CMAKE_CURRENT_BINARY_DIR}/long_level_lists)
set(long_list "")
foreach(number RANGE 1 9999)
  string(APPEND long_list "<Level Number=\"${number}\" FileName=\"l\" Free=\"true\"/>")
endforeach()
file(WRITE ${long_lists}/full/data/levels/levels.list "<Levels>${long_list}<Level Number=\"10000\" FileName=\"l\"/></Levels>")
file(WRITE ${long_lists}/over/data/levels/levels.list "<Levels>${long_list}<Level Number=\"10000\"/><Level/></Levels>")
norv_program_test(quobble_tool.levels_walks_a_list_of_ten_thousand_levels
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${long_lists}/full levels --record standard:1:500
  STATUS 0
  STDOUT "level standard 9999 l - 1 0 0 10000\nlevel standard 10000 l - 0 0 0 -\ncomplete 0\n")
norv_program_test(quobble_tool.levels_refuses_a_list_of_more_than_ten_thousand_levels
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${long_lists}/over levels
  STATUS 1
  STDERR "In: LevelManager::LevelManager\nDescription: More than 10000 levels\nResource: data/levels/levels.list\n")
norv_program_test(quobble_tool.levels_refuses_a_malformed_record
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${levels} levels --record easy:1:1
  STATUS 1
  STDERR "Description: usage: levels [--record MODE:NUMBER:SCORE]...\n")

# Upper case counts; a doubled first letter and a non-ASCII letter do not;
# codes ending on the same key print in the order they were added.
norv_program_test(quobble_tool.cheats_prints_each_completed_code
  COMMAND $<TARGET_FILE:quobble-tool> cheats --code VruzoFly --code fly
          "xQOLTRAVUqqoltravu dumplévro dumplevro vruzofly"
  STATUS 0
  STDOUT "cheat 8 qoltravu\ncheat 37 dumplevro\ncheat 46 vruzofly\ncheat 46 fly\n")
norv_program_test(quobble_tool.cheats_needs_the_typed_text
  COMMAND $<TARGET_FILE:quobble-tool> cheats --code x
  STATUS 1
  STDERR "Description: usage: cheats [--code TEXT]... TYPED\n")
