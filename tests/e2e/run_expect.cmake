# Runs EXE with ARGS ("|"-separated) and checks its exit code is CODE and that what it printed
# (stdout and stderr together) matches REGEX. With GARBAGE set, that file is first filled with
# bytes that are no database (its older moved-aside copies are removed). Used by the end-to-end
# tests of the binary.
if(DEFINED GARBAGE)
  file(GLOB old "${GARBAGE}*")
  if(old)
    file(REMOVE ${old})
  endif()
  file(WRITE "${GARBAGE}" "not a database, only text that is long enough to look like a header.")
endif()
# With CLEAN set, that folder (a run's data folder) is removed first, so what the run checks
# there is what it wrote.
if(DEFINED CLEAN)
  file(REMOVE_RECURSE "${CLEAN}")
endif()
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${EXE}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "${CODE}")
  message(FATAL_ERROR "exit code ${rc}, expected ${CODE}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED REGEX AND NOT "${out}${err}" MATCHES "${REGEX}")
  message(FATAL_ERROR "output does not match '${REGEX}'\nstdout:\n${out}\nstderr:\n${err}")
endif()
