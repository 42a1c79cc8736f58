# cmake --install puts both programs into bin/ of any prefix, with or without the packaging.
# Called as: cmake -DBUILD=<build folder> -DWORK=<scratch prefix> -DSUFFIX=<.exe or empty> -P this file
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}" RESULT_VARIABLE exit_code
                OUTPUT_QUIET ERROR_VARIABLE err)
set(failures "")
if(NOT exit_code EQUAL 0)
  set(failures "cmake --install: exit code ${exit_code}, ${err}")
endif()
foreach(program ostrelconv-cli ostrelconv-make-survey)
  if(NOT EXISTS "${WORK}/bin/${program}${SUFFIX}")
    string(APPEND failures "\nbin/${program}${SUFFIX} was not installed")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
