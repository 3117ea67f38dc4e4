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

# The TWAIN data source of the scanning tests, also a test fixture: the tests copy it over
# the source that Wine's source manager loads.
if(WIN32)
  add_library(GlimTestSource SHARED ${CMAKE_SOURCE_DIR}/tests/win/twain/GlimTestSource.c
    ${CMAKE_SOURCE_DIR}/tests/win/twain/GlimTestSource.def)
  target_include_directories(GlimTestSource PRIVATE ${CMAKE_SOURCE_DIR}/src/formats/win)
  set_target_properties(GlimTestSource PROPERTIES PREFIX "" SUFFIX ".ds"
    RUNTIME_OUTPUT_DIRECTORY ${GLIM_TEST_FIXTURES} ARCHIVE_OUTPUT_DIRECTORY ${GLIM_TEST_FIXTURES})
  add_dependencies(glim_tests GlimTestSource)
endif()
