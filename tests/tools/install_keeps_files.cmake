# Installing the module folder over an earlier installation adds what is missing and keeps every
# file that is already there. Run as: cmake -DSCRIPT=<install_keeping_files.cmake> -DWORK=<folder> -P this

file(REMOVE_RECURSE "${WORK}")
set(drf_tree "${WORK}/tree")
file(WRITE "${drf_tree}/Systemdrf/ztab.dbf" "new metadata")
file(WRITE "${drf_tree}/Datadrf/foncier.dbf" "new empty ledger")
file(MAKE_DIRECTORY "${drf_tree}/Demo/System")
set(CMAKE_INSTALL_PREFIX "${WORK}/installed")
file(WRITE "${CMAKE_INSTALL_PREFIX}/Datadrf/foncier.dbf" "the user's ledger")

include("${SCRIPT}")

file(READ "${CMAKE_INSTALL_PREFIX}/Datadrf/foncier.dbf" kept)
if(NOT kept STREQUAL "the user's ledger")
    message(FATAL_ERROR "the user's table was overwritten")
endif()
file(READ "${CMAKE_INSTALL_PREFIX}/Systemdrf/ztab.dbf" added)
if(NOT added STREQUAL "new metadata")
    message(FATAL_ERROR "a missing table was not installed")
endif()
if(NOT IS_DIRECTORY "${CMAKE_INSTALL_PREFIX}/Demo/System")
    message(FATAL_ERROR "an empty folder was not installed")
endif()
file(REMOVE_RECURSE "${WORK}")
