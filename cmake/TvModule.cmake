# One static library per source folder, one Qt Test executable per test folder.
# Sources are globbed so that adding a file never means editing a shared list.
#
# Build time: every library and test executable reuses one of three
# precompiled headers (cmake/pch), and each test folder links once: its
# tst_*.cpp files register their classes with the folder's runner
# (tests/support/TestRegistry.h), and CTest runs each class as
# "<folder>.<name>" through that executable.

# Logic libraries link Qt without its widgets; a folder's windows live in its
# ui/ subfolder, built as tv_<folder>_ui on top of tv_<folder>.
set(TV_LOGIC_QT_LIBS Qt6::Core Qt6::Gui Qt6::Sql Qt6::Network)
set(TV_QT_LIBS ${TV_LOGIC_QT_LIBS} Qt6::Widgets Qt6::PrintSupport)

option(TV_USE_PCH "Precompiled headers for libraries and tests" ON)
option(TV_UNITY_TESTS "Compile the test files of a folder in batches" ON)
option(TV_UNITY_SOURCES "Compile the sources of a library in batches" ON)

# A library's sources compiled in batches of eight: the headers are read once
# per batch instead of once per file. File-level helpers therefore live in
# anonymous namespaces with names no other file of the library uses.
function(tv_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${TV_UNITY_SOURCES} UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# ccache hashes every file a source includes, the precompiled header too: a
# header of 140-270 MB hashed again for each of some 300 objects made a warm
# build spend most of its time reading it. With CCACHE_PCH_EXTSUM
# ccache hashes "<header>.gch.sum" instead, which this step writes after each
# build of the header. Users of the header wait for the step (a target-level
# dependency orders their compiles after it), so they never see a stale sum.
function(tv_pch_checksum name)
  if(NOT CCACHE_PROGRAM)
    return()
  endif()
  set(gch ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.gch)
  add_custom_command(OUTPUT ${gch}.sum
    COMMAND sh -c "sha256sum < cmake_pch.hxx.gch > cmake_pch.hxx.gch.sum"
    DEPENDS ${gch}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir
    VERBATIM)
  add_custom_target(${name}_sum DEPENDS ${gch}.sum)
  add_dependencies(${name}_sum ${name})
endfunction()

# The shared precompiled headers live on small targets of their own; others
# reuse them (REUSE_FROM), so each is compiled once per build.
function(tv_make_pch name header)
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/empty.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  if(TV_USE_PCH)
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header})
    tv_pch_checksum(${name})
  endif()
endfunction()

tv_make_pch(tv_pch_core tv_pch_core.h ${TV_LOGIC_QT_LIBS})
tv_make_pch(tv_pch_widgets tv_pch_widgets.h ${TV_QT_LIBS})
# tv_pch_tests is made in tests/CMakeLists.txt: QtTest's headers read macros
# that Qt defines from the target's folder, so the test executables and their
# precompiled header are all defined in that one folder.

# tv_use_pch(<target> lib|test): the target reuses the precompiled header of
# its family, with or without widgets as its link closure has them; chosen at
# the end of the configuration (tv_check_layers), when every link is known.
function(tv_use_pch target family)
  set_property(TARGET ${target} PROPERTY TV_PCH_FAMILY ${family})
  set_property(GLOBAL APPEND PROPERTY TV_PCH_TARGETS ${target})
endfunction()

function(tv_assign_pch)
  if(NOT TV_USE_PCH)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY TV_PCH_TARGETS)
  foreach(t ${targets})
    get_target_property(family ${t} TV_PCH_FAMILY)
    tv_link_closure(${t} closure)
    if(family STREQUAL "test")
      set(pch tv_pch_tests_core)
      if(Qt6::Widgets IN_LIST closure)
        set(pch tv_pch_tests)
      endif()
    else()
      set(pch tv_pch_core)
      if(Qt6::Widgets IN_LIST closure)
        set(pch tv_pch_widgets)
      endif()
    endif()
    target_precompile_headers(${t} REUSE_FROM ${pch})
    if(TARGET ${pch}_sum)
      add_dependencies(${t} ${pch}_sum)
    endif()
  endforeach()
endfunction()

