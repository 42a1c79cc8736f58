# The survey generator writes into a folder that does not exist yet, as the README's demo asks it
# to. Called as: cmake -DGENERATOR=<program> -DWORK=<scratch folder> -P this file
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND ${EMULATOR} "${GENERATOR}" --epochs 3 "${WORK}/new/folder" demo RESULT_VARIABLE exit_code
                ERROR_VARIABLE err)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "exit code ${exit_code}, expected 0; stderr: ${err}")
endif()
foreach(name demo_pos.csv demo_dpt.csv)
  if(NOT EXISTS "${WORK}/new/folder/${name}")
    message(FATAL_ERROR "${name} was not written into the new folder")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
