# The level map in the game binary, headless, on the level map's program
# folder; each run prints exactly its expected output
# (fixtures/menus/level_select/scripts/expected/NAME.out).
set(level_select_scripts ${CMAKE_CURRENT_SOURCE_DIR}/../fixtures/menus/level_select/scripts)

# The first page, a page by the right arrow and one by a dot, then the only
# open level started on the game screen by its button. Frame 190 shows level
# 1's button "level_unlocked" (yellow) back in its place.
game_run(map_pages_and_play TREE ${level_select_tree} SCRIPTS ${level_select_scripts}
  ENV PIXEL=140\ 170 ARGS --frames 210 --png-every 190 @png)
# A locked level's button is no control: the run ends with status 1. Frame 8
# shows level 2's button "level_unavailable" (grey).
game_run(map_locked TREE ${level_select_tree} SCRIPTS ${level_select_scripts} STATUS 1
  ENV PIXEL=265\ 170 ARGS --png-every 8 @png)
# "dumplevro" typed on the map opens every level: level 2 starts by its
# button (its one mana brings the danger music at once).
game_run(map_cheat TREE ${level_select_tree} SCRIPTS ${level_select_scripts} ARGS --frames 12)
