# Runs the real ostrelconv-cli on a copy of the sample survey in a folder whose name holds a blank,
# and checks what a script sees: the exit code, stdout, stderr and the two files written.
# Called as: cmake -DCLI=<program> -DSAMPLES=<samples folder> -DWORK=<scratch folder> -P this file,
# with -DEMULATOR=<program> when CLI runs through one (wine for the Windows build).
file(REMOVE_RECURSE "${WORK}")
set(folder "${WORK}/survey run")
file(MAKE_DIRECTORY "${folder}")
file(COPY "${SAMPLES}/sample_pos.csv" "${SAMPLES}/sample_dpt.csv" DESTINATION "${folder}")

execute_process(
  COMMAND ${EMULATOR} "${CLI}" --draft=20 "${folder}/sample_pos.csv" "${folder}/sample_dpt.csv" line7
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "exit code ${exit_code}, expected 0; stdout: ${out} stderr: ${err}")
endif()
if(NOT out STREQUAL "Done\n")
  message(FATAL_ERROR "stdout '${out}', expected 'Done'")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "stderr '${err}', expected nothing")
endif()
file(SIZE "${folder}/line7.bin" sounding_size)
if(NOT sounding_size EQUAL 8560)
  message(FATAL_ERROR "line7.bin holds ${sounding_size} bytes, expected 16 records of 535")
endif()
file(STRINGS "${folder}/line7.raw" raw_lines)
list(LENGTH raw_lines raw_line_count)
if(NOT raw_line_count EQUAL 42)
  message(FATAL_ERROR "line7.raw holds ${raw_line_count} lines, expected 13 + 1 + 3 * 9 + 1")
endif()
file(REMOVE_RECURSE "${WORK}")
