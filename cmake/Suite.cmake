# Shared build helpers.
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)

# suite_tests(<name> LIBS <libs...>): one GoogleTest executable from every
# tests/*.cpp beside the calling CMakeLists.txt, registered with CTest.
# Fixtures are found through the SUITE_FIXTURES define (the tests/fixtures folder).
function(suite_tests name)
  cmake_parse_arguments(ST "" "" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ST_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    SUITE_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures"
    SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SUITE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# suite_static(<name> <dir>): a position-independent static library of every
# .cpp in <dir>, so that folder tests link only what they need.
function(suite_static name dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _srcs)
    set(_srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
