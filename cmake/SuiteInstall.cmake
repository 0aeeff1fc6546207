# Installation of the suite's libraries and programs in the usual places, with
# CMake package configs and pkg-config files for the libraries.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SUITE_CMAKE_TEMPLATES ${CMAKE_CURRENT_LIST_DIR})

# suite_install_library(<target> PACKAGE <name> NAMESPACE <ns> HEADERS <dir>
#                       COMPONENT <runtime-component> DESCRIPTION <text>
#                       [PC_REQUIRES <pkg-config modules>] [PC_LIBS <flags>] [PC_LIBS_PRIVATE <flags>])
# Installs the shared library with its versioned SONAME links, the headers in
# <dir> under include/, <name>Config.cmake with <ns>::<name> and a version file,
# and <name>.pc. The runtime goes to <component>, the rest to <component>-dev.
function(suite_install_library target)
  cmake_parse_arguments(ARG "" "PACKAGE;NAMESPACE;HEADERS;COMPONENT;DESCRIPTION" "PC_REQUIRES;PC_LIBS;PC_LIBS_PRIVATE" ${ARGN})
  set(dev ${ARG_COMPONENT}-dev)
  set(cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/${ARG_PACKAGE})

  set_target_properties(${target} PROPERTIES EXPORT_NAME ${ARG_PACKAGE})
  # On Windows the DLL is the runtime artifact and its import library the archive one.
  install(TARGETS ${target} EXPORT ${ARG_PACKAGE}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${ARG_COMPONENT} NAMELINK_COMPONENT ${dev}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${ARG_COMPONENT}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${dev}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(DIRECTORY ${ARG_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT ${dev})
  install(EXPORT ${ARG_PACKAGE}Targets NAMESPACE ${ARG_NAMESPACE}:: DESTINATION ${cmakedir} COMPONENT ${dev})

  set(SUITE_PACKAGE ${ARG_PACKAGE})
  configure_package_config_file(${SUITE_CMAKE_TEMPLATES}/LibraryConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}Config.cmake INSTALL_DESTINATION ${cmakedir})
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}ConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}Config.cmake
                ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}ConfigVersion.cmake
          DESTINATION ${cmakedir} COMPONENT ${dev})

  get_target_property(output ${target} OUTPUT_NAME)
  if(NOT output)
    set(output ${target})
  endif()
  # Relocatable: the prefix is found from where the .pc file lies.
  file(RELATIVE_PATH pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  set(PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
  set(PC_NAME ${ARG_PACKAGE})
  set(PC_DESCRIPTION ${ARG_DESCRIPTION})
  set(PC_LIBNAME ${output})
  string(REPLACE ";" " " PC_REQUIRES "${ARG_PC_REQUIRES}")
  string(REPLACE ";" " " PC_LIBS "${ARG_PC_LIBS}")
  string(REPLACE ";" " " PC_LIBS_PRIVATE "${ARG_PC_LIBS_PRIVATE}")
  configure_file(${SUITE_CMAKE_TEMPLATES}/library.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT ${dev})
endfunction()

# suite_install_program(<target> COMPONENT <component> [NAME <installed name>] [MAN <page>])
# Installs the program in bin, under NAME when given, and its manual page. On Windows
# a program keeps its own name (RosterSeed.exe) and has no manual page.
function(suite_install_program target)
  cmake_parse_arguments(ARG "" "COMPONENT;NAME;MAN" "" ${ARGN})
  if(WIN32)
    unset(ARG_NAME)
    unset(ARG_MAN)
  endif()
  if(ARG_NAME)
    install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${CMAKE_INSTALL_BINDIR}
            RENAME ${ARG_NAME} COMPONENT ${ARG_COMPONENT})
  else()
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${ARG_COMPONENT})
  endif()
  if(ARG_MAN)
    get_filename_component(page ${ARG_MAN} NAME)
    string(REGEX MATCH "[0-9]$" section ${page})
    install(FILES ${ARG_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${ARG_COMPONENT})
  endif()
endfunction()
