# Form descriptions and language files (Windows tree).
#
# Every src/**/*.frm becomes an RCDATA resource named by its root class in upper case
# (gen/Forms.rc, linked into the program and the test program); tests/win/**/*.frm give
# the test program's own forms. Every resources/lang/NAME.lng, with the translated forms
# in resources/lang/NAME/, becomes the resource-only library NAME.lrs beside the
# programs; tests/win/lang/*.lng become test language files in the test fixtures' folder.
if(NOT WIN32)
  return()
endif()

file(GLOB_RECURSE GLIM_FORMS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.frm)
file(GLOB_RECURSE GLIM_TEST_FORMS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*.frm)

function(glim_forms_rc out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_forms.py ${out} ${ARGN}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen_forms.py ${ARGN}
    COMMENT "Generating ${out}" VERBATIM)
  # windres reads the descriptions themselves: rebuild when one changes.
  set_source_files_properties(${out} PROPERTIES GENERATED TRUE OBJECT_DEPENDS "${ARGN}")
endfunction()
# The program's forms: add ${GLIM_FORMS_RC} to every program that shows windows.
set(GLIM_FORMS_RC ${GLIM_GEN}/Forms.rc)
glim_forms_rc(${GLIM_FORMS_RC} ${GLIM_FORMS})
glim_forms_rc(${GLIM_GEN}/TestForms.rc ${GLIM_TEST_FORMS})
target_sources(glim_tests PRIVATE ${GLIM_FORMS_RC} ${GLIM_GEN}/TestForms.rc)

# A language file: the generated .rc, compiled, linked into a DLL with no code.
set(GLIM_LANGUAGE_FILES)
function(glim_language_file lng outdir)
  get_filename_component(name ${lng} NAME_WE)
  get_filename_component(dir ${lng} DIRECTORY)
  file(GLOB forms CONFIGURE_DEPENDS ${dir}/${name}/*.frm)
  set(rc ${GLIM_GEN}/lang/${name}.rc)
  set(res ${GLIM_GEN}/lang/${name}.res)
  set(out ${outdir}/${name}.lrs)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIM_GEN}/lang ${outdir}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_langfile.py ${ARGN} ${rc} ${lng} ${GLIM_RSD}
    COMMAND ${CMAKE_RC_COMPILER} -c 1252 -O coff -i ${rc} -o ${res}
    COMMAND ${CMAKE_C_COMPILER} -shared -nostdlib -Wl,-e,0 -o ${out} ${res}
    DEPENDS ${lng} ${forms} ${GLIM_RSD} ${CMAKE_SOURCE_DIR}/scripts/gen_langfile.py
            ${CMAKE_SOURCE_DIR}/scripts/gen_forms.py ${CMAKE_SOURCE_DIR}/scripts/gen_resstrings.py
    COMMENT "Building language file ${name}.lrs" VERBATIM)
  set(GLIM_LANGUAGE_FILES ${GLIM_LANGUAGE_FILES} ${out} PARENT_SCOPE)
endfunction()

file(GLOB GLIM_LANGUAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/lang/*.lng)
foreach(lng ${GLIM_LANGUAGES})
  glim_language_file(${lng} ${CMAKE_BINARY_DIR})
endforeach()
file(GLOB GLIM_TEST_LANGUAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/lang/*.lng)
foreach(lng ${GLIM_TEST_LANGUAGES})
  glim_language_file(${lng} ${GLIM_TEST_FIXTURES} --test)
endforeach()
add_custom_target(glim_languages ALL DEPENDS ${GLIM_LANGUAGE_FILES})
add_dependencies(glim_tests glim_languages)
