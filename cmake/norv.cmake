# Shared build settings and the helpers every library, test and benchmark uses.

# The sanitizers' reports need functions and lines, not variables: line
# tables alone make the checked builds a good part faster to compile and link.
if(NORV_SANITIZE OR NORV_FUZZ OR NORV_TSAN)
  add_compile_options(-g1)
endif()
# The checked tests spend their time in the libraries' code (a headless game
# run, a screen built and drawn): the libraries compile at -O1 there, which
# costs the build nothing and the tests a good part less time.
set(NORV_LIBRARY_OPTIONS)
if(NORV_SANITIZE OR NORV_TSAN)
  set(NORV_LIBRARY_OPTIONS -O1)
endif()

if(NORV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  # Not position-independent: a sanitized program of this size otherwise
  # spends most of its start relocating millions of addresses, and the tests
  # start programs thousands of times.
  add_link_options(-fsanitize=address,undefined -no-pie)
endif()
# Fuzzing instruments every library; only the fuzz targets link libFuzzer.
if(NORV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer checks the tests whose code runs on several threads (the
# background loader and the pictures, textures, models and packed content it
# reads, the realisation pumps and the engine application that runs them,
# atoms, the log, the archive, the locale fetch, locks and threads, posted
# messages, the sound mixer and the sound engine over it); norv_tsan_tests
# builds just those.
set(NORV_TSAN_TESTS norv_core_tests norv_resource_tests norv_platform_tests norv_application_tests
    norv_pictureformat_tests norv_lib3d_material_tests norv_lib3d_model_tests norv_lib3d_node_models_tests
    norv_lib3d_application_tests norv_noise_tests quobble_content_tests quobble_game_tests)
# Of the game's own tests it runs the suites where the game meets those
# threads (the start with the loader, pumps and mixer, the preloader, the game
# sound, entering play); the game's rules and menus run on the main thread.
set(NORV_TSAN_SUITES_quobble_game_tests GameStart QuobbleFrame PreloaderTest SoundManagerTest SoundManager
    GameScreenTest)
if(NORV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  add_custom_target(norv_tsan_tests)
endif()

# The programs and their content archive live together, as they ship.
set(NORV_PROGRAM_DIR ${CMAKE_BINARY_DIR}/bin)

add_library(norv_warnings INTERFACE)
target_compile_options(norv_warnings INTERFACE -Wall -Wextra $<$<BOOL:${NORV_WERROR}>:-Werror>)

# norv_compile_in_units(<target>): the target's files compile eight to a
# unit, since the headers they share cost far more than their own lines. A
# file-local helper is then seen by the rest of its unit: such helpers take
# names of their own.
function(norv_compile_in_units target)
  if(NORV_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# norv_library(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library whose public headers live in ./include and private code in ./src.
function(norv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${NORV_LIBRARY_OPTIONS})
  norv_compile_in_units(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE norv_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# Every test runs with its own home folders below the build tree, headless and
# without waiting on a message box, so nothing a test does touches the real
# home. The software GL driver runs no threads of its own, neither workers
# nor the shader cache's writer: with one alive at exit, the leak checker's
# tracer sometimes crashes. So does its scan of a thread's dynamic TLS blocks
# (a range near address 0): the address sanitizer keeps no record of them.
# Freed memory waits in a quarantine of 32 MB rather than 256 before it is
# used again: the drawing tests free big pictures and textures all the time,
# and a larger one made them twice as slow, touching fresh pages throughout.
# Programs that tests run get these variables from ctest; test binaries set
# the same ones in their own main.
set(NORV_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
set(NORV_ASAN_OPTIONS intercept_tls_get_addr=0:quarantine_size_mb=32)
set(NORV_TEST_ENVIRONMENT
  HOME=${NORV_TEST_HOME}
  XDG_DATA_HOME=${NORV_TEST_HOME}/data
  XDG_CONFIG_HOME=${NORV_TEST_HOME}/config
  SDL_VIDEODRIVER=offscreen
  SDL_AUDIODRIVER=dummy
  NORV_MESSAGEBOX=no
  LP_NUM_THREADS=0
  MESA_SHADER_CACHE_DISABLE=true
  ASAN_OPTIONS=${NORV_ASAN_OPTIONS}
  LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp)

# norv_files_of_suites(<out> "<suites>" <sources>...): the sources that define
# tests of the given suites. The list is made when cmake runs, so an edit of
# any of the sources runs it again.
function(norv_files_of_suites out suites)
  set(kept)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} text)
    foreach(suite IN LISTS suites)
      if(text MATCHES "[(][ \n]*${suite}[ \n]*,")
        list(APPEND kept ${source})
        break()
      endif()
    endforeach()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# norv_test(<name> SOURCES ... DEPS ...)
# One test executable per library; each test suite becomes a ctest test. The
# test environment is set by the binaries' own main (tests/test_main.cpp).
# Test files compile in units too (norv_compile_in_units).
function(norv_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  if(NOT TARGET norv_test_main)
    add_library(norv_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/test_main.cpp)
    target_link_libraries(norv_test_main PUBLIC GTest::gmock GTest::gtest)
    target_compile_definitions(norv_test_main PRIVATE
      NORV_TEST_HOME="${NORV_TEST_HOME}"
      NORV_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/lsan.supp"
      NORV_ASAN_OPTIONS="${NORV_ASAN_OPTIONS}")
  endif()
  # The ThreadSanitizer build compiles only the files of the suites it runs.
  set(sources ${ARG_SOURCES})
  if(NORV_TSAN AND NORV_TSAN_SUITES_${name})
    norv_files_of_suites(sources "${NORV_TSAN_SUITES_${name}}" ${ARG_SOURCES})
  endif()
  add_executable(${name} ${sources})
  norv_compile_in_units(${name})
  target_link_libraries(${name} PRIVATE norv_warnings ${ARG_DEPS} norv_test_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  file(MAKE_DIRECTORY ${NORV_TEST_HOME}/data ${NORV_TEST_HOME}/config)
  # A suite runs longer than one test case: it gets a limit of its own.
  set(properties TIMEOUT 900)
  set(only)
  if(NORV_TSAN AND name IN_LIST NORV_TSAN_TESTS)
    add_dependencies(norv_tsan_tests ${name})
    list(APPEND properties LABELS tsan
         ENVIRONMENT "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp")
    set(only "${NORV_TSAN_SUITES_${name}}")
  endif()
  # The suites are listed when ctest starts, from the binary as built.
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  file(GENERATE OUTPUT "${suites}" CONTENT "if(EXISTS [==[$<TARGET_FILE:${name}>]==])
  set(EXECUTABLE [==[$<TARGET_FILE:${name}>]==])
  set(PREFIX [==[${name}.]==])
  set(PROPERTIES [==[${properties}]==])
  set(ONLY [==[${only}]==])
  include([==[${PROJECT_SOURCE_DIR}/cmake/gtest_suites.cmake]==])
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${suites}")
endfunction()

# norv_bench(<name> SOURCES ... DEPS ...)
function(norv_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE norv_warnings ${ARG_DEPS} benchmark::benchmark_main)
endfunction()

# norv_program_test(<name> COMMAND program args... STATUS n [STDOUT text] [STDERR text])
# Runs a program and checks its exit status (as a shell sees it) and that its
# output contains the given texts.
function(norv_program_test name)
  cmake_parse_arguments(ARG "EXACT" "STATUS;STDOUT;STDERR" "COMMAND" ${ARGN})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${ARG_COMMAND}" -DSTATUS=${ARG_STATUS}
            "-DSTDOUT=${ARG_STDOUT}" "-DSTDERR=${ARG_STDERR}" -DEXACT=${ARG_EXACT}
            -P ${PROJECT_SOURCE_DIR}/tests/run_program.cmake)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${NORV_TEST_ENVIRONMENT}")
endfunction()
