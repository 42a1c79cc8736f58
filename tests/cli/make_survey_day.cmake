# The survey generator writes a day of lines, one after the other in time, each over its own
# survey line, named NAME1, NAME2, ... (line1, line2, ... without a NAME), and starts a single
# run at --start. Called as: cmake -DGENERATOR=<program> -DWORK=<scratch folder> -P this file
file(REMOVE_RECURSE "${WORK}")
set(failures "")

function(generate)
  execute_process(COMMAND ${EMULATOR} "${GENERATOR}" ${ARGN} RESULT_VARIABLE exit_code ERROR_VARIABLE err)
  if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit code ${exit_code}, expected 0; stderr: ${err}")
  endif()
endfunction()

# Line number (0 the first, -1 the last) of a position file, and its field (0 the first).
function(field_of file line field out)
  file(STRINGS "${file}" lines)
  list(GET lines ${line} text)
  string(REPLACE "," ";" fields "${text}")
  list(GET fields ${field} value)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(expect what got expected)
  if(NOT got MATCHES "${expected}")
    set(failures "${failures}\n${what}: '${got}', expected '${expected}'" PARENT_SCOPE)
  endif()
endfunction()

# Three lines of 4 epochs from 23:59:58: the first ends after midnight, the next starts a turn
# of a minute after it.
generate(--lines 3 --epochs 4 --start 23:59:58 "${WORK}/day")
set(firsts "23:59:58\\.00" "00:01:00\\.00" "00:02:02\\.00")
set(lasts "00:00:00\\.00" "00:01:02\\.00" "00:02:04\\.00")
set(norths "^54320[01][0-9]\\." "^54320[23][0-9]\\." "^54320[45][0-9]\\.")
foreach(k 1 2 3)
  math(EXPR i "${k} - 1")
  list(GET firsts ${i} first)
  list(GET lasts ${i} last)
  list(GET norths ${i} north)
  set(position "${WORK}/day/line${k}_pos.csv")
  set(depth "${WORK}/day/line${k}_dpt.csv")
  if(NOT EXISTS "${position}" OR NOT EXISTS "${depth}")
    set(failures "${failures}\nline${k}_pos.csv or line${k}_dpt.csv was not written")
    continue()
  endif()
  field_of("${position}" 1 5 time)
  expect("line${k}_pos.csv first time" "${time}" "^${first}$")
  field_of("${position}" -1 5 time)
  expect("line${k}_pos.csv last time" "${time}" "^${last}$")
  # Samples may hold any character, ";" too: the depth file is read as text, not as a list.
  file(READ "${depth}" depth_text)
  string(REGEX MATCH "\n1,([^,]*)," ignored "${depth_text}")
  expect("line${k}_dpt.csv first time" "${CMAKE_MATCH_1}" "^${first}0$")
  field_of("${position}" 1 0 y)
  expect("line${k}_pos.csv first Y" "${y}" "${north}")
  file(STRINGS "${position}" position_lines)
  list(LENGTH position_lines position_count)
  string(REGEX MATCHALL "\n" depth_lines "${depth_text}")
  list(LENGTH depth_lines depth_count)
  expect("line${k}_pos.csv lines" "${position_count}" "^6$")
  expect("line${k}_dpt.csv lines" "${depth_count}" "^11$")
endforeach()
if(EXISTS "${WORK}/day/line4_pos.csv")
  set(failures "${failures}\nline4_pos.csv was written for 3 lines")
endif()

# A NAME names the lines.
generate(--lines 2 --epochs 2 "${WORK}/named" run)
foreach(name run1_pos.csv run1_dpt.csv run2_pos.csv run2_dpt.csv)
  if(NOT EXISTS "${WORK}/named/${name}")
    set(failures "${failures}\n${name} was not written")
  endif()
endforeach()

# A single run starts at --start.
generate(--epochs 2 --start 06:05:04 "${WORK}/single" demo)
field_of("${WORK}/single/demo_pos.csv" 1 5 time)
expect("a single run's first time" "${time}" "^06:05:04\\.00$")

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
