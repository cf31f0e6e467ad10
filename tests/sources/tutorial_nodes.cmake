# The hint scenes' node types: their program folder (a frame atlas sized
# unlike the game's, the spotlight's pictures, a font and a hint scene), and
# the tool's view of that scene.
set(tutorial_tree ${CMAKE_CURRENT_BINARY_DIR}/tutorial)
set(make_tutorial ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/tutorial/make_tutorial.py)
add_custom_command(OUTPUT ${tutorial_tree}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${tutorial_tree}
  COMMAND python3 ${make_tutorial} ${tutorial_tree}
  COMMAND ${CMAKE_COMMAND} -E touch ${tutorial_tree}.stamp
  DEPENDS ${make_tutorial} ${make_playfield}
  COMMENT "Making the hint scenes' program folder")
add_custom_target(quobble_tutorial_tree ALL DEPENDS ${tutorial_tree}.stamp)
add_dependencies(quobble_game_tests quobble_tutorial_tree)
target_compile_definitions(quobble_game_tests PRIVATE QUOBBLE_TUTORIAL_TREE="${tutorial_tree}")

# The box with its arrow and content, and the spotlight, as the tool lists
# them: sprites with the sizes they answer (0 for a picture not read).
norv_program_test(quobble_tool.scene_lists_a_hint_box_and_a_spotlight
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${tutorial_tree} scene data/tutorials/hint.scene
  EXACT STATUS 0
  STDOUT "Node \"scene\" position (0 0 0) world (0 0 0) rotation (0 0 0) scale (1 1 1)\n  TutorialNode \"Frame\" position (100 50 0) world (100 50 0) rotation (0 0 0) scale (1 1 1)\n    Node \"Content\" position (60 28 0) world (160 78 0) rotation (0 0 0) scale (1 1 1)\n      Node \"Icon\" position (0 0 0) world (160 78 0) rotation (0 0 0) scale (1 1 1)\n    Sprite \"Fill\" position (20 40 0) world (120 90 0) rotation (0 0 0) scale (1 1 1) size 20x20\n    Sprite \"CornerLB\" position (0 28 0) world (100 78 0) rotation (0 0 0) scale (1 1 1) size 0x0\n    Sprite \"CornerLT\" position (0 60 0) world (100 110 0) rotation (0 0 0) scale (1 1 1) size 0x0\n    Sprite \"CornerRB\" position (40 28 0) world (140 78 0) rotation (0 0 0) scale (1 1 1) size 0x0\n    Sprite \"CornerRT\" position (40 60 0) world (140 110 0) rotation (0 0 0) scale (1 1 1) size 0x0\n    Sprite \"SideB\" position (20 28 0) world (120 78 0) rotation (0 0 0) scale (1 1 1) size 20x0\n    Sprite \"SideT\" position (20 60 0) world (120 110 0) rotation (0 0 0) scale (1 1 1) size 20x0\n    Sprite \"SideR\" position (40 40 0) world (140 90 0) rotation (0 0 0) scale (1 1 1) size 0x20\n    Sprite \"SideL\" position (0 40 0) world (100 90 0) rotation (0 0 0) scale (1 1 1) size 0x20\n    Text \"Text\" position (30 50 -0.1) world (130 100 -0.1) rotation (0 0 0) scale (1 1 1)\n    Sprite \"Arrow\" position (0 0 -0.1) world (100 50 -0.1) rotation (0 0 0) scale (-1 1 1) size 0x0\n  TutorialCircle \"Spot\" position (300 200 0) world (300 200 0) rotation (0 0 0) scale (1 1 1)\n    Sprite \"Circle\" position (0 0 0) world (300 200 0) rotation (0 0 0) scale (1 1 1) size 200x100\n    Sprite \"Left\" position (-100 0 0) world (200 200 0) rotation (0 0 0) scale (1 1 1) size 2000x100\n    Sprite \"Right\" position (100 0 0) world (400 200 0) rotation (0 0 0) scale (1 1 1) size 2000x100\n    Sprite \"Right\" position (0 50 0) world (300 250 0) rotation (0 0 0) scale (1 1 1) size 4000x2000\n    Sprite \"Right\" position (0 -50 0) world (300 150 0) rotation (0 0 0) scale (1 1 1) size 4000x2000\n")
