# Cross build of the suite as 32-bit Windows programs and DLLs with mingw-w64 (i686,
# posix thread model), run under Wine by CTest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(SUITE_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${SUITE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SUITE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SUITE_MINGW_TRIPLE}-windres)

# The sysroot, then the third-party libraries built from Debian's sources
# (scripts/windows/build-deps.sh installs them under SUITE_WIN_DEPS).
set(CMAKE_FIND_ROOT_PATH /usr/${SUITE_MINGW_TRIPLE})
if(DEFINED ENV{SUITE_WIN_DEPS})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{SUITE_WIN_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs the test programs through Wine (scripts/windows/wine-run.sh keeps the
# environment quiet and private to the run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows/wine-run.sh)
