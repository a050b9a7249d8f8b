# Runs the game program to its end: it must exit with status 0 after the run-time shutdown's last line.
execute_process(COMMAND ${GAME} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 120)
message("${output}")
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "game ended with status ${status}")
endif()
if(NOT output MATCHES "Heap memory total free: [0-9.]+MB  \\(after calling static destructors\\)")
  message(FATAL_ERROR "game did not reach the end of the run-time shutdown")
endif()
