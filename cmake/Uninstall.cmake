# The uninstaller, Uninstall.exe: a program of its own that links nothing of Glimmerant's.
# Its plan (src/uninstall/UninstallPlan.cpp) is portable: the tests of both trees build it.
add_library(glim_uninstall_plan STATIC ${CMAKE_SOURCE_DIR}/src/uninstall/UninstallPlan.cpp)
target_include_directories(glim_uninstall_plan PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(glim_tests PRIVATE glim_uninstall_plan)
if(NOT WIN32)
  return()
endif()

add_executable(Uninstall WIN32 ${CMAKE_SOURCE_DIR}/src/uninstall/UninstallWin.cpp)
target_link_libraries(Uninstall PRIVATE glim_uninstall_plan advapi32 shell32 user32)
# The list of this program's own files, beside it, so an installed copy can be removed.
configure_file(${CMAKE_SOURCE_DIR}/resources/Install.ini ${CMAKE_BINARY_DIR}/Install.ini COPYONLY)

# The Windows tests start the uninstaller on copies; the program that its "Run" line starts
# there only leaves a mark. It lives in its own folder, away from the programs.
add_executable(GlimTestRunMark WIN32 ${CMAKE_SOURCE_DIR}/tests/win/helper/GlimTestRunMark.c)
set_target_properties(GlimTestRunMark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testhelpers)
add_dependencies(glim_tests Uninstall GlimTestRunMark)
