# Read by cpack as it makes each package: the times of the package's files
# and members are the last commit's, taken from git at that moment.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    find_program(VANTREL_GIT git)
    if(VANTREL_GIT)
        execute_process(COMMAND ${VANTREL_GIT} log -1 --format=%ct
                        WORKING_DIRECTORY ${CPACK_VANTREL_SOURCE_DIR}
                        OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE git_failed ERROR_QUIET)
        if(NOT git_failed AND commit_time MATCHES "^[0-9]+$")
            set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
        endif()
    endif()
endif()
