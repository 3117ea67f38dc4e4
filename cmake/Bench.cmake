# Benchmarks of the hot paths (host tree only); each prints its figure beside a reference.
# The straightforward reference implementations that the tests use as oracles
# (tests/**/*Oracle.cpp) are the references here too.
file(GLOB GLIM_BENCH_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
file(GLOB_RECURSE GLIM_ORACLE_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*Oracle.cpp)
if(GLIM_BENCH_SRC)
  find_package(benchmark REQUIRED)
  find_package(ZLIB REQUIRED)
  add_executable(glim_bench ${GLIM_BENCH_SRC} ${GLIM_ORACLE_SRC})
  target_include_directories(glim_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(glim_bench PRIVATE glim_core benchmark::benchmark ZLIB::ZLIB)
  find_package(PNG)
  if(PNG_FOUND)
    # The PNG benchmarks run beside libpng.
    target_link_libraries(glim_bench PRIVATE PNG::PNG)
    target_compile_definitions(glim_bench PRIVATE GLIM_HAVE_PNG=1)
  endif()
  find_package(GIF)
  if(GIF_FOUND)
    # The GIF benchmarks run beside giflib.
    target_link_libraries(glim_bench PRIVATE GIF::GIF)
    target_compile_definitions(glim_bench PRIVATE GLIM_HAVE_GIF=1)
  endif()
endif()
if(GLIM_BENCH_SRC)
  # The image benchmarks run beside OpenCV (single-threaded) when it is installed.
  find_package(OpenCV QUIET COMPONENTS core imgproc)
  if(OpenCV_FOUND)
    target_include_directories(glim_bench PRIVATE ${OpenCV_INCLUDE_DIRS})
    target_link_libraries(glim_bench PRIVATE ${OpenCV_LIBS})
    target_compile_definitions(glim_bench PRIVATE GLIM_HAVE_OPENCV=1)
  endif()
endif()