# tv_add_module(<folder> [DEPS <targets>...] [UI_DEPS <targets>...] [WIDGETS])
#   -> tv_<folder>: every source of src/<folder> outside ui/, without Qt Widgets;
#      tv_<folder>_ui: the sources of src/<folder>/ui/, when there are any, on
#      top of tv_<folder>, UI_DEPS and Qt Widgets.
#   WIDGETS marks a logic library that still reaches widgets (being moved out);
#   tv_check_layers() refuses widgets in every other logic library.
function(tv_add_module folder)
  cmake_parse_arguments(ARG "WIDGETS" "" "DEPS;UI_DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER srcs EXCLUDE REGEX "^${dir}/ui/")
  add_library(tv_${folder} STATIC ${srcs})
  target_include_directories(tv_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_WIDGETS)
    target_link_libraries(tv_${folder} PUBLIC ${ARG_DEPS} ${TV_QT_LIBS})
    tv_use_pch(tv_${folder} lib)
    set_property(GLOBAL APPEND PROPERTY TV_WIDGET_LOGIC tv_${folder})
  else()
    target_link_libraries(tv_${folder} PUBLIC ${ARG_DEPS} ${TV_LOGIC_QT_LIBS})
    tv_use_pch(tv_${folder} lib)
  endif()
  tv_unity(tv_${folder})
  tv_tune_moc(tv_${folder} ${srcs})
  set_property(GLOBAL APPEND PROPERTY TV_MODULES tv_${folder})
  set_property(GLOBAL APPEND PROPERTY TV_LOGIC_MODULES tv_${folder})

  file(GLOB_RECURSE ui_srcs CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  if(ui_srcs)
    add_library(tv_${folder}_ui STATIC ${ui_srcs})
    target_link_libraries(tv_${folder}_ui PUBLIC tv_${folder} ${ARG_UI_DEPS} ${TV_QT_LIBS})
    tv_use_pch(tv_${folder}_ui lib)
    tv_unity(tv_${folder}_ui)
    tv_tune_moc(tv_${folder}_ui ${ui_srcs})
    set_property(GLOBAL APPEND PROPERTY TV_MODULES tv_${folder}_ui)
  endif()
endfunction()

# The whole link closure of a target (project libraries and Qt modules).
function(tv_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} LINK_LIBRARIES)
    get_target_property(ilibs ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS libs ilibs)
      if(l AND NOT l MATCHES "NOTFOUND$" AND NOT l MATCHES "^\\$<")
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configuration when a logic library reaches Qt Widgets (directly or
# through another library), unless it is marked WIDGETS.
function(tv_check_layers)
  tv_assign_pch()
  get_property(logic GLOBAL PROPERTY TV_LOGIC_MODULES)
  get_property(allowed GLOBAL PROPERTY TV_WIDGET_LOGIC)
  foreach(lib ${logic})
    if(lib IN_LIST allowed)
      continue()
    endif()
    tv_link_closure(${lib} closure)
    foreach(bad Qt6::Widgets Qt::Widgets Qt6::PrintSupport Qt::PrintSupport)
      if(bad IN_LIST closure)
        message(FATAL_ERROR "${lib} is a logic library but links ${bad}: move the window code to its ui/ folder")
      endif()
    endforeach()
    foreach(t ${closure})
      if(t MATCHES "^tv_.*_ui$")
        message(FATAL_ERROR "${lib} is a logic library but links the window library ${t}")
      endif()
    endforeach()
  endforeach()
endfunction()

# tv_add_tests(<folder> DEPS <targets>... [UI_DEPS <targets>...]
#              [SOURCES <extra sources>...] [UI_SOURCES ...] [WIDGETS])
#   -> tst_<folder>: every tst_*.cpp (and helpers/) of tests/<folder>, run
#      without a widget application unless WIDGETS (a logic folder still
#      being moved apart from its windows);
#      tst_<folder>_ui: every tst_*.cpp of tests/<folder>/ui, with widgets.
#   One CTest entry "<folder>.<name>" per tst_<name>.cpp of either.
#   Called from tests/CMakeLists.txt only (see tv_pch_tests there).
# moc without the system's include folders (see cmake/moc.sh.in): most of
# moc's time went to preprocessing the C++ library's headers, which the
# meta-object code never needs. Libraries and tests both use it.
if(TARGET Qt6::moc)
  get_target_property(TV_REAL_MOC Qt6::moc IMPORTED_LOCATION)
  if(TV_REAL_MOC)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/moc.sh.in ${PROJECT_BINARY_DIR}/tv-moc.sh
                   @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                   WORLD_READ WORLD_EXECUTE)
    set(TV_MOC ${PROJECT_BINARY_DIR}/tv-moc.sh)
  endif()
endif()

# tv_tune_moc(<target> <sources>...): the target's moc runs through the
# wrapper above. When no header among the sources declares a meta-object, the
# target's mocs_compilation.cpp is empty (source files include their own
# .moc), so it is compiled without the precompiled header: loading that costs
# seconds, compiling the empty file nothing. A header that gains Q_OBJECT
# later is still compiled, only without the header.
function(tv_tune_moc target)
  if(TV_MOC)
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${TV_MOC})
  endif()
  set(headers ${ARGN})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  foreach(h ${headers})
    file(STRINGS ${h} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
    if(hits)
      return()
    endif()
  endforeach()
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# The source folder as seen from the build folder ("..": build-ci inside the clone).
function(tv_relative_source_dir out)
  file(RELATIVE_PATH rel ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  if(rel STREQUAL "")
    set(rel ".")
  endif()
  string(REGEX REPLACE "/$" "" rel "${rel}")
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

function(tv_add_test_exe exe dir folder gui)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${dir}/helpers/*.cpp ${dir}/helpers/*.h)
  if(NOT tests)
    return()
  endif()
  if(gui)
    set(runner ${PROJECT_SOURCE_DIR}/tests/support/runner/TestMainGui.cpp)
    set(support tv_testsupport_ui)
  else()
    set(runner ${PROJECT_SOURCE_DIR}/tests/support/runner/TestMain.cpp)
    set(support tv_testsupport)
  endif()
  add_executable(${exe} ${tests} ${helpers} ${ARG_SOURCES} ${runner})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} ${support} Qt6::Test)
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${folder})
  # Relative to the build folder, where the runner starts (see the top
  # CMakeLists.txt): the same text in every clone, so the cache serves.
  tv_relative_source_dir(rel)
  target_compile_definitions(${exe} PRIVATE TV_TEST_DATA_DIR="${rel}/tests/${folder}/data"
                                            TV_SOURCE_DIR="${rel}"
                                            TV_BINARY_DIR=".")
  tv_use_pch(${exe} test)
  tv_tune_moc(${exe} ${helpers})
  set_target_properties(${exe} PROPERTIES UNITY_BUILD ${TV_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    string(REGEX REPLACE "^tst_" "" short ${name})
    add_test(NAME ${folder}.${short} COMMAND ${exe} ${short})
    set_tests_properties(${folder}.${short} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TV_SOURCE_DIR=${PROJECT_SOURCE_DIR};TV_BINARY_DIR=${PROJECT_BINARY_DIR};TV_PG_TEMPLATE=${PROJECT_BINARY_DIR}/pg-template;TV_PG_SHARED=${PROJECT_BINARY_DIR}/pg-shared"
      TIMEOUT ${ARG_TIMEOUT} LABELS ${folder}
      FIXTURES_REQUIRED "pg_template;pg_cluster")
    if(DEFINED tv_cost_${folder}.${short})
      set_tests_properties(${folder}.${short} PROPERTIES COST ${tv_cost_${folder}.${short}})
    endif()
  endforeach()
endfunction()

# Reads tests/test-costs.txt ("<folder>.<class> <seconds>" lines) into
# tv_cost_<folder>.<class>, which tv_add_test_exe gives CTest as the test's
# cost: the costly classes start first even in a fresh build folder.
macro(tv_load_test_costs file)
  file(STRINGS ${file} tv_cost_lines REGEX "^[a-z_0-9]+\\.[a-z_0-9]+ [0-9.]+$")
  foreach(line ${tv_cost_lines})
    string(REPLACE " " ";" pair "${line}")
    list(GET pair 0 name)
    list(GET pair 1 cost)
    set(tv_cost_${name} ${cost})
  endforeach()
endmacro()

function(tv_add_tests folder)
  cmake_parse_arguments(ARG "WIDGETS" "TIMEOUT" "DEPS;UI_DEPS;SOURCES;UI_SOURCES" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  set(timeout)
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  tv_add_test_exe(tst_${folder} ${dir} ${folder} "${ARG_WIDGETS}" DEPS ${ARG_DEPS} SOURCES ${ARG_SOURCES} ${timeout})
  tv_add_test_exe(tst_${folder}_ui ${dir}/ui ${folder} TRUE DEPS ${ARG_DEPS} ${ARG_UI_DEPS} SOURCES ${ARG_UI_SOURCES} ${timeout})
endfunction()
