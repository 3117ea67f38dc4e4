# The program, Glimmerant.exe (Windows tree): the entry point over the window library,
# with the string table, the version resource, the cursors and the form descriptions.
if(NOT WIN32)
  return()
endif()

# Resources drawn by a script (scripts/gen_NAME.py OUT_DIR writes OUT_DIR/RC_NAME); the test
# program carries them too. VAR receives the .rc file.
function(glim_drawn_resources var name rc_name)
  set(rc ${GLIM_GEN}/${name}/${rc_name})
  add_custom_command(OUTPUT ${rc}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_${name}.py ${GLIM_GEN}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen_${name}.py
    COMMENT "Generating the ${name}" VERBATIM)
  set_source_files_properties(${rc} PROPERTIES GENERATED TRUE)
  target_sources(glim_tests PRIVATE ${rc})
  set(${var} ${rc} PARENT_SCOPE)
endfunction()
# The custom cursors, the glyphs of the animation window's tool strip and those of the main
# window's tool bar.
glim_drawn_resources(GLIM_CURSORS_RC cursors Cursors.rc)
glim_drawn_resources(GLIM_GLYPHS_RC glyphs Glyphs.rc)
glim_drawn_resources(GLIM_TOOLGLYPHS_RC toolglyphs ToolGlyphs.rc)

add_executable(Glimmerant WIN32 ${CMAKE_SOURCE_DIR}/src/app/win/Glimmerant.cpp ${GLIM_GEN}/ResStrings.rc
  ${CMAKE_SOURCE_DIR}/resources/Version.rc ${GLIM_FORMS_RC} ${GLIM_CURSORS_RC} ${GLIM_GLYPHS_RC}
  ${GLIM_TOOLGLYPHS_RC})
set_source_files_properties(${GLIM_GEN}/ResStrings.rc PROPERTIES GENERATED TRUE)
add_dependencies(Glimmerant glim_resstrings glim_languages)
target_link_libraries(Glimmerant PRIVATE glim_win)
