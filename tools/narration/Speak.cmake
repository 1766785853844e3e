# Speaks one narration clip: reads VOICE and TEXT from the clip's source file (line 1 the voice,
# the rest the text) and runs espeak-ng on it as an argument list, never through a shell.
#   cmake -DESPEAK=... -DSOURCE=<clip.txt> -DOUTPUT=<clip.wav> -P Speak.cmake
file(READ "${SOURCE}" content)
string(FIND "${content}" "\n" newline)
string(SUBSTRING "${content}" 0 ${newline} voice)
math(EXPR start "${newline} + 1")
string(SUBSTRING "${content}" ${start} -1 text)
get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND "${ESPEAK}" -v "${voice}" -w "${OUTPUT}.part" -- "${text}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "espeak-ng failed for ${SOURCE} (voice '${voice}'): ${err}")
endif()
# Renamed into place so an interrupted build never leaves half a clip behind.
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
