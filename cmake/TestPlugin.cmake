# The sample image plug-in of the Windows tests: a DLL whose .def file gives the entry points
# their exact decorated names. It lies beside glim_tests.exe; the tests copy it where they
# need it.
if(WIN32)
  add_library(GlimTestPlugin SHARED ${CMAKE_SOURCE_DIR}/tests/win/plugin/GlimTestPlugin.c
    ${CMAKE_SOURCE_DIR}/tests/win/plugin/GlimTestPlugin.def)
  set_target_properties(GlimTestPlugin PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_dependencies(glim_tests GlimTestPlugin)
endif()
