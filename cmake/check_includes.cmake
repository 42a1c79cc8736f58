# Fails when a source file includes a header through "..": such an include climbs out of the
# staged include trees and past the layers (cmake -DROOT=<source root> -P check_includes.cmake).
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/*.h ${ROOT}/*.cpp)
set(climbing "")
foreach(source IN LISTS sources)
  if(source MATCHES "^(build|\\.git)")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
  if(lines)
    list(APPEND climbing "${source}: ${lines}")
  endif()
endforeach()
if(climbing)
  list(JOIN climbing "\n" listed)
  message(FATAL_ERROR "Includes that climb folders with \"..\":\n${listed}")
endif()
