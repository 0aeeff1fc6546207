# find_package(tagwire) gives the imported target tagwire::tagwire.
include("${CMAKE_CURRENT_LIST_DIR}/tagwire-targets.cmake")
