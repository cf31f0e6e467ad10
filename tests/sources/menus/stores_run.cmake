# The game binary's headless runs on the stores' program folder: each prints
# exactly fixtures/menus/stores/scripts/expected/NAME.out.
set(store_scripts ${CMAKE_CURRENT_SOURCE_DIR}/../fixtures/menus/stores/scripts)

# store_run(NAME [ENV ...] ARGS ...): headless_test with script NAME.script
# on the stores' folder, in a window of the field's size.
function(store_run name)
  cmake_parse_arguments(ARG "" "" "ENV" ${ARGN})
  set(expected ${store_scripts}/expected/${name}.out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${expected})
  file(READ ${expected} output)
  headless_test(stores_${name} TREE ${stores_tree} ENV ${ARG_ENV}
    ARGS --desktop 960x640 --script ${store_scripts}/${name}.script ${ARG_UNPARSED_ARGUMENTS}
    EXACT STATUS 0 STDOUT "${output}")
endfunction()

# The store and the like page, each back by "#Pop"; the purchases are in
# the saved profile.
store_run(store_and_like ENV SHOW=$<TARGET_FILE:quobble-tool> ARGS --frames 50)
# A catalogue of five entries stops the game when the store opens, with the
# catalogue's error.
headless_test(stores_a_short_catalogue_stops_the_store TREE ${stores_tree}
  ENV "EDIT=data/store/store.xml /Points=\"100000\"/,/Points=\"0\"/d" NORV_MESSAGEBOX=ok
  ARGS --desktop 960x640 --script ${store_scripts}/store_and_like.script --frames 10
  STATUS 2 STDOUT "click 5 storeButton 280 600\neffect 5 0\nsave 5 settings.dat\nsave 5 profile0.dat\nexit 2000000002\n"
  STDERR "In: StoreManager::GetPurchase\nDescription: No purchase 5 in data/store/store.xml")
