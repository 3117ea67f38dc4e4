# Benchmarks of the hot paths (host tree only); each prints its figure beside a reference.
file(GLOB GLIM_BENCH_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(GLIM_BENCH_SRC)
  find_package(benchmark REQUIRED)
  find_package(ZLIB REQUIRED)
  add_executable(glim_bench ${GLIM_BENCH_SRC})
  target_link_libraries(glim_bench PRIVATE glim_core benchmark::benchmark ZLIB::ZLIB)
  find_package(PNG)
  if(PNG_FOUND)
    # The PNG benchmarks run beside libpng.
    target_link_libraries(glim_bench PRIVATE PNG::PNG)
    target_compile_definitions(glim_bench PRIVATE GLIM_HAVE_PNG=1)
  endif()
endif()
