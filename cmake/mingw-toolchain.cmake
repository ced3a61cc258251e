# Cross-builds the Qt-free libraries and their tests for 64-bit Windows with MinGW-w64, in its
# POSIX-threads flavour (std::thread and std::mutex need it); the programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DRF_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DRF_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DRF_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${DRF_MINGW_PREFIX}-windres)

# Libraries and packages come from the MinGW tree and from the prefixes given on the command line
# (CMAKE_PREFIX_PATH, such as the GoogleTest built for it); programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${DRF_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The runtime is linked in, so that the programs start under Wine without MinGW's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(DRF_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(DRF_WINE NAMES wine64 wine)
if(DRF_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DRF_WINE})
endif()
