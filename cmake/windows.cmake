# Windows build (MinGW-w64): Glimmerfall.exe, the Wine test suite and its helper programs.
set(deps ${CMAKE_BINARY_DIR}/../deps)
if(DEFINED ENV{GLIMMERFALL_DEPS})
  set(deps $ENV{GLIMMERFALL_DEPS})
endif()
set(png_root ${deps}/libpng/install)
set(jpeg_root ${deps}/libjpeg/install)
set(gtest_root ${deps}/gtest-mingw)
if(NOT EXISTS ${png_root}/lib/libpng16.a)
  message(FATAL_ERROR "libpng for MinGW is missing in ${png_root}: run scripts/setup.sh")
endif()
if(NOT EXISTS ${jpeg_root}/lib/libjpeg.a)
  message(FATAL_ERROR "libjpeg-turbo for MinGW is missing in ${jpeg_root}: run scripts/setup.sh")
endif()

add_library(mingw_png STATIC IMPORTED)
set_target_properties(mingw_png PROPERTIES
  IMPORTED_LOCATION ${png_root}/lib/libpng16.a
  INTERFACE_INCLUDE_DIRECTORIES ${png_root}/include
  INTERFACE_LINK_LIBRARIES /usr/x86_64-w64-mingw32/lib/libz.a)
add_library(mingw_jpeg STATIC IMPORTED)
set_target_properties(mingw_jpeg PROPERTIES
  IMPORTED_LOCATION ${jpeg_root}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${jpeg_root}/include)

target_compile_definitions(glimmerfall_options INTERFACE
  _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0800 NOMINMAX STRICT)
# Sections at page-aligned file offsets: Wine then maps the program file, and only the pages
# that run are read, instead of copying the whole image into the process's private memory.
target_link_options(glimmerfall_options INTERFACE -static -static-libgcc -static-libstdc++
  -Wl,--file-alignment=0x1000)
target_link_libraries(glimmerfall_core PUBLIC mingw_png mingw_jpeg)

