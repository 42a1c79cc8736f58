# The three command lines (ostrelconv-cli, its inspect command, ostrelconv-make-survey) read their
# options alike: --name=VALUE, -- ends the options, an unknown option is a usage error naming it
# that writes nothing, and --help and --version answer everywhere.
# Called as: cmake -DCLI=<program> -DMAKE_SURVEY=<program> -DVERSION=<x.y> -DWORK=<scratch folder>
#            [-DEMULATOR=<wine>] -P this file
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "." "\\." version_pattern "${VERSION}")

set(failures "")

# expect(LABEL EXIT STREAM REGEX PROGRAM ARGUMENT...): runs the program in WORK and checks its exit
# code and that STREAM (out or err) matches REGEX.
function(expect label expected_exit stream regex)
  execute_process(COMMAND ${EMULATOR} ${ARGN} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE exit_code
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT exit_code STREQUAL expected_exit OR NOT "${${stream}}" MATCHES "${regex}")
    set(failures "${failures}\n${label}: exit ${exit_code} (expected ${expected_exit}), stdout '${out}', stderr '${err}'"
        PARENT_SCOPE)
  endif()
endfunction()

# expect_nothing_written(LABEL): WORK is still empty.
function(expect_nothing_written label)
  file(GLOB written "${WORK}/*" "${WORK}/.*")
  if(written)
    set(failures "${failures}\n${label}: wrote ${written}" PARENT_SCOPE)
    file(REMOVE_RECURSE ${written})
  endif()
endfunction()

set(cli_program "${CLI}")
set(cli_name ostrelconv-cli)
set(inspect_program "${CLI}" inspect)
set(inspect_name ostrelconv-cli)
set(make_survey_program "${MAKE_SURVEY}")
set(make_survey_name ostrelconv-make-survey)

foreach(program IN ITEMS cli inspect make_survey)
  set(run ${${program}_program})
  set(name ${${program}_name})
  expect("${program} --bogus x" 2 err "unknown option '--bogus'" ${run} --bogus x)
  expect_nothing_written("${program} --bogus x")
  expect("${program} --bogus=1 x y z" 2 err "unknown option '--bogus=1'" ${run} --bogus=1 x y z)
  expect_nothing_written("${program} --bogus=1 x y z")
  expect("${program} --version" 0 out "^${name} ${version_pattern}\r?\n$" ${run} --version)
  expect("${program} x --version" 0 out "^${name} ${version_pattern}\r?\n$" ${run} x --version)
  expect("${program} --version=1" 2 err "option '--version' takes no value" ${run} --version=1)
  expect("${program} --help" 0 out "^Usage: " ${run} --help)
  expect("${program} -- --version" 2 out "^$" ${run} -- --version)
  expect_nothing_written("${program} -- --version")
endforeach()

# A value after = is the option's value, as the next argument would be.
expect("cli --draft=5" 1 out "Bin Input Data Error" ${cli_program} --draft=5 missing_pos.csv missing_dpt.csv o)
expect("inspect --channel=L" 2 err "--channel is only for --echogram" ${inspect_program} --channel=L x.bin)
expect("make_survey --epochs=5" 0 out "^$" ${make_survey_program} --epochs=5 --seed=2 survey demo)
set(position_lines "")
if(EXISTS "${WORK}/survey/demo_pos.csv")
  file(STRINGS "${WORK}/survey/demo_pos.csv" position_lines)
endif()
list(LENGTH position_lines position_line_count)
if(NOT position_line_count EQUAL 7)
  set(failures "${failures}\nmake_survey --epochs=5: ${position_line_count} position lines, expected a header and 6")
endif()
# After --, a name that starts with a dash is a folder like any other.
expect("make_survey -- -folder" 0 out "^$" ${make_survey_program} -- -folder demo)
if(NOT EXISTS "${WORK}/-folder/demo_dpt.csv")
  set(failures "${failures}\nmake_survey -- -folder: wrote no -folder/demo_dpt.csv")
endif()

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
