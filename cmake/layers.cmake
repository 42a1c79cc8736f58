# The core is built as one library per layer, each linking only the layers below it:
#
#   files < text < conversion < sounding, raw < export, inspect < front ends
#   text < pairing < export
#
# Every include is written from the source root ("sounding/depth_conversion.h"), so the root itself
# is never an include folder: it would let any file reach every folder. Each layer instead gets a
# staged include tree in the build folder that holds a link to its own folder alone; the trees of
# the layers below come with the libraries it links. An include of a higher layer then names no
# file, and the build fails.

# Gives target, and every target that links it, the staged include tree of folder.
function(ostrel_stage_includes target folder)
  set(tree ${PROJECT_BINARY_DIR}/layers/${folder})
  if(NOT EXISTS ${tree}/${folder})
    file(MAKE_DIRECTORY ${tree})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${tree}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${tree})
endfunction()

# ostrel_add_layer(<folder> SOURCES <file>... [USES <lower folder>...])
# Builds <folder>'s sources into the library ostrel_<folder>.
function(ostrel_add_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
  add_library(ostrel_${folder} STATIC ${arg_SOURCES})
  ostrel_stage_includes(ostrel_${folder} ${folder})
  foreach(lower IN LISTS arg_USES)
    target_link_libraries(ostrel_${folder} PUBLIC ostrel_${lower})
  endforeach()
endfunction()

# Two tests that hold the layers apart: a file of <folder> that includes <header> of the higher
# layer <above> must not build, and the same include in a file of <above> must, so that the first
# fails for the layering alone. They run one at a time, as each builds in the build folder.
function(ostrel_add_layer_probe folder above header)
  set(refused layers.${folder}_cannot_include_${above})
  set(allowed layers.${above}_includes_what_${folder}_cannot)
  foreach(test IN ITEMS ${refused} ${allowed})
    string(REPLACE "layers." "probe_" target ${test})
    set(probe ${PROJECT_BINARY_DIR}/layers/probes/${target}.cpp)
    file(WRITE ${probe} "#include \"${header}\"\n")
    add_library(${target} OBJECT EXCLUDE_FROM_ALL ${probe})
    add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${target})
    set_tests_properties(${test} PROPERTIES RESOURCE_LOCK build_folder)
  endforeach()
  target_link_libraries(probe_${folder}_cannot_include_${above} PRIVATE ostrel_${folder})
  target_link_libraries(probe_${above}_includes_what_${folder}_cannot PRIVATE ostrel_${above})
  set_tests_properties(${refused} PROPERTIES WILL_FAIL TRUE)
endfunction()
