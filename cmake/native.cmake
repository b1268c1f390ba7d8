# Native build of the portable core: unit tests, benchmarks, fuzz targets.
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(glimmerfall_core PUBLIC PNG::PNG ZLIB::ZLIB JPEG::JPEG)
target_compile_definitions(glimmerfall_core PUBLIC GLIMMERFALL_NATIVE=1)

set(sanitize "")
if(GLIMMERFALL_SANITIZE AND NOT GLIMMERFALL_FUZZ AND NOT GLIMMERFALL_BENCH)
  set(sanitize -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(glimmerfall_core PUBLIC ${sanitize})
  target_link_options(glimmerfall_core PUBLIC ${sanitize})
endif()
if(GLIMMERFALL_FUZZ)
  target_compile_options(glimmerfall_core PUBLIC -fsanitize=fuzzer-no-link,address,undefined -g)
  target_link_options(glimmerfall_core PUBLIC -fsanitize=address,undefined)
endif()

find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

# What only the native tests and the benchmarks use (BSD sockets for the HTTP client).
file(GLOB native_support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native_support/*.cpp)
add_library(glimmerfall_native_support STATIC ${native_support_sources})
target_link_libraries(glimmerfall_native_support PUBLIC glimmerfall_core Threads::Threads)
target_include_directories(glimmerfall_native_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)

file(GLOB_RECURSE native_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp)
add_executable(glimmerfall_native_tests ${native_tests})
target_link_libraries(glimmerfall_native_tests PRIVATE glimmerfall_core glimmerfall_native_support GTest::gtest
  GTest::gtest_main Threads::Threads)
target_compile_definitions(glimmerfall_native_tests PRIVATE
  GLIMMERFALL_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
  GLIMMERFALL_SOURCES="${CMAKE_SOURCE_DIR}/src")

if(GLIMMERFALL_BENCH)
  find_package(benchmark REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
  pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
  pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
  file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  # The counting operator new, shared with the Wine tests.
  add_executable(glimmerfall_bench ${bench_sources} ${CMAKE_SOURCE_DIR}/tests/shared_support/allocation_count.cpp)
  target_link_libraries(glimmerfall_bench PRIVATE glimmerfall_core glimmerfall_native_support benchmark::benchmark benchmark::benchmark_main
    PkgConfig::PIXMAN PkgConfig::LIBXML2 PkgConfig::EXPAT Threads::Threads)
  target_compile_definitions(glimmerfall_bench PRIVATE GLIMMERFALL_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
endif()

if(GLIMMERFALL_FUZZ)
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(f ${fuzz_sources})
    get_filename_component(name ${f} NAME_WE)
    add_executable(${name} ${f})
    target_link_libraries(${name} PRIVATE glimmerfall_core)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()
