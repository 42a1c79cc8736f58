# cmake -DPROGRAM=PATH -P start_without_display.cmake
# Starts the dialog where there is no display (no X11 or Wayland server named, no platform
# chosen): it must say so in words, name the command line that needs none, and exit with 1, where
# Qt alone would abort.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM "${PROGRAM}"
  RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT exit_code EQUAL 1)
  message(FATAL_ERROR "exit code ${exit_code}, expected 1; stderr: ${err}")
endif()
if(NOT err MATCHES "no display" OR NOT err MATCHES "ostrelconv-cli")
  message(FATAL_ERROR "stderr does not say there is no display and name ostrelconv-cli: ${err}")
endif()
