# Speaks one narration clip: reads the voice and TEXT from the clip's source file (line 1 the
# espeak-ng voice, optionally followed by its options such as "-p 60 -s 150"; the rest the
# text) and runs espeak-ng on it as an argument list, never through a shell.
#   cmake -DESPEAK=... -DSOURCE=<clip.txt> -DOUTPUT=<clip.wav> -P Speak.cmake
file(READ "${SOURCE}" content)
string(FIND "${content}" "\n" newline)
string(SUBSTRING "${content}" 0 ${newline} settings)
math(EXPR start "${newline} + 1")
string(SUBSTRING "${content}" ${start} -1 text)
separate_arguments(settings UNIX_COMMAND "${settings}")
list(POP_FRONT settings voice)
get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND "${ESPEAK}" -v "${voice}" ${settings} -w "${OUTPUT}.part" -- "${text}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "espeak-ng failed for ${SOURCE} (voice '${voice}'): ${err}")
endif()
# Renamed into place so an interrupted build never leaves half a clip behind.
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
