# cmake -DFOLDER=PATH -P make_test_home.cmake
# Makes FOLDER afresh with the home, settings, data, cache, state and runtime folders the dialog's
# tests use in place of the user's. Qt wants its runtime folder readable by its owner only.
file(REMOVE_RECURSE "${FOLDER}")
foreach(part home config data cache state)
  file(MAKE_DIRECTORY "${FOLDER}/${part}")
endforeach()
file(MAKE_DIRECTORY "${FOLDER}/runtime")
file(CHMOD "${FOLDER}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
