# Runs the game as a user would and checks how it ends: its exit status is
# STATUS and its error output holds TEXT (each of several texts separated by
# '|'). ARGS are the game's arguments, separated by '|'.
#   cmake -DGAME=path/to/game -DARGS=--check-data|--content|x -DSTATUS=1 -DTEXT=... -P RunGame.cmake
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${GAME}" ${args} RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT "${status}" STREQUAL "${STATUS}")
  message(FATAL_ERROR "game ${ARGS}: exit status ${status}, expected ${STATUS}\n${err}")
endif()
string(REPLACE "|" ";" texts "${TEXT}")
foreach(text IN LISTS texts)
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "game ${ARGS}: no error line holds \"${text}\"\n${err}")
  endif()
endforeach()
