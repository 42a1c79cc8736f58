# Fails when a source file includes a header through "..": such an include climbs out of the
# staged include trees and past the layers (cmake -DROOT=<source root> -P check_includes.cmake).
# Build folders are passed over: they hold other projects' files, and a wine prefix whose drive
# letters lead to the whole file system.
cmake_policy(SET CMP0009 NEW)  # a recursive glob does not follow links
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
set(climbing "")
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${ROOT}/${folder} OR folder MATCHES "^(build|dist|\\.)")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
    if(lines)
      list(APPEND climbing "${source}: ${lines}")
    endif()
  endforeach()
endforeach()
if(climbing)
  list(JOIN climbing "\n" listed)
  message(FATAL_ERROR "Includes that climb folders with \"..\":\n${listed}")
endif()
