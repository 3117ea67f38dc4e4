# The sample image plug-in of the Windows tests: a DLL whose .def file gives the entry points
# their exact decorated names. It is built into the test fixtures' folder, away from the
# program, which would take it for a real plug-in; the tests copy it where they need it.
if(WIN32)
  add_library(GlimTestPlugin SHARED ${CMAKE_SOURCE_DIR}/tests/win/plugin/GlimTestPlugin.c
    ${CMAKE_SOURCE_DIR}/tests/win/plugin/GlimTestPlugin.def)
  set_target_properties(GlimTestPlugin PROPERTIES PREFIX ""
    RUNTIME_OUTPUT_DIRECTORY ${GLIM_TEST_FIXTURES} ARCHIVE_OUTPUT_DIRECTORY ${GLIM_TEST_FIXTURES})
  add_dependencies(glim_tests GlimTestPlugin)
endif()
