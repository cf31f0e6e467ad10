# Runs TOOL (the level command) on level 10 with SCRIPT three times: twice
# with seed 3, which must print the same lines, and once with seed 1, which
# must not.
# cmake -DTOOL=... -DSCENE=... -DSCRIPT=... -P level_twice.cmake
foreach(run first second other)
  set(seed 3)
  if(run STREQUAL "other")
    set(seed 1)
  endif()
  execute_process(COMMAND ${TOOL} 10 --scene ${SCENE} --script ${SCRIPT} --frames 62 --seed ${seed}
                  OUTPUT_VARIABLE ${run} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(NOT first MATCHES "\ntap 60 480 39 collected 1\n")
  message(FATAL_ERROR "the run collected nothing:\n${first}")
endif()
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the runs differ:\n${first}\n----\n${second}")
endif()
if(first STREQUAL other)
  message(FATAL_ERROR "seeds 3 and 1 gave the same run:\n${first}")
endif()
