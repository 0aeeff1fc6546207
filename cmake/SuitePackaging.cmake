# Debian packages: one per program, and a runtime and a -dev package per library.
# Run-time dependencies on Debian's libraries are found by dpkg-shlibdeps; each
# package carries its own copyright file and changelog, binaries are stripped, and
# the libraries come with shlibs, symbols and an ldconfig trigger.
set(SUITE_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
set(SUITE_DEBIAN_RELEASE 1)
set(SUITE_DEBIAN_VERSION ${PROJECT_VERSION}-${SUITE_DEBIAN_RELEASE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantora)
set(CPACK_PACKAGE_VENDOR "Vantora")
set(CPACK_PACKAGE_CONTACT "Vantora suite maintainers <suite@vantora.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# No suite-wide summary: CPack would put it in front of every package's description,
# so all seven would share one synopsis.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SUITE_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tools in the -dev packages link the suite's own libraries, which are not installed
# while the packages are made: dpkg-shlibdeps finds them in the build tree (the -dev
# packages depend on their runtime package by name).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/tagwire ${PROJECT_BINARY_DIR}/parcelkit)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# A program built against 1.0.0-1 runs with any later 1.x: the export list only grows
# (the symbols files below fail the build when it changes).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed under a staging DESTDIR, so that the registry store's folder in /var
# lands in the package and not on the building machine.
set(CPACK_SET_DESTDIR ON)

set(CPACK_COMPONENTS_ALL tagwire tagwire-dev parcelkit parcelkit-dev alertcast rosterseed svcwright)

# suite_debian_package(<component> <package> <section> <synopsis> <description>
#                      [DEPENDS <text>] [CONTROL <files>...])
# Names the component's package and installs its copyright file and compressed changelog.
function(suite_debian_package component package section synopsis description)
  cmake_parse_arguments(ARG "" "DEPENDS" "CONTROL" ${ARGN})
  string(TOUPPER ${component} c)
  set(CPACK_DEBIAN_${c}_PACKAGE_NAME ${package} PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_PACKAGE_SECTION ${section} PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_DESCRIPTION "${synopsis}\n${description}" PARENT_SCOPE)
  if(ARG_DEPENDS)
    set(CPACK_DEBIAN_${c}_PACKAGE_DEPENDS "${ARG_DEPENDS}" PARENT_SCOPE)
  endif()
  if(ARG_CONTROL)
    set(CPACK_DEBIAN_${c}_PACKAGE_CONTROL_EXTRA "${ARG_CONTROL}" PARENT_SCOPE)
  endif()

  set(dir ${PROJECT_BINARY_DIR}/debian/${package})
  set(DEB_PACKAGE ${package})
  set(DEB_VERSION ${SUITE_DEBIAN_VERSION})
  set(DEB_MAINTAINER ${CPACK_PACKAGE_CONTACT})
  configure_file(${SUITE_DEBIAN_DIR}/changelog.in ${dir}/changelog.Debian @ONLY)
  add_custom_command(OUTPUT ${dir}/changelog.Debian.gz
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${dir}/changelog.Debian ${dir}/changelog.Debian.gz
    DEPENDS ${dir}/changelog.Debian VERBATIM)
  add_custom_target(debian_changelog_${package} ALL DEPENDS ${dir}/changelog.Debian.gz)
  install(FILES ${SUITE_DEBIAN_DIR}/copyright ${dir}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endfunction()

# suite_debian_library(<target> <package> <symbols file>)
# The control files of a library's runtime package (its symbols file and the ldconfig
# trigger) in SUITE_DEBIAN_CONTROL_<package>. The exports of every build are compared
# with the symbols file: a symbol added or gone fails the build until the file is
# brought up to date (dpkg-gensymbols prints the difference). Sanitizer builds are left
# out: their libraries export the sanitizers' own symbols (__odr_asan.*) besides.
function(suite_debian_library target package symbols)
  set(dir ${PROJECT_BINARY_DIR}/debian/${package}/control)
  configure_file(${symbols} ${dir}/symbols COPYONLY)
  configure_file(${SUITE_DEBIAN_DIR}/triggers ${dir}/triggers COPYONLY)
  set(SUITE_DEBIAN_CONTROL_${package} ${dir}/symbols ${dir}/triggers PARENT_SCOPE)
  find_program(SUITE_DPKG_GENSYMBOLS dpkg-gensymbols)
  if(SUITE_DPKG_GENSYMBOLS AND NOT SUITE_SANITIZE AND NOT SUITE_TSAN AND NOT SUITE_BUILD_FUZZ)
    set(stamp ${PROJECT_BINARY_DIR}/debian/${package}/symbols.checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${SUITE_DPKG_GENSYMBOLS} -c4 -p${package} -v${PROJECT_VERSION}
              -e$<TARGET_FILE:${target}> -I${symbols} -O${PROJECT_BINARY_DIR}/debian/${package}/symbols.built
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${target} $<TARGET_FILE:${target}> ${symbols}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/debian/${package}
      COMMENT "Comparing the exports of ${package} with ${symbols}" VERBATIM)
    add_custom_target(debian_symbols_${package} ALL DEPENDS ${stamp})
  endif()
endfunction()

suite_debian_library(tagwire libtagwire1 ${SUITE_DEBIAN_DIR}/libtagwire1.symbols)
suite_debian_library(ParcelKit libparcelkit1 ${SUITE_DEBIAN_DIR}/libparcelkit1.symbols)

suite_debian_package(tagwire libtagwire1 libs
  "tag-length-data codec library"
  "The tagwire library holds trees of tag-length-data nodes, encodes node\nchains in a compact binary form and decodes them, reads numbers and strings\nby tag, hides subtrees as encoded data and writes a diagnostic dump."
  CONTROL ${SUITE_DEBIAN_CONTROL_libtagwire1})
suite_debian_package(tagwire-dev libtagwire-dev libdevel
  "tag-length-data codec library - development files and inspector"
  "Headers, CMake package and pkg-config files for building against the tagwire\nlibrary, and tagwire-dump, which decodes an encoded node chain and prints the\nlibrary's diagnostic dump of it."
  DEPENDS "libtagwire1 (= ${SUITE_DEBIAN_VERSION})")

suite_debian_package(parcelkit libparcelkit1 libs
  "zip package bundles and .lst manifests"
  "The ParcelKit library opens, lists and extracts zip archives (the Vantora\nsuite's package bundles), creates archives from files, recognises package\nfiles by their extensions and reads the .lst manifests of package folders."
  CONTROL ${SUITE_DEBIAN_CONTROL_libparcelkit1})
suite_debian_package(parcelkit-dev libparcelkit-dev libdevel
  "zip package bundles library - development files and tool"
  "Headers, the VantoUtilities and rtbase stand-in libraries, CMake package and\npkg-config files for building against ParcelKit, and parcelkit-tool, which\nlists, extracts and creates package bundles from the command line."
  DEPENDS "libparcelkit1 (= ${SUITE_DEBIAN_VERSION}), libminizip-dev, zlib1g-dev")

suite_debian_package(alertcast alertcast net
  "send one storage-system event as an SNMPv1 trap"
  "alertcast sends one SNMPv1 enterprise-specific trap describing a Halcyra\nstorage-system event (host, device, event number, text, storage system,\nseverity) to a management station and prints the send status.")
configure_file(${SUITE_DEBIAN_DIR}/rosterseed.postrm ${PROJECT_BINARY_DIR}/debian/rosterseed/control/postrm COPYONLY)
suite_debian_package(rosterseed rosterseed admin
  "write the Vantora agent's configuration file of privileged users"
  "rosterseed is a terminal dialog program for the administrator: it writes the\nVantora agent's configuration file and records its path in the agent's\nregistry key. vantora-reg reads values of that registry store."
  CONTROL ${PROJECT_BINARY_DIR}/debian/rosterseed/control/postrm)
suite_debian_package(svcwright svcwright admin
  "register the Vantora agent as a service"
  "svcwright registers the Vantora agent executable as an automatically started\nservice, or the RV5200 trap catcher's server as a disabled one, and reports the\noutcome and its exit status.")

# The registry store's folder belongs to the rosterseed package (root, 0755), so that
# purging the package removes the store. Made only in a staged installation for
# /usr (the package's); a plain install into a prefix leaves /var alone.
install(CODE [[
  if(NOT "$ENV{DESTDIR}" STREQUAL "" AND CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}/var/lib/vantora/registry")
    execute_process(COMMAND chmod 0755 "$ENV{DESTDIR}/var/lib/vantora" "$ENV{DESTDIR}/var/lib/vantora/registry")
  endif()
]] COMPONENT rosterseed)

include(CPack)
