# The main menu in the game binary, headless, on the menus' program folder:
# profiles typed, refused, chosen and deleted, the exits, and the quit
# question. Each run prints exactly fixtures/menu_scripts/expected/NAME.out.
set(menu_scripts ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/menu_scripts)

# menu_run(NAME [OUT EXPECTED] [STATUS S] [ENV ...] ARGS ...): headless_test
# with script NAME.script on the menus' folder, in a window of the field's
# size (the desktop's, which a fresh player's full screen takes).
function(menu_run name)
  cmake_parse_arguments(ARG "" "STATUS;OUT;SCRIPT" "ENV" ${ARGN})
  if(NOT DEFINED ARG_STATUS)
    set(ARG_STATUS 0)
  endif()
  if(NOT DEFINED ARG_OUT)
    set(ARG_OUT ${name})
  endif()
  if(NOT DEFINED ARG_SCRIPT)
    set(ARG_SCRIPT ${name})
  endif()
  set(expected ${menu_scripts}/expected/${ARG_OUT}.out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${expected})
  file(READ ${expected} output)
  headless_test(menu_${name} TREE ${menus_tree} ENV ${ARG_ENV}
    ARGS --desktop 960x640 --script ${menu_scripts}/${ARG_SCRIPT}.script ${ARG_UNPARSED_ARGUMENTS}
    EXACT STATUS ${ARG_STATUS} STDOUT "${output}")
endfunction()

# "abc" added and current, the same name refused, Player and abc chosen, abc
# deleted; the profile list then saves both remaining files.
menu_run(profiles ARGS --frames 80 --png-every 35 @png)
# Player files with a gap between them (see gap.script).
menu_run(gap ENV PROFILES=${tree_golden}/gap ARGS --frames 50)
menu_run(exits ARGS --frames 60)
# No keeps the game running to its last frame; Yes, to the window's close or
# to the quit button, ends the run there, with the saves.
menu_run(quit_no SCRIPT quit ENV NORV_MESSAGEBOX=no ARGS --frames 20)
menu_run(quit_yes SCRIPT quit ENV NORV_MESSAGEBOX=yes ARGS --frames 20)
menu_run(quit_button ENV NORV_MESSAGEBOX=yes ARGS --frames 20)
