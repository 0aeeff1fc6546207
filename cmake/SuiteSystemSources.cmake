# Which files build on which system, decided by one rule for every target of the suite:
# a file is portable unless its name ends in _posix.cpp or _win32.cpp (_posix_test.cpp
# or _win32_test.cpp for a test), or it lies in a folder named posix/ or win32/; such a
# file builds only for that system (posix on Debian, win32 in the Windows tree). Each
# target names its folders or files, portable and system ones together, and this rule
# keeps the right ones.
if(WIN32)
  set(SUITE_SYSTEM win32)
else()
  set(SUITE_SYSTEM posix)
endif()
set(SUITE_SYSTEMS posix win32)

# suite_system_sources(<out_var> [FOLDERS <dir>...] [FILES <file>...] [EXCLUDE <file>...])
#   FOLDERS  every *.cpp directly in each folder (relative to the current source folder)
#   FILES    files named one by one
#   EXCLUDE  files of those folders that belong to another target
# Sets <out_var> to the files that build for this system, as absolute paths.
function(suite_system_sources out_var)
  cmake_parse_arguments(ARG "" "" "FOLDERS;FILES;EXCLUDE" ${ARGN})
  set(candidates)
  foreach(folder IN LISTS ARG_FOLDERS)
    get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(APPEND candidates ${found})
  endforeach()
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND candidates ${file})
  endforeach()
  set(excluded)
  foreach(file IN LISTS ARG_EXCLUDE)
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND excluded ${file})
  endforeach()

  set(kept)
  foreach(file IN LISTS candidates)
    if(file IN_LIST excluded)
      continue()
    endif()
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${file})
    set(system "")
    foreach(candidate IN LISTS SUITE_SYSTEMS)
      if(relative MATCHES "_${candidate}(_test)?\\.cpp$" OR relative MATCHES "(^|/)${candidate}/")
        set(system ${candidate})
      endif()
    endforeach()
    if(system STREQUAL "" OR system STREQUAL SUITE_SYSTEM)
      list(APPEND kept ${file})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES kept)
  set(${out_var} ${kept} PARENT_SCOPE)
endfunction()
