# Every Windows program carries its name, description and version as a resource, which Explorer
# shows under Properties > Details and which Windows' own tools read.
#   ostrel_version_resource(TARGET "Description shown by Windows")
function(ostrel_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  set(OSTREL_RC_PROGRAM ${target})
  set(OSTREL_RC_DESCRIPTION "${description}")
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/windows/version.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()
