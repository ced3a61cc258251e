# drf_library(NAME SOURCES ... [DEPENDS ...])
#   One library per folder of src/, named drf_NAME; headers are included as "NAME/file.h".
function(drf_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(drf_${name} STATIC ${ARG_SOURCES})
    target_include_directories(drf_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(drf_${name} PUBLIC ${ARG_DEPENDS} PRIVATE drf_warnings)
endfunction()

# drf_test(NAME SOURCES ... [DEPENDS ...])
#   A GoogleTest executable whose cases ctest runs one by one.
function(drf_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gmock_main drf_warnings)
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "DRF_TEST_TOOLS=${PROJECT_SOURCE_DIR}/tests/support")
endfunction()
