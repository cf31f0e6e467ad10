# The achievements screen in the game binary, headless, on the achievements'
# program folder; each run prints exactly its expected output
# (fixtures/menus/achievements/scripts/expected/NAME.out).
set(achievements_scripts ${CMAKE_CURRENT_SOURCE_DIR}/../fixtures/menus/achievements/scripts)

# From the main menu by its button: the first page, a page by the right
# arrow, the last by its dot and one back by the left arrow; back to the
# menu below and in again, on the first page once more, the history as deep
# as before.
game_run(achievements_pages TREE ${achievements_tree} SCRIPTS ${achievements_scripts} ARGS --frames 100)
