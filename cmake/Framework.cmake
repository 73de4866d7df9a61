# The stand-in .NET framework folder: one launcher per tool, named as the
# tool is named on its home platform, that runs the Linux peer with the same
# arguments. Add a tool with one line: framework_tool(csc.exe mcs).
set(SUITE_FRAMEWORK_DIR ${CMAKE_BINARY_DIR}/framework)

function(framework_tool name peer)
  file(MAKE_DIRECTORY ${SUITE_FRAMEWORK_DIR})
  set(_launcher ${SUITE_FRAMEWORK_DIR}/${name})
  file(WRITE ${_launcher} "#!/bin/sh\n# ${name}: runs ${peer} with the same arguments.\nexec ${peer} \"$@\"\n")
  file(CHMOD ${_launcher} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endfunction()
