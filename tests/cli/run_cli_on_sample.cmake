# Runs the real ostrelconv-cli as a script would, on copies of the sample survey, and checks what
# the script sees: the exit code, stdout, stderr and the bytes of the files written, which must be
# those in sample_export/ (what the sample becomes with --draft=20) on every platform:
#   - the sample in a folder whose name holds a blank;
#   - the sample, as ostrelconv-make-survey writes it again into a new folder whose name holds a
#     letter beyond ASCII, converted into an output name holding one too;
#   - catalog runs: two pairs, one listed by a name beyond ASCII; a count mismatch; a missing file.
# Called as: cmake -DCLI=<program> -DMAKE_SURVEY=<program> -DSAMPLES=<samples folder>
#                  -DEXPECTED=<sample_export folder> -DWORK=<scratch folder> -P this file,
# with -DEMULATOR=<program> when the programs run through one (wine for the Windows build).

# The reason the system gives for a file that is not there: the C library's on Linux, Windows' own
# on Windows (under wine, whose English texts these are), where no C library text may show.
if(EMULATOR)
  set(missing_file_reason "File not found")
else()
  set(missing_file_reason "No such file or directory")
endif()

# Runs CLI with the arguments after err in folder. Line ends of stdout and stderr are compared as
# LF (Windows writes text lines with CR LF).
function(expect_run folder exit_code out err)
  execute_process(
    COMMAND ${EMULATOR} "${CLI}" ${ARGN}
    WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE got_exit_code
    OUTPUT_VARIABLE got_out
    ERROR_VARIABLE got_err)
  if(NOT got_exit_code STREQUAL exit_code OR NOT got_out STREQUAL out OR NOT got_err STREQUAL err)
    message(FATAL_ERROR "ostrelconv-cli ${ARGN} in ${folder}:\n"
                        "exit code ${got_exit_code}, expected ${exit_code}\n"
                        "stdout '${got_out}', expected '${out}'\n"
                        "stderr '${got_err}', expected '${err}'")
  endif()
endfunction()

# The file holds exactly the bytes of the expected one; what says who wrote it.
function(expect_same_bytes file expected what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${file}" "${expected}" RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${what} wrote ${file} unlike ${expected}")
  endif()
endfunction()

# The sounding file and raw survey file of base hold exactly the bytes of the sample's export.
function(expect_sample_export base)
  foreach(extension IN ITEMS bin raw)
    expect_same_bytes("${base}.${extension}" "${EXPECTED}/line7.${extension}" "the export of the sample")
  endforeach()
endfunction()

# Compared as bytes: file(READ) as text would drop the carriage returns.
function(expect_file_text file expected)
  file(READ "${file}" bytes HEX)
  string(HEX "${expected}" expected_bytes)
  if(NOT bytes STREQUAL expected_bytes)
    message(FATAL_ERROR "${file} holds the bytes ${bytes}, expected ${expected_bytes} ('${expected}')")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")

set(folder "${WORK}/survey run")
file(MAKE_DIRECTORY "${folder}")
file(COPY "${SAMPLES}/sample_pos.csv" "${SAMPLES}/sample_dpt.csv" DESTINATION "${folder}")
expect_run("${WORK}" 0 "Done\n" "" --draft=20 "${folder}/sample_pos.csv" "${folder}/sample_dpt.csv" line7)
expect_sample_export("${folder}/line7")

# The survey generator makes the sample (8 epochs, seed 1) again, into a folder it creates.
set(folder "${WORK}/Messung ä")
execute_process(
  COMMAND ${EMULATOR} "${MAKE_SURVEY}" --epochs 8 --seed 1 "${folder}" sample
  RESULT_VARIABLE exit_code
  ERROR_VARIABLE err)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "ostrelconv-make-survey: exit code ${exit_code}, ${err}")
endif()
foreach(name IN ITEMS sample_pos.csv sample_dpt.csv)
  expect_same_bytes("${folder}/${name}" "${SAMPLES}/${name}" "ostrelconv-make-survey")
endforeach()
expect_run("${WORK}" 0 "Done\n" "" --draft=20 "${folder}/sample_pos.csv" "${folder}/sample_dpt.csv" "Linie ä")
expect_sample_export("${folder}/Linie ä")

# Catalogs, their names relative to the folder the run starts in.
file(COPY_FILE "${folder}/sample_pos.csv" "${folder}/Position Ж.csv")
file(WRITE "${folder}/positions.log" "sample_pos.csv\nPosition Ж.csv\n")
file(WRITE "${folder}/depths.log" "sample_dpt.csv\r\nsample_dpt.csv")
expect_run("${folder}" 0 "Done\n" "" --draft=20 positions.log depths.log Tag)
expect_sample_export("${folder}/Tag1")
expect_sample_export("${folder}/Tag2")
expect_file_text("${folder}/Tag.log" "Tag1.raw\r\nTag2.raw\r\n")

# The sample's position file without its last line: one epoch fewer than the depth file.
file(READ "${folder}/sample_pos.csv" positions)
string(REGEX REPLACE "[^\n]*\n$" "" positions "${positions}")
file(WRITE "${folder}/short_pos.csv" "${positions}")
file(WRITE "${folder}/mismatch.log" "short_pos.csv\n")
file(WRITE "${folder}/one_depth.log" "sample_dpt.csv\n")
expect_run("${folder}" 3 "Done\n" "Record Count Missmatch: pos_cnt=7 snd_cnt=8\npair 1: short_pos.csv and sample_dpt.csv\n"
           mismatch.log one_depth.log Kurz)

file(WRITE "${folder}/missing.log" "sample_dpt.csv\nmissing_dpt.csv\n")
expect_run("${folder}" 1 "Create Bin File Error missing_dpt.csv\n"
           "ostrelconv-cli: pair 2: Position Ж.csv and missing_dpt.csv: cannot open depth file \"missing_dpt.csv\": ${missing_file_reason}\n"
           positions.log missing.log Fehlt)
expect_file_text("${folder}/Fehlt.log" "Fehlt1.raw\r\n")

file(REMOVE_RECURSE "${WORK}")
