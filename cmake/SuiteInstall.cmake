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

# suite_install_man(<page> COMPONENT <component>)
# Installs a manual page compressed as Debian wants it (gzip -9n: no name, no time
# stamp, so the bytes depend on the page alone), in the section its name ends with.
function(suite_install_man page)
  cmake_parse_arguments(ARG "" "COMPONENT" "" ${ARGN})
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[0-9]$" section ${name})
  set(gz ${PROJECT_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${page} ${gz}
    DEPENDS ${page} VERBATIM)
  add_custom_target(man_${name} ALL DEPENDS ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${ARG_COMPONENT})
endfunction()

# suite_install_program(<target> COMPONENT <component> [ADMIN] [MAN <page>...])
# Installs the program in bin, or in sbin when it is for the administrator, and its
# manual pages. On Windows every program goes to bin and has no manual page.
function(suite_install_program target)
  cmake_parse_arguments(ARG "ADMIN" "COMPONENT" "MAN" ${ARGN})
  set(destination ${CMAKE_INSTALL_BINDIR})
  if(ARG_ADMIN AND NOT WIN32)
    set(destination ${CMAKE_INSTALL_SBINDIR})
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${destination} COMPONENT ${ARG_COMPONENT})
  if(NOT WIN32)
    foreach(page IN LISTS ARG_MAN)
      suite_install_man(${page} COMPONENT ${ARG_COMPONENT})
    endforeach()
  endif()
endfunction()
