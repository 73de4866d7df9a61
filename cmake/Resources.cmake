# Embedding of resource files into a target.
#
# suite_resources(<target> <package> [DIR <dir>]) compiles every file under
# <dir> (default: resources/<package>/ of the source tree, recursively; files
# whose names start with "." are skipped) into <target> as byte arrays, with a
# table named by relative path. The table is the function
# rtl::resources::<ident>() (see platform/rtl/Resources.h, <ident> being the
# package name with non-alphanumerics as "_"); the package entry hands it to
# the loader, which registers it. The build regenerates the table when a file
# changes, and a file added or removed is picked up at the next build.
#
# Run as a script (cmake -P) this file is the generator itself.

if(CMAKE_SCRIPT_MODE_FILE)
  # Generator: RES_DIR, RES_PACKAGE, RES_IDENT, RES_OUT.
  set(_files)
  if(IS_DIRECTORY "${RES_DIR}")
    file(GLOB_RECURSE _files LIST_DIRECTORIES false RELATIVE "${RES_DIR}" "${RES_DIR}/*")
  endif()
  set(_kept)
  foreach(_f IN LISTS _files)
    get_filename_component(_n "${_f}" NAME)
    if(NOT _n MATCHES "^\\.")
      list(APPEND _kept "${_f}")
    endif()
  endforeach()
  list(SORT _kept)
  set(_src "// Generated from ${RES_PACKAGE}'s resource folder; do not edit.\n#include \"platform/rtl/Resources.h\"\n\nnamespace {\n")
  set(_entries "")
  set(_i 0)
  foreach(_f IN LISTS _kept)
    file(READ "${RES_DIR}/${_f}" _hex HEX)
    string(LENGTH "${_hex}" _len)
    math(EXPR _size "${_len} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
    # A trailing NUL, not counted, so text resources also read as C strings.
    string(APPEND _src "const unsigned char kRes${_i}[] = {${_bytes}0x00};\n")
    string(REPLACE "\\" "\\\\" _name "${_f}")
    string(REPLACE "\"" "\\\"" _name "${_name}")
    string(APPEND _entries "    {\"${_name}\", kRes${_i}, ${_size}},\n")
    math(EXPR _i "${_i} + 1")
  endforeach()
  if(_i EQUAL 0)
    string(APPEND _src "constexpr const rtl::TResourceEntry* kEntries = nullptr;\n")
  else()
    string(APPEND _src "const rtl::TResourceEntry kEntries[] = {\n${_entries}};\n")
  endif()
  string(APPEND _src "constexpr rtl::TResourceTable kTable = {\"${RES_PACKAGE}\", kEntries, ${_i}};\n}  // namespace\n\n")
  string(APPEND _src "namespace rtl::resources {\nconst ::rtl::TResourceTable* ${RES_IDENT}();\nconst ::rtl::TResourceTable* ${RES_IDENT}() { return &kTable; }\n}  // namespace rtl::resources\n")
  file(WRITE "${RES_OUT}.tmp" "${_src}")
  configure_file("${RES_OUT}.tmp" "${RES_OUT}" COPYONLY)
  file(REMOVE "${RES_OUT}.tmp")
  return()
endif()

set(SUITE_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(suite_resources target package)
  cmake_parse_arguments(SR "" "DIR" "" ${ARGN})
  if(NOT SR_DIR)
    set(SR_DIR ${CMAKE_SOURCE_DIR}/resources/${package})
  endif()
  string(MAKE_C_IDENTIFIER "${package}" _ident)
  set(_files)
  if(IS_DIRECTORY ${SR_DIR})
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${SR_DIR}/*)
  endif()
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${_ident}_resources.cpp)
  add_custom_command(
    OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -DRES_DIR=${SR_DIR} -DRES_PACKAGE=${package} -DRES_IDENT=${_ident}
            -DRES_OUT=${_out} -P ${SUITE_RESOURCES_SCRIPT}
    DEPENDS ${_files} ${SUITE_RESOURCES_SCRIPT}
    COMMENT "Embedding resources of ${package}"
    VERBATIM)
  target_sources(${target} PRIVATE ${_out})
endfunction()
