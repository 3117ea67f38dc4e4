# Fuzz targets: every fuzz/NAME.cpp feeds one decoder of outside data through
# LLVMFuzzerTestOneInput, and fuzz/corpus/NAME/ holds its seeds. In the libFuzzer tree
# (GLIM_FUZZ, clang, built by scripts/fuzz.sh) each is a fuzzer; in the other native trees
# each is linked with the replay main, and a test runs its whole corpus through it.
if(WIN32)
  return()
endif()

file(GLOB GLIM_FUZZ_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
find_package(ZLIB REQUIRED)  # the deflate target's oracle
foreach(src ${GLIM_FUZZ_SRC})
  get_filename_component(name ${src} NAME_WE)
  if(GLIM_FUZZ)
    add_executable(fuzz_${name} ${src})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(fuzz_${name} PRIVATE GLIM_FUZZING=1)
  else()
    add_executable(fuzz_${name} ${src} ${CMAKE_SOURCE_DIR}/fuzz/replay/ReplayMain.cpp)
    add_test(NAME fuzz_${name} COMMAND fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(fuzz_${name} PRIVATE glim_core ZLIB::ZLIB)
  target_compile_definitions(fuzz_${name} PRIVATE GLIM_HAVE_ZLIB=1)
  # The uninstaller's plan is no part of the core library.
  if(name STREQUAL "installini")
    target_link_libraries(fuzz_${name} PRIVATE glim_uninstall_plan)
  endif()
endforeach()
