# drf_library(NAME [DEPENDS ...])
#   The library of one folder of src/, named drf_NAME, built from the folder's .cpp files and those of
#   its posix/ or windows/ sub-folder. Headers are included as "NAME/file.h".
function(drf_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "/posix/")
    else()
        list(FILTER sources EXCLUDE REGEX "/windows/")
    endif()
    list(FILTER sources EXCLUDE REGEX "/ui/")
    add_library(drf_${name} STATIC ${sources})
    target_include_directories(drf_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(drf_${name} PUBLIC ${ARG_DEPENDS} PRIVATE drf_warnings)
endfunction()

# drf_test(NAME [DEPENDS ...])
#   A GoogleTest executable built from the folder's *_test.cpp files and the shared test support;
#   ctest runs its cases one by one.
function(drf_test name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gmock_main drf_warnings)
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
endfunction()