# Win32 code: everything in src/<subsystem>/ and its part folders (src/ticker/bar/ ...) outside
# core/, except the entry point.
file(GLOB win_sources CONFIGURE_DEPENDS ${src}/*/*.cpp ${src}/*/*/*.cpp)
list(FILTER win_sources EXCLUDE REGEX "/src/[^/]+/core/")
list(REMOVE_ITEM win_sources ${src}/app/main.cpp)
add_library(glimmerfall_win STATIC ${win_sources})

# System DLLs that only some features use are delay-loaded: each loads at the program's first
# call into it, not at start. The HTTP client's TLS stack (which brings GnuTLS and Kerberos),
# the file, colour and font dialogs (which bring the printing system) and OLE picture decoding
# cost several megabytes and tens of milliseconds at every start otherwise. (Winsock itself is
# started while the program loads, so ws2_32, a small one, still loads then.) The delay-import
# libraries are made from the toolchain's import libraries with every export; scripts/test.sh
# checks that none of these DLLs is imported at start.
set(delay_loaded_dlls comdlg32 oleaut32 ws2_32 secur32 crypt32)
set(delay_libs)
foreach(dll ${delay_loaded_dlls})
  set(delay_lib ${CMAKE_BINARY_DIR}/delay-load/lib${dll}_delay.a)
  if(NOT EXISTS ${delay_lib})
    find_library(import_lib_${dll} NAMES ${dll} REQUIRED)
    execute_process(COMMAND ${CMAKE_NM} ${import_lib_${dll}} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL " I __imp_[^\n]+" exports "${symbols}")
    list(TRANSFORM exports REPLACE " I __imp_" "")
    list(REMOVE_DUPLICATES exports)
    list(JOIN exports "\n" exports)
    file(WRITE ${CMAKE_BINARY_DIR}/delay-load/${dll}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    # Run in its folder: dlltool names the library's symbols after the output path.
    execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${dll}.def --output-delaylib lib${dll}_delay.a
      --dllname ${dll}.dll WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/delay-load COMMAND_ERROR_IS_FATAL ANY)
  endif()
  list(APPEND delay_libs ${delay_lib})
endforeach()

target_link_libraries(glimmerfall_win PUBLIC glimmerfall_core ${delay_libs}
  comctl32 msimg32 shell32 shlwapi ole32 uuid advapi32 gdi32 user32 winmm version)

# Resources: every src/res/*.rc, linked as objects so that the linker keeps them.
file(GLOB rc_sources CONFIGURE_DEPENDS ${src}/res/*.rc)
add_library(glimmerfall_res OBJECT ${rc_sources})
# A resource script is rebuilt when anything it may include changes.
file(GLOB_RECURSE rc_inputs CONFIGURE_DEPENDS ${src}/res/*.h ${src}/res/*.xml ${src}/res/*.png ${src}/res/*.bmp
  ${src}/res/*.ico ${src}/res/*.html)
set_property(SOURCE ${rc_sources} APPEND PROPERTY OBJECT_DEPENDS ${rc_inputs})
target_include_directories(glimmerfall_res PRIVATE ${src} ${src}/res)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 1252")

add_executable(Glimmerfall WIN32 ${src}/app/main.cpp $<TARGET_OBJECTS:glimmerfall_res>)
target_link_libraries(Glimmerfall PRIVATE glimmerfall_win)

# Wine tests: one console program with every test in tests/wine, resources included so that
# dialogs can be created from the program's own templates.
file(GLOB_RECURSE wine_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/*_test.cpp)
# With the counting operator new that the benchmarks use too.
file(GLOB wine_test_support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/support/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/wine/support/*.rc ${CMAKE_SOURCE_DIR}/tests/shared_support/*.cpp)
add_library(mingw_gtest STATIC IMPORTED)
set_target_properties(mingw_gtest PROPERTIES
  IMPORTED_LOCATION ${gtest_root}/lib/libgtest.a
  INTERFACE_INCLUDE_DIRECTORIES ${gtest_root}/include)
add_executable(glimmerfall_wine_tests ${wine_tests} ${wine_test_support} $<TARGET_OBJECTS:glimmerfall_res>)
target_link_libraries(glimmerfall_wine_tests PRIVATE glimmerfall_win mingw_gtest)
# tests/ for the socket helpers the Wine suite shares with the native one (native/net/...).
target_include_directories(glimmerfall_wine_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/wine ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(glimmerfall_wine_tests PRIVATE GLIMMERFALL_FIXTURES="Z:${CMAKE_SOURCE_DIR}/tests/fixtures")
target_link_options(glimmerfall_wine_tests PRIVATE -mconsole)

# Helper programs for the Wine tests and the measurements: one per file in tests/wine/programs.
file(GLOB wine_programs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/programs/*.cpp)
foreach(f ${wine_programs})
  get_filename_component(name ${f} NAME_WE)
  # With the program's resources, so that helpers can make its windows from their templates.
  # The test support's message pump goes with them; the benchmarks (*_bench) count their
  # allocations, the floors and other helpers keep the plain operator new.
  set(counting "")
  if(name MATCHES "_bench$")
    set(counting ${CMAKE_SOURCE_DIR}/tests/shared_support/allocation_count.cpp)
  endif()
  add_executable(${name} WIN32 ${f} ${CMAKE_SOURCE_DIR}/tests/wine/support/pump.cpp ${counting}
    $<TARGET_OBJECTS:glimmerfall_res>)
  target_link_libraries(${name} PRIVATE glimmerfall_win)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/wine ${CMAKE_SOURCE_DIR}/tests)
endforeach()

# Small DLLs the Wine tests install in the system (a mail provider that records what it gets).
file(GLOB wine_dlls CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/dlls/*.cpp)
foreach(f ${wine_dlls})
  get_filename_component(name ${f} NAME_WE)
  add_library(${name} SHARED ${f})
  set_target_properties(${name} PROPERTIES PREFIX "")
  target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
endforeach()
