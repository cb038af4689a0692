# Shared helpers for the libraries, tests and benchmarks of the suite.

# Python with the Debian packages (pymodbus, serial): the system interpreter, not
# whatever a user's PATH puts first.
if(EXISTS /usr/bin/python3)
  set(VX_PYTHON /usr/bin/python3 CACHE FILEPATH "Python interpreter for test peers")
else()
  find_program(VX_PYTHON python3 REQUIRED)
endif()

set(VX_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "VX_PYTHON=${VX_PYTHON}"
  "VX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

# vx_test(NAME <name> SOURCES <files...> LIBS <targets...> [QT_MAIN] [TIMEOUT <s>] [LABELS <l...>])
# One test executable run by CTest. QT_MAIN gives it a main that creates the QApplication
# (widgets, timers, serial ports); otherwise GoogleTest's own main.
function(vx_test)
  cmake_parse_arguments(T "QT_MAIN" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_QT_MAIN)
    target_link_libraries(${T_NAME} PRIVATE vx_test_qtmain)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${VX_TEST_ENV}" TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# vx_benchmark(NAME <name> SOURCES <files...> LIBS <targets...>)
# Built with everything else so it never rots; run by hand from a Release build.
function(vx_benchmark)
  if(NOT VX_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# vx_add_subdirectories(<dirs...>): add each listed folder that has a CMakeLists.txt, so a
# layer can be added without touching its parent.
macro(vx_add_subdirectories)
  foreach(_vx_dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_vx_dir}/CMakeLists.txt)
      add_subdirectory(${_vx_dir})
    endif()
  endforeach()
endmacro()

# vx_x_benchmark(NAME <name> SOURCES <files...> PROGRAM <target> DEFINE <macro>)
# A benchmark of a whole program on an X server of its own (Xvfb at run time), told the
# program's path in <macro>. It needs the X client libraries of the damage and test
# extensions to build and is left out where they are missing.
function(vx_x_benchmark)
  if(NOT VX_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "NAME;PROGRAM;DEFINE" "SOURCES" ${ARGN})
  find_library(VX_XDAMAGE_LIB Xdamage)
  find_library(VX_XTST_LIB Xtst)
  find_library(VX_X11_LIB X11)
  if(NOT (VX_XDAMAGE_LIB AND VX_XTST_LIB AND VX_X11_LIB))
    message(STATUS "${B_NAME} left out: libxdamage-dev, libxtst-dev or libx11-dev missing")
    return()
  endif()
  vx_benchmark(NAME ${B_NAME} SOURCES ${B_SOURCES} LIBS ${VX_XDAMAGE_LIB} ${VX_XTST_LIB} ${VX_X11_LIB})
  target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${B_NAME} PRIVATE ${B_DEFINE}="$<TARGET_FILE:${B_PROGRAM}>")
  add_dependencies(${B_NAME} ${B_PROGRAM})
endfunction()
