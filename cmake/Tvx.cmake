# Build helpers shared by every product folder and the tests.

# Precompiled headers. Every C++ source starts from a precompiled host header (platform/host.h,
# most of each file's compile time) and, outside the platform, the common library's most-included
# headers. A precompiled header is only valid for the flags it was made with, so each group of
# targets that compiles alike shares one (REUSE_FROM its owner): the platform's areas
# below the database (tvxplat_win, without the database and editor headers), its database and editor
# (tvxplat_db), the common library and every module, hidden symbols (tvxcommon), the test programs
# (tvxtestsupport), the benchmarks and the fuzz targets. A target or source whose flags differ from
# its group's (a compile option, not a definition the headers ignore) opts out with
# DISABLE_PRECOMPILE_HEADERS / SKIP_PRECOMPILE_HEADERS and says why.
set(TVX_PCH_HOST "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/platform/host.h>")
# The platform's areas below the database: OS, UI framework and geometry (ge.h includes the others).
set(TVX_PCH_BASE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/platform/ge/ge.h>")
set(TVX_PCH_COMMON ${TVX_PCH_HOST})
foreach(h tvx_settings.h tvx_numeric.h tvx_bind.h tvx_pick.h tvx_dlgdriver.h cdrag.h tvx_scale.h tvx_undo.h
          tvx_layers.h tvx_statics.h)
  list(APPEND TVX_PCH_COMMON "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/common/${h}>")
endforeach()
set(TVX_PCH_TEST ${TVX_PCH_COMMON} "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<gmock/gmock.h>>")

# tvx_share_pch(<owner> <headers> <targets...>): <owner> precompiles <headers> (a list) and the other
# targets, compiled with the same flags, use its precompiled header.
function(tvx_share_pch owner headers)
  target_precompile_headers(${owner} PRIVATE ${headers})
  foreach(t ${ARGN})
    target_precompile_headers(${t} REUSE_FROM ${owner})
  endforeach()
endfunction()

# Unity builds: a target's sources compile in batches of 8, one file including them, so that the
# precompiled header is loaded and the headers' inline code is compiled once per batch rather than
# once per source. A source whose file-scope names clash with another's of its target (helpers of the
# same name in anonymous namespaces, file-scope using-directives that make a call ambiguous) is
# compiled alone: cmake/alone.cmake lists them, and every source a test or benchmark links on its own
# (tvx_link_module_objects).
# Each batch is a precompiled header loaded and the headers' inline code compiled once more (most of
# a small source's time), so the product's targets (the platform's areas and the modules) compile in
# batches of up to 32, each of sources that compile together: cmake/unity_groups.cmake (made by
# scripts/unity_groups.py) names them, and overrides cmake/alone.cmake for the sources it lists.
include(${CMAKE_CURRENT_LIST_DIR}/alone.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/unity_groups.cmake)
foreach(entry ${TVX_UNITY_GROUPS})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 rel)
  list(GET entry 1 group)
  string(REGEX REPLACE "_[0-9]+$" "" owner ${group})
  set(TVX_UNITY_GROUP_OF_${owner}_${rel} ${group})
endforeach()
# tvx_unity(<target> [LISTED_ONLY]): LISTED_ONLY compiles every source the groups do not name alone.
function(tvx_unity target)
  cmake_parse_arguments(ARG "LISTED_ONLY" "" "" ${ARGN})
  # Explicit groups: the other sources in batches of 8 in their order, as CMake's own batches.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(batch 0)
  set(in_batch 0)
  foreach(src ${sources})
    if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(cpp|cxx|cc|c)$")
      continue()
    endif()
    get_filename_component(src ${src} ABSOLUTE BASE_DIR ${dir})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    set(own_flags)
    foreach(p COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(v ${src} TARGET_DIRECTORY ${target} ${p})
      if(v)
        set(own_flags ON)
      endif()
    endforeach()
    if(own_flags)
      # (CMake leaves a source with flags of its own out of every batch.)
    elseif(DEFINED TVX_UNITY_GROUP_OF_${target}_${rel})
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES
                                  UNITY_GROUP ${TVX_UNITY_GROUP_OF_${target}_${rel}})
    elseif(ARG_LISTED_ONLY OR rel IN_LIST TVX_SOURCES_ALONE)
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    else()
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${batch})
      math(EXPR in_batch "${in_batch} + 1")
      if(in_batch EQUAL 8)
        math(EXPR batch "${batch} + 1")
        set(in_batch 0)
      endif()
    endif()
  endforeach()
