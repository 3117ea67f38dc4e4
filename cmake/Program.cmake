# The program, Glimmerant.exe (Windows tree): the entry point over the window library,
# with the string table, the version resource and the form descriptions.
if(NOT WIN32)
  return()
endif()

add_executable(Glimmerant WIN32 ${CMAKE_SOURCE_DIR}/src/app/win/Glimmerant.cpp ${GLIM_GEN}/ResStrings.rc
  ${CMAKE_SOURCE_DIR}/resources/Version.rc ${GLIM_FORMS_RC})
set_source_files_properties(${GLIM_GEN}/ResStrings.rc PROPERTIES GENERATED TRUE)
add_dependencies(Glimmerant glim_resstrings glim_languages)
target_link_libraries(Glimmerant PRIVATE glim_win)
