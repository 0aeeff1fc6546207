# Read by cpack for each generator, after `cpack -D NAME=VALUE` definitions: what follows
# from the version and the signing certificate is derived here, so that
#   cpack -G NSIS -D CPACK_SUITE_SIGNING_CERT=cert.pem -D CPACK_SUITE_SIGNING_KEY=key.pem
#   cpack -G External -D CPACK_PACKAGE_VERSION=1.0.1
# sign with another certificate or build another version without configuring again.
set(CPACK_PACKAGE_FILE_NAME "vantora-suite-${CPACK_PACKAGE_VERSION}-win32")
set(CPACK_NSIS_DISPLAY_NAME "${CPACK_PACKAGE_NAME} ${CPACK_PACKAGE_VERSION}")
# A version resource takes four numbers.
set(CPACK_SUITE_FILE_VERSION "${CPACK_PACKAGE_VERSION}.0")
if(CPACK_SUITE_SIGNING_CERT)
  if(NOT CPACK_SUITE_SIGNING_KEY)
    message(FATAL_ERROR "CPACK_SUITE_SIGNING_CERT needs CPACK_SUITE_SIGNING_KEY")
  endif()
  # NSIS runs these through the shell on the finished setup program and on the
  # uninstaller before it is packed inside, %1 being the file.
  set(suite_sign "bash \"${CPACK_SUITE_SIGN_SCRIPT}\" \"${CPACK_SUITE_SIGNING_CERT}\" \"${CPACK_SUITE_SIGNING_KEY}\" \"%1\"")
  set(CPACK_SUITE_NSIS_FINALIZE "  !finalize '${suite_sign}' = 0\n  !uninstfinalize '${suite_sign}' = 0")
else()
  set(CPACK_SUITE_NSIS_FINALIZE "")
endif()
