# One static library per source folder, one Qt Test executable per test folder.
# Sources are globbed so that adding a file never means editing a shared list.
#
# Build time: every library and test executable reuses one of three
# precompiled headers (cmake/pch), and each test folder links once: its
# tst_*.cpp files register their classes with the folder's runner
# (tests/support/TestRegistry.h), and CTest runs each class as
# "<folder>.<name>" through that executable.

set(TV_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network)

option(TV_USE_PCH "Precompiled headers for libraries and tests" ON)
option(TV_UNITY_TESTS "Compile the test files of a folder in batches" ON)

# The shared precompiled headers live on small targets of their own; others
# reuse them (REUSE_FROM), so each is compiled once per build.
function(tv_make_pch name header)
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/empty.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  if(TV_USE_PCH)
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header})
  endif()
endfunction()

tv_make_pch(tv_pch_core tv_pch_core.h Qt6::Core Qt6::Gui Qt6::Sql)
tv_make_pch(tv_pch_widgets tv_pch_widgets.h ${TV_QT_LIBS})
# tv_pch_tests is made in tests/CMakeLists.txt: QtTest's headers read macros
# that Qt defines from the target's folder, so the test executables and their
# precompiled header are all defined in that one folder.

function(tv_use_pch target pch)
  if(TV_USE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

# tv_add_module(<folder> [DEPS <targets>...])  -> target tv_<folder>
function(tv_add_module folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(tv_${folder} STATIC ${srcs})
  target_include_directories(tv_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tv_${folder} PUBLIC ${ARG_DEPS} ${TV_QT_LIBS})
  tv_use_pch(tv_${folder} tv_pch_widgets)
  set_property(GLOBAL APPEND PROPERTY TV_MODULES tv_${folder})
endfunction()

# tv_add_tests(<folder> DEPS <targets>... [SOURCES <extra sources>...])
#   -> executable tst_<folder> holding every tst_*.cpp (and helpers/) of
#      tests/<folder>; one CTest entry "<folder>.<name>" per tst_<name>.cpp.
#      Called from tests/CMakeLists.txt only (see tv_pch_tests there).
function(tv_add_tests folder)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${dir}/helpers/*.cpp ${dir}/helpers/*.h)
  set(exe tst_${folder})
  add_executable(${exe} ${tests} ${helpers} ${ARG_SOURCES}
                 ${PROJECT_SOURCE_DIR}/tests/support/runner/TestMainGui.cpp)
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} tv_testsupport Qt6::Test)
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${folder}
                                          QT_TESTCASE_BUILDDIR ${PROJECT_BINARY_DIR})
  target_compile_definitions(${exe} PRIVATE TV_TEST_DATA_DIR="${dir}/data"
                                            TV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                            TV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  tv_use_pch(${exe} tv_pch_tests)
  set_target_properties(${exe} PROPERTIES UNITY_BUILD ${TV_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    string(REGEX REPLACE "^tst_" "" short ${name})
    add_test(NAME ${folder}.${short} COMMAND ${exe} ${short})
    set_tests_properties(${folder}.${short} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TV_SOURCE_DIR=${PROJECT_SOURCE_DIR};TV_BINARY_DIR=${PROJECT_BINARY_DIR};TV_PG_TEMPLATE=${PROJECT_BINARY_DIR}/pg-template"
      TIMEOUT ${ARG_TIMEOUT} LABELS ${folder}
      FIXTURES_REQUIRED pg_cluster)
  endforeach()
endfunction()
