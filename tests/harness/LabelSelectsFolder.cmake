# Every test that `ctest -L '^LABEL$'` selects runs a binary of the test folder
# named LABEL or of a folder inside it: a label selects its folder, no other.
#   cmake -DCTEST=<ctest> -DBUILD=<build folder> -DLABELS="db;ado" -P LabelSelectsFolder.cmake
foreach(label IN LISTS LABELS)
  execute_process(COMMAND ${CTEST} --test-dir ${BUILD} -N -L "^${label}$"
    --show-only=json-v1 OUTPUT_VARIABLE json RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest could not list the label ${label}")
  endif()
  string(JSON count LENGTH "${json}" tests)
  if(count EQUAL 0)
    message(FATAL_ERROR "no test carries the label ${label}")
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${json}" tests ${i} name)
    string(JSON command GET "${json}" tests ${i} command)
    if(NOT command MATCHES "/tests/([^\"]*/)?${label}/[^\"]+\"")
      message(FATAL_ERROR "-L '^${label}$' selects ${name}, which runs ${command}")
    endif()
  endforeach()
endforeach()
