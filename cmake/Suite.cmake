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

# suite_package(<name> [SOURCES <files>...] [LIBS <static libs>...]
#               [RESOURCES <package> [RESOURCE_DIR <dir>]] [OUTPUT_DIRECTORY <dir>])
# A package shared object for the host to load: the sources (its entry point
# among them) and the whole of each static library given, linked against
# libplatform.so, with no undefined symbol left. RESOURCES embeds the
# package's resource folder (resources/<package>/, or RESOURCE_DIR). It lands
# in <build>/packages unless OUTPUT_DIRECTORY says otherwise.
function(suite_package name)
  cmake_parse_arguments(SP "" "RESOURCES;RESOURCE_DIR;OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT SP_SOURCES)
    set(SP_SOURCES ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  if(NOT SP_OUTPUT_DIRECTORY)
    set(SP_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
  endif()
  add_library(${name} MODULE ${SP_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(SP_LIBS)
    target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${SP_LIBS} -Wl,--no-whole-archive)
  endif()
  target_link_libraries(${name} PRIVATE platform)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  if(SP_RESOURCES)
    if(SP_RESOURCE_DIR)
      suite_resources(${name} ${SP_RESOURCES} DIR ${SP_RESOURCE_DIR})
    else()
      suite_resources(${name} ${SP_RESOURCES})
    endif()
  endif()
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${SP_OUTPUT_DIRECTORY})
endfunction()
