# Writes the help2man include file whose section TITLE (INSPECT COMMAND, FOLDER COMMAND) is
# `ostrelconv-cli COMMAND --help`: help2man formats the command's help as a page of its own, and
# the body of that page (synopsis, description and subsections) becomes the section, so the manual
# page says what the program says.
# Called as: cmake -DHELP2MAN=<help2man> -DCLI=<ostrelconv-cli> -DCOMMAND=<command> -DTITLE=<title>
#                  -DOUTPUT=<file> -P command_section.cmake
execute_process(
  COMMAND ${HELP2MAN} --no-info --name=${COMMAND} "--help-option=${COMMAND} --help" ${CLI}
  OUTPUT_VARIABLE page
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man on '${CLI} ${COMMAND} --help' failed: ${failed}")
endif()

string(FIND "${page}" "\n.SH SYNOPSIS\n" synopsis)
if(synopsis EQUAL -1)
  message(FATAL_ERROR "help2man found no usage line in '${CLI} ${COMMAND} --help'")
endif()
math(EXPR body_start "${synopsis} + 14")
string(SUBSTRING "${page}" ${body_start} -1 body)
string(REPLACE "\n.SH DESCRIPTION\n" "\n.PP\n" body "${body}")
string(REGEX REPLACE "\n\\.SH " "\n.SS " body "${body}")
file(WRITE "${OUTPUT}" "[${TITLE}]\n${body}")
