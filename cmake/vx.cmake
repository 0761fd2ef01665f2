# Helpers shared by every folder's CMakeLists.txt.

# Adds every subfolder of DIR, at any depth, that has a CMakeLists.txt.
# Each such folder is one library (or test or benchmark program) of its own;
# a folder's CMakeLists.txt only names its target and what it links.
function(vx_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${dir}/${child} AND NOT child STREQUAL "fixtures")
      if(EXISTS ${dir}/${child}/CMakeLists.txt)
        add_subdirectory(${dir}/${child})
      endif()
      vx_add_subdirectories(${dir}/${child})
    endif()
  endforeach()
endfunction()

# vx_library(name [DEPS targets...])
# One static library from every .cpp/.h in the calling folder (not its
# subfolders, which are libraries of their own); src/ is the include root.
function(vx_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE VX_DATA_DIR="${VX_DATA_DIR}")
  if(NOT TARGET vx_benchmarks)
    add_custom_target(vx_benchmarks)
  endif()
  add_dependencies(vx_benchmarks ${name})
endfunction()

# vx_test(name [DEPS targets...])
# One GoogleTest program from every .cpp in the calling folder, registered with CTest.
# Qt tests run on the offscreen platform.
function(vx_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vx_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
      VX_DATA_DIR="${VX_DATA_DIR}"
      VX_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      DISCOVERY_TIMEOUT 60)
endfunction()

# vx_bench(name [DEPS targets...])
function(vx_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE VX_DATA_DIR="${VX_DATA_DIR}")
  if(NOT TARGET vx_benchmarks)
    add_custom_target(vx_benchmarks)
  endif()
  add_dependencies(vx_benchmarks ${name})
endfunction()
