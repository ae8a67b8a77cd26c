# One static library per source folder, one Qt Test executable per tst_*.cpp.
# Sources are globbed so that adding a file never means editing a shared list.

set(TV_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network)

# tv_add_module(<folder> [DEPS <targets>...])  -> target tv_<folder>
function(tv_add_module folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(tv_${folder} STATIC ${srcs})
  target_include_directories(tv_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tv_${folder} PUBLIC ${ARG_DEPS} ${TV_QT_LIBS})
  set_property(GLOBAL APPEND PROPERTY TV_MODULES tv_${folder})
endfunction()

# tv_add_tests(<folder> DEPS <targets>...) : every tst_*.cpp of the current
# folder becomes tst_<folder>_<name>, registered with CTest and run offscreen.
function(tv_add_tests folder)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/helpers/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/helpers/*.h)
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    string(REGEX REPLACE "^tst_" "" short ${name})
    set(exe tst_${folder}_${short})
    add_executable(${exe} ${t} ${helpers})
    target_link_libraries(${exe} PRIVATE ${ARG_DEPS} tv_testsupport Qt6::Test)
    target_compile_definitions(${exe} PRIVATE TV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                              TV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                              TV_BINARY_DIR="${PROJECT_BINARY_DIR}")
    add_test(NAME ${folder}.${short} COMMAND ${exe})
    set_tests_properties(${folder}.${short} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TV_SOURCE_DIR=${PROJECT_SOURCE_DIR};TV_BINARY_DIR=${PROJECT_BINARY_DIR}"
      TIMEOUT ${ARG_TIMEOUT} LABELS ${folder})
  endforeach()
endfunction()
