# Runs tools/layout-water's program on a copy of IN and checks the rewritten
# file is byte for byte EXPECTED.
#   cmake -DTOOL=path/to/layout-water -DIN=before.json -DEXPECTED=after.json -DOUT=copy.json -P LayoutWater.cmake
configure_file("${IN}" "${OUT}" COPYONLY)
execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "layout-water ${OUT}: exit status ${status}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}" "${EXPECTED}" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(READ "${OUT}" got)
  message(FATAL_ERROR "layout-water rewrote ${IN} as\n${got}\nnot as ${EXPECTED}")
endif()
