# Read by CTest before it runs the tests (TEST_INCLUDE_FILES, written by
# add_test_per_row in CMakeLists.txt): adds a test for each test function and
# data row of a Qt Test executable, as the executable lists them (-datatags),
# so that `ctest -j` runs them side by side. Each runs as
# `EXECUTABLE function:row` and is named `NAME:function:row`.
#   row_test_name, row_test_executable, row_test_environment, row_test_timeout,
#   row_test_cmake (the cmake that runs the executable with the environment)
execute_process(
    COMMAND "${row_test_cmake}" -E env ${row_test_environment} "${row_test_executable}" -datatags
    OUTPUT_VARIABLE listed
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
string(REPLACE "\n" ";" lines "${listed}")
set(rows)
foreach(line IN LISTS lines)
    # "Class function" or "Class function row"; a row's tag may hold spaces.
    if(line MATCHES "^[A-Za-z_][A-Za-z0-9_]* ([A-Za-z_][A-Za-z0-9_]*)( (.*))?$")
        if("${CMAKE_MATCH_3}" STREQUAL "")
            list(APPEND rows "${CMAKE_MATCH_1}")
        else()
            list(APPEND rows "${CMAKE_MATCH_1}:${CMAKE_MATCH_3}")
        endif()
    endif()
endforeach()
if(NOT result EQUAL 0 OR NOT rows)
    # A test that fails and says why, rather than none at all.
    add_test("${row_test_name}:listing" "${row_test_cmake}" -E echo
             "${row_test_executable} -datatags ended with ${result} and listed no test: ${errors}")
    set_tests_properties("${row_test_name}:listing" PROPERTIES FAIL_REGULAR_EXPRESSION "listed no test")
    return()
endif()
foreach(row IN LISTS rows)
    add_test("${row_test_name}:${row}" "${row_test_executable}" "${row}")
    set_tests_properties("${row_test_name}:${row}" PROPERTIES
        ENVIRONMENT "${row_test_environment}" TIMEOUT "${row_test_timeout}")
endforeach()
