# One static library per source folder: every .cpp of the folder (and of the
# sub-folders named in SUBDIRS) goes in. The folder itself is the include root
# of the whole tree, so code includes "platform/vb/VbError.h", "db/DB_Dll.h".
function(avrelon_library target)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPENDS" ${ARGN})
  set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND globs "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
endfunction()

# One test binary per folder of tests/, labelled with the given labels
# (the source folder's name, plus "odbc" for tests through the driver manager).
# FIXTURES names CTest fixtures every test of the binary requires; ENVIRONMENT
# adds NAME=VALUE entries to the tests' environment.
function(avrelon_tests name)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "LABELS;DEPENDS;FIXTURES;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE avrelon_testkit ${ARG_DEPENDS})
  set(environment "QT_QPA_PLATFORM=offscreen;AVRELON_TEST_DATA=${PROJECT_SOURCE_DIR}/data" ${ARG_ENVIRONMENT})
  # A test passes on gtest's own verdict, not on the exit status alone.
  avrelon_gtest_verdict(${name})
  # A hanging test fails within a minute.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 60 ENVIRONMENT "${environment}")
  # PRE_TEST discovery flattens list-valued properties ("platform;odbc" would
  # leave only "platform"); set them again on the discovered tests.
  set(fix "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  set(extra "")
  if(ARG_FIXTURES)
    set(extra "FIXTURES_REQUIRED \"${ARG_FIXTURES}\"")
  endif()
  if(ARG_RESOURCE_LOCK)
    string(APPEND extra " RESOURCE_LOCK \"${ARG_RESOURCE_LOCK}\"")
  endif()
  file(WRITE "${fix}" "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${ARG_LABELS}\" TIMEOUT 60\n"
    "    ENVIRONMENT \"${environment}\" ${extra})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${fix}")
endfunction()

# CTest runs the binary through gtest-verdict.sh, which fails a run that ended
# before gtest printed its closing summary, whatever its exit status.
function(avrelon_gtest_verdict target)
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
    "${PROJECT_SOURCE_DIR}/cmake/gtest-verdict.sh")
endfunction()
