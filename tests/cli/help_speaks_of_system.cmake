# Each program's --help speaks of the system it runs on: of signals and / paths on Linux, of
# Ctrl-C, Ctrl-Break and \ paths on Windows, where the dialog takes no Qt options.
# Called as: cmake -DCLI=<program> -DMAKE_SURVEY=<program> [-DDIALOG=<program>] -DWINDOWS=<ON|OFF>
#            [-DEMULATOR=<wine>] -P this file

# One case a line: the program's variable, its arguments after --help's place, a text the help
# must hold, and a text it must not ("-" for none). Arguments are separated by blanks.
if(WINDOWS)
  set(cases
    "CLI|--help|Ctrl-C or Ctrl-Break stop the export|SIGHUP"
    "CLI|--help|130  stopped by Ctrl-C or Ctrl-Break|SIGQUIT"
    "CLI|--help|130  stopped by Ctrl-C or Ctrl-Break|SIGXCPU"
    "CLI|inspect --help|130  stopped by Ctrl-C or Ctrl-Break|SIGTERM"
    "MAKE_SURVEY|--help|OUTPUT_FOLDER\\NAME_pos.csv|OUTPUT_FOLDER/"
    "DIALOG|--help|ostrelconv-cli.exe does the same conversion|Qt")
else()
  set(cases
    "CLI|--help|Ctrl-C, SIGTERM, SIGHUP, SIGQUIT or a soft CPU|Ctrl-Break"
    "CLI|--help|time limit (SIGXCPU) stop the export|Ctrl-Break"
    "CLI|inspect --help|stopped by SIGHUP, Ctrl-C (SIGINT), SIGQUIT or SIGTERM|Ctrl-Break"
    "MAKE_SURVEY|--help|OUTPUT_FOLDER/NAME_pos.csv|FOLDER\\NAME"
    "DIALOG|--help|Qt's own options, such as -platform NAME|ostrelconv-cli.exe")
endif()

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 program)
  list(GET fields 1 arguments)
  list(GET fields 2 wanted)
  list(GET fields 3 unwanted)
  if(NOT ${program})
    continue()  # a build without that program
  endif()
  separate_arguments(arguments)
  execute_process(COMMAND ${EMULATOR} ${${program}} ${arguments} RESULT_VARIABLE exit_code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  string(REPLACE "\r\n" "\n" out "${out}")
  string(FIND "${out}" "${wanted}" found)
  string(FIND "${out}" "${unwanted}" found_unwanted)
  if(NOT exit_code EQUAL 0 OR found EQUAL -1 OR NOT found_unwanted EQUAL -1)
    string(APPEND failures "\n${program} ${arguments}: exit ${exit_code}; should hold '${wanted}' and not '${unwanted}':\n${out}${err}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
