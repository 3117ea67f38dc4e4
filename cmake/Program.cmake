# The program, Glimmerant.exe (Windows tree): the entry point over the window library,
# with the string table, the version resource, the cursors and the form descriptions.
if(NOT WIN32)
  return()
endif()

# The custom cursors are drawn by a script; the test program carries them too.
set(GLIM_CURSORS_RC ${GLIM_GEN}/cursors/Cursors.rc)
add_custom_command(OUTPUT ${GLIM_CURSORS_RC}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_cursors.py ${GLIM_GEN}/cursors
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen_cursors.py
  COMMENT "Generating the cursors" VERBATIM)
set_source_files_properties(${GLIM_CURSORS_RC} PROPERTIES GENERATED TRUE)
target_sources(glim_tests PRIVATE ${GLIM_CURSORS_RC})

# The main window's tool-bar glyphs, drawn the same way.
set(GLIM_TOOLGLYPHS_RC ${GLIM_GEN}/toolglyphs/ToolGlyphs.rc)
add_custom_command(OUTPUT ${GLIM_TOOLGLYPHS_RC}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_toolglyphs.py ${GLIM_GEN}/toolglyphs
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen_toolglyphs.py
  COMMENT "Generating the tool-bar glyphs" VERBATIM)
set_source_files_properties(${GLIM_TOOLGLYPHS_RC} PROPERTIES GENERATED TRUE)
target_sources(glim_tests PRIVATE ${GLIM_TOOLGLYPHS_RC})

add_executable(Glimmerant WIN32 ${CMAKE_SOURCE_DIR}/src/app/win/Glimmerant.cpp ${GLIM_GEN}/ResStrings.rc
  ${CMAKE_SOURCE_DIR}/resources/Version.rc ${GLIM_FORMS_RC} ${GLIM_CURSORS_RC} ${GLIM_TOOLGLYPHS_RC})
set_source_files_properties(${GLIM_GEN}/ResStrings.rc PROPERTIES GENERATED TRUE)
add_dependencies(Glimmerant glim_resstrings glim_languages)
target_link_libraries(Glimmerant PRIVATE glim_win)
