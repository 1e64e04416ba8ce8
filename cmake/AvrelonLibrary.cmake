# Precompiled headers: the Qt and standard headers most units of src/ include
# are parsed once for each level of Qt a library reaches (Core, Widgets,
# PrintSupport). The first library of a level builds its header and the later
# ones reuse it: the libraries of one level share their flags.
set(AVRELON_PCH_CORE <QString> <QStringList> <QVariant> <QList> <QHash> <QRegularExpression> <QDateTime>
  <QFile> <QFileInfo> <QDir> <algorithm> <functional> <memory> <optional> <utility> <vector>)
set(AVRELON_PCH_WIDGETS ${AVRELON_PCH_CORE} <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton>
  <QLineEdit> <QComboBox> <QKeyEvent>)
set(AVRELON_PCH_PRINT ${AVRELON_PCH_WIDGETS})
set(AVRELON_QT_LEVELS CORE WIDGETS PRINT)
# The test binaries share one more: GoogleTest and the Qt headers the tests
# include. GCC takes a header only where every macro defined as it was built
# is defined alike, and Qt's test module defines its folders differently in
# each binary: so the header is built by a target of its own that links
# neither the test module nor the test kit (avrelon_test_pch), and leaves
# out <QTest> and <QSignalSpy>, which read those folders.
set(AVRELON_PCH_TESTS ${AVRELON_PCH_WIDGETS} <QCoreApplication> <QTemporaryDir> <QHeaderView> <QRadioButton>
  <QListWidget> <QTimer> <QThread> <QProcess> <QTreeView> <QToolButton> <QScrollBar> <QStringView>
  <array> <chrono> <map> <iostream> <thread> <gtest/gtest.h>)

# The highest Qt level among `deps`: a Qt module named, or the level an
# avrelon library recorded.
function(avrelon_qt_level out)
  set(level 0)
  foreach(dep IN LISTS ARGN)
    set(dep_level 0)
    if(dep STREQUAL "Qt6::Widgets")
      set(dep_level 1)
    elseif(dep STREQUAL "Qt6::PrintSupport")
      set(dep_level 2)
    elseif(TARGET ${dep})
      get_target_property(recorded ${dep} AVRELON_QT_LEVEL)
      if(recorded)
        set(dep_level ${recorded})
      endif()
    endif()
    if(dep_level GREATER level)
      set(level ${dep_level})
    endif()
  endforeach()
  set(${out} ${level} PARENT_SCOPE)
endfunction()

function(avrelon_precompile target group)
  # Moc's collected output is mostly empty: loading the header would cost
  # more than it saves.
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  get_property(owner GLOBAL PROPERTY AVRELON_PCH_OWNER_${group})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    set_property(GLOBAL PROPERTY AVRELON_PCH_OWNER_${group} ${target})
    target_precompile_headers(${target} PRIVATE ${AVRELON_PCH_${group}})
  endif()
endfunction()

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
  avrelon_qt_level(level ${ARG_DEPENDS})
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
    set_target_properties(${target} PROPERTIES AVRELON_QT_LEVEL ${level})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  set_target_properties(${target} PROPERTIES AVRELON_QT_LEVEL ${level})
  list(GET AVRELON_QT_LEVELS ${level} group)
  avrelon_precompile(${target} ${group})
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
  avrelon_precompile(${name} TESTS)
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
