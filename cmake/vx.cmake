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

# vx_sources(target files...)
# Adds the files to the target. With VX_UNITY_BUILD the .cpp files are
# compiled in batches of VX_UNITY_BATCH_SIZE: each batch is one generated file
# that includes them by their path below the checkout, so the batch reads the
# same in every clone and the compiler cache serves any clone of the project
# (CMake's own unity files name each source by its absolute path). A file that
# holds a Qt object class (its moc output is included at its end) or is marked
# SKIP_UNITY_BUILD_INCLUSION is compiled on its own, as is a file that includes
# the generated path header: those name the checkout, so a fresh clone compiles
# them anew, and alone they do not take seven other files out of the cache.
function(vx_sources target)
  set(files ${ARGN})
  if(NOT VX_UNITY_BUILD)
    target_sources(${target} PRIVATE ${files})
    return()
  endif()
  set(alone)
  set(batched)
  foreach(f ${files})
    if(NOT f MATCHES "\\.cpp$")
      list(APPEND alone ${f})
      continue()
    endif()
    get_source_file_property(skip ${f} SKIP_UNITY_BUILD_INCLUSION)
    file(STRINGS ${f} qobject REGEX "Q_OBJECT|Q_GADGET|vx_build_paths\\.h")
    if(skip OR qobject)
      list(APPEND alone ${f})
    else()
      list(APPEND batched ${f})
    endif()
  endforeach()
  list(SORT batched)
  list(LENGTH batched count)
  set(n 0)
  set(index 0)
  set(content "")
  foreach(f ${batched})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR n "${n} + 1")
    math(EXPR count "${count} - 1")
    if(n EQUAL VX_UNITY_BATCH_SIZE OR count EQUAL 0)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches/batch_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
      target_sources(${target} PRIVATE ${batch})
      math(EXPR index "${index} + 1")
      set(n 0)
      set(content "")
    endif()
  endforeach()
  target_sources(${target} PRIVATE ${alone})
  if(batched)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

# vx_library(name [DEPS targets...])
# One static library from every .cpp/.h in the calling folder (not its
# subfolders, which are libraries of their own); src/ is the include root.
function(vx_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC)
  vx_sources(${name} ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPS})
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
  add_executable(${name})
  vx_sources(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vx_test_support GTest::gtest GTest::gmock)
  # Starting an instrumented program costs more CPU than most of its tests,
  # so CTest runs each program in a few shards (GoogleTest's own sharding)
  # rather than once per test: one shard for every three test files, at
  # most eight. A failing shard prints its failing tests; one test runs alone
  # with the program's --gtest_filter.
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  list(LENGTH srcs files)
  math(EXPR shards "(${files} + 2) / 3")
  if(shards GREATER 8)
    set(shards 8)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}.shard${i} COMMAND ${name})
    set_tests_properties(${name}.shard${i} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}"
        LABELS test)
  endforeach()
endfunction()

# vx_bench(name [DEPS targets...])
function(vx_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name})
  vx_sources(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  if(NOT TARGET vx_benchmarks)
    add_custom_target(vx_benchmarks)
  endif()
  add_dependencies(vx_benchmarks ${name})
  # The suite shows that every benchmark still runs (each case briefly, on
  # small inputs: VX_BENCH_QUICK, bench/support/quick.h); measuring is done
  # by hand in an optimised tree (scripts/run-benchmarks).
  if(VX_BUILD_TESTS)
    add_test(NAME ${name}_runs COMMAND ${name} --benchmark_min_time=0.001)
    set_tests_properties(${name}_runs PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VX_BENCH_QUICK=1" LABELS benchmark)
  endif()
endfunction()
