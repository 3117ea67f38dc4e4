# One test program per tree: the portable tests in both, the tests/win ones only in the
# Windows tree (they run under Wine and Xvfb). Few programs keep Wine start-ups cheap.
file(GLOB_RECURSE GLIM_TEST_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
if(NOT WIN32)
  list(FILTER GLIM_TEST_SRC EXCLUDE REGEX "/tests/win/")
endif()

if(WIN32)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(GLIM_GTEST gtest gmock)
else()
  find_package(GTest REQUIRED)
  set(GLIM_GTEST GTest::gtest GTest::gmock)
endif()

if(WIN32)
  # The test program carries the string table, as the program does.
  list(APPEND GLIM_TEST_SRC ${GLIM_GEN}/ResStrings.rc ${CMAKE_SOURCE_DIR}/resources/Version.rc)
  set_source_files_properties(${GLIM_GEN}/ResStrings.rc PROPERTIES GENERATED TRUE)
endif()
add_executable(glim_tests ${GLIM_TEST_SRC})
add_dependencies(glim_tests glim_resstrings)
target_include_directories(glim_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
if(WIN32)
  # Wine maps the Unix root to drive Z:.
  set(GLIM_TEST_DATA_DIR "Z:${CMAKE_SOURCE_DIR}/tests/data")
else()
  set(GLIM_TEST_DATA_DIR "${CMAKE_SOURCE_DIR}/tests/data")
endif()
target_compile_definitions(glim_tests PRIVATE GLIM_TEST_DATA="${GLIM_TEST_DATA_DIR}")
if(WIN32)
  target_link_libraries(glim_tests PRIVATE glim_win ${GLIM_GTEST})
else()
  find_package(ZLIB)
  target_link_libraries(glim_tests PRIVATE glim_core ${GLIM_GTEST})
  if(ZLIB_FOUND)
    # zlib is only an oracle for the compression tests.
    target_link_libraries(glim_tests PRIVATE ZLIB::ZLIB)
    target_compile_definitions(glim_tests PRIVATE GLIM_HAVE_ZLIB=1)
  endif()
  find_package(PNG)
  if(PNG_FOUND)
    # libpng is only an oracle for the PNG tests.
    target_link_libraries(glim_tests PRIVATE PNG::PNG)
    target_compile_definitions(glim_tests PRIVATE GLIM_HAVE_PNG=1)
  endif()
  find_package(GIF)
  if(GIF_FOUND)
    # giflib is only an oracle for the GIF tests.
    target_link_libraries(glim_tests PRIVATE GIF::GIF)
    target_compile_definitions(glim_tests PRIVATE GLIM_HAVE_GIF=1)
  endif()
endif()
add_test(NAME glim_tests COMMAND glim_tests --gtest_color=no)
set_tests_properties(glim_tests PROPERTIES TIMEOUT 1200)

if(NOT WIN32)
  # The source folders keep their layers: no include from a lower folder to a higher one.
  add_test(NAME source_layers COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check_layers.py
    ${CMAKE_SOURCE_DIR}/src)
  # Code built for AVX2 is reached only after the processor check: its object defines no
  # function that the linker could pick for the baseline code in place of another copy.
  add_test(NAME avx2_code_stays_apart COMMAND bash -c
    "objects=$(printf '%s\\n' \"$@\" | tr ';' '\\n' | grep 'SpanKernelsAvx2') && symbols=$(nm -C --defined-only $objects) && ! printf '%s\\n' \"$symbols\" | grep ' [TWVu] ' | grep -v -e ' SpanAvx2::' -e ' Avx2RunDrawers()'"
    _ "$<TARGET_OBJECTS:glim_core>")
endif()

if(WIN32)
  # What only the tests use (the sample plug-in, test language files) is built here, not
  # beside the program, which would load it or offer it to the user.
  set(GLIM_TEST_FIXTURES ${CMAKE_BINARY_DIR}/testfixtures)
  target_compile_definitions(glim_tests PRIVATE GLIM_TEST_FIXTURES="Z:${GLIM_TEST_FIXTURES}/")
  # The program's folder holds only what ships (run after the build, like every test).
  add_test(NAME program_folder_ships_only COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win/CheckProgramFolder.sh
    ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/resources/lang)

  # Videos that the Windows tests write for ffprobe, the independent reader, which runs on
  # the host after them: a Wine process can start a Unix program but neither wait for it nor
  # read its output. The folder is emptied first, so only this run's files are checked.
  set(GLIM_AVI_PROBE_DIR ${CMAKE_BINARY_DIR}/avi-probe)
  target_compile_definitions(glim_tests PRIVATE GLIM_AVI_PROBE_DIR="Z:${GLIM_AVI_PROBE_DIR}")
  add_test(NAME avi_probe_clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${GLIM_AVI_PROBE_DIR})
  add_test(NAME avi_files_read_back COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win/CheckAVIFiles.sh ${GLIM_AVI_PROBE_DIR})
  set_tests_properties(avi_probe_clean PROPERTIES FIXTURES_SETUP ProbeClean)
  set_tests_properties(glim_tests PROPERTIES FIXTURES_REQUIRED ProbeClean FIXTURES_SETUP ProbeFiles)
  set_tests_properties(avi_files_read_back PROPERTIES FIXTURES_REQUIRED ProbeFiles)

  # The same for the printout: the test set-up (scripts/test.sh) starts a print spooler of
  # its own in print-spool/ whose PDF printer writes into print-spool/out; the expectation
  # lies in print-probe/. Both are emptied first.
  set(GLIM_PRINT_PROBE_DIR ${CMAKE_BINARY_DIR}/print-probe)
  set(GLIM_PRINT_PDF_DIR ${CMAKE_BINARY_DIR}/print-spool/out)
  target_compile_definitions(glim_tests PRIVATE GLIM_PRINT_PROBE_DIR="Z:${GLIM_PRINT_PROBE_DIR}")
  add_test(NAME print_probe_clean COMMAND bash -c "rm -rf \"$0\" && rm -f \"$1\"/*.pdf"
    ${GLIM_PRINT_PROBE_DIR} ${GLIM_PRINT_PDF_DIR})
  add_test(NAME printed_pdf_read_back COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/win/CheckPrintedPDF.py
    ${GLIM_PRINT_PROBE_DIR} ${GLIM_PRINT_PDF_DIR})
  set_tests_properties(print_probe_clean PROPERTIES FIXTURES_SETUP "ProbeClean")
  set_tests_properties(printed_pdf_read_back PROPERTIES FIXTURES_REQUIRED ProbeFiles)
endif()

# Every shipped language file translates every string and form of the program, and its
# translations still fit them (scripts/check_langfiles.py): a check of the sources, run in
# the host tree only, so once per test run.
if(NOT WIN32 AND NOT GLIM_SANITIZE)
  add_test(NAME language_files COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check_langfiles.py
    ${CMAKE_SOURCE_DIR})
  add_test(NAME language_check_catches_faults COMMAND ${Python3_EXECUTABLE}
    ${CMAKE_SOURCE_DIR}/tests/scripts/check_langfiles_test.py)
endif()
