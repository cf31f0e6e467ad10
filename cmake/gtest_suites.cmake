# Read by ctest before it runs the tests of one test binary: each test suite
# of the binary becomes one ctest test, a run of the binary filtered to that
# suite. A process per suite instead of per test case keeps the start-up of
# the sanitized binaries (the GL driver, the sanitizers' own set-up) from
# outweighing the tests, and suites stay small enough to spread over cores.
#
# Set by the caller: EXECUTABLE, PREFIX, PROPERTIES (a list handed to
# set_tests_properties for every suite) and ONLY (the suites to run; empty
# for all of them).

execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_error RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  # A binary that cannot list its tests fails as a test of its own.
  add_test("${PREFIX}listing" "${EXECUTABLE}" --gtest_list_tests)
  return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suites start in the first column and end in a dot; typed suites carry a
  # comment after it.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    # ctest reads this file without the project's policies: no IN_LIST.
    list(FIND ONLY "${suite}" listed)
    if(ONLY AND listed EQUAL -1)
      continue()
    endif()
    add_test("${PREFIX}${suite}" "${EXECUTABLE}" "--gtest_filter=${suite}.*")
    set_tests_properties("${PREFIX}${suite}" PROPERTIES ${PROPERTIES})
  endif()
endforeach()
