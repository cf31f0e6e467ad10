# The game-complete screen reached in the game binary, headless, on its
# program folder. Each run prints exactly
# fixtures/complete/scripts/expected/NAME.out.
game_run(first_completion TREE ${complete_tree} SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/../fixtures/complete/scripts
  ARGS --frames 298)
