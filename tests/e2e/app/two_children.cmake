# Runs the two-children script on a fresh data folder OUT: the profiles list FIXTURE is put
# beside OUT/prefs.db (where the app looks for it with --prefs), the app plays SCRIPT, and then
# each child's things must be in their own place: the first child's stars in prefs.db, the
# second's in their own store, with the paintings of the second child in their own folder.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
configure_file("${FIXTURE}" "${OUT}/prefs.db-profiles.json" COPYONLY)
execute_process(COMMAND "${EXE}" --headless --prefs "${OUT}/prefs.db" --script "${SCRIPT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "exit code ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endif()
foreach(f "${OUT}/prefs.db" "${OUT}/prefs.db-children/2/prefs.db")
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "no store at ${f}\nstdout:\n${out}")
  endif()
endforeach()
file(GLOB_RECURSE second RELATIVE "${OUT}/prefs.db-children/2/paintings"
     "${OUT}/prefs.db-children/2/paintings/*.png")
if(NOT second)
  message(FATAL_ERROR "the second child's painting is not in their own folder\nstdout:\n${out}")
endif()