endfunction()

# tvx_add_module(<Name> [SOURCES ...] [OUTPUT_DIR dir])
# Builds one plug-in, <Name>.arx, from the .cpp files of the calling folder (recursively) unless
# SOURCES is given. Symbols are hidden: only acrxEntryPoint and TVX_EXPORT functions are visible.
function(tvx_add_module name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(src ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${TVX_BIN_DIR})
  endif()
  # Modules of the install folder are the product (the target "product").
  if(ARG_OUTPUT_DIR STREQUAL TVX_BIN_DIR)
    set_property(GLOBAL APPEND PROPERTY TVX_PRODUCT_MODULES ${name})
  endif()
  add_library(${name} MODULE ${src})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".arx"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE tvxcommon tvxplatform)
  target_precompile_headers(${name} REUSE_FROM tvxcommon)
  tvx_unity(${name})
  # A clang sanitizer build leaves the runtime's symbols to the program that loads the module.
  if(NOT TVX_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# The test programs' own sources are compiled without optimisation and with line tables only (enough
# for a failure's backtrace), which compiles them several times faster: the suite's time is spent in
# the product's code, which keeps the build's flags (test programs link the modules' objects, see
# tvx_link_module_objects).
function(tvx_test_flags target)
  target_compile_options(${target} PRIVATE -O0 -g1)
endfunction()

# tvx_add_test_program(<name> <sources...>)
# One GoogleTest program; every test case runs as its own CTest test in its own process, with its
# own registry and folders (see tests/support).
function(tvx_add_test_program name)
  add_executable(${name} ${ARGN})
  tvx_test_flags(${name})
  tvx_unity(${name})
  target_precompile_headers(${name} REUSE_FROM tvxtestsupport)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE tvxtestsupport tvxcommon tvxplatform GTest::gtest GTest::gmock)
  add_dependencies(${name} tvx_data)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# tvx_link_module_objects(<target> <module> [ONLY <file>...] [EXCLUDE <file>...])
# Links the objects <module> compiled from its sources into <target> (a test or benchmark program that
# calls the module's hidden routines), so that no source is compiled twice. The objects keep the
# module's hidden visibility, which only narrows what a shared object exports: linked statically into
# a program they resolve as any other object. ONLY takes just the named files, EXCLUDE leaves the
# named ones out (file names or paths relative to the module's folder); the module's folder joins
# the target's include path.
function(tvx_link_module_objects target module)
  cmake_parse_arguments(ARG "" "" "ONLY;EXCLUDE" ${ARGN})
  set(objects "$<TARGET_OBJECTS:${module}>")
  foreach(mode ONLY EXCLUDE)
    if(ARG_${mode})
      set(names)
      foreach(f ${ARG_${mode}})
        string(REGEX REPLACE "([.+])" "\\\\\\1" f "${f}")
        list(APPEND names "${f}")
      endforeach()
      list(JOIN names "|" alternatives)
      if(mode STREQUAL ONLY)
        set(objects "$<FILTER:${objects},INCLUDE,/(${alternatives})\\.o$>")
      else()
        set(objects "$<FILTER:${objects},EXCLUDE,/(${alternatives})\\.o$>")
      endif()
    endif()
  endforeach()
  target_sources(${target} PRIVATE "${objects}")
  get_target_property(dir ${module} SOURCE_DIR)
  # The named files keep objects of their own, outside the module's unity batches, in every build
  # folder alike: cmake/alone.cmake lists them.
  get_target_property(sources ${module} SOURCES)
  foreach(f ${ARG_ONLY} ${ARG_EXCLUDE})
    string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${f}")
    foreach(src ${sources})
      if(NOT src MATCHES "^\\$<")
        get_filename_component(src ${src} ABSOLUTE BASE_DIR ${dir})
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
        if(src MATCHES "/${pattern}$" AND NOT rel IN_LIST TVX_SOURCES_ALONE)
          message(SEND_ERROR "${target} links ${rel} by name: list it in cmake/alone.cmake")
        endif()
        if(src MATCHES "/${pattern}$" AND DEFINED TVX_UNITY_GROUP_OF_${module}_${rel})
          message(SEND_ERROR "${target} links ${rel} by name: take it out of cmake/unity_groups.cmake")
        endif()
      endif()
    endforeach()
  endforeach()
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
