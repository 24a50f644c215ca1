# The check of the committed pictures in resources/, included from tests/CMakeLists.txt.
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(PNG REQUIRED)

add_executable(resources_test ${CMAKE_CURRENT_LIST_DIR}/resources_test.cpp)
target_include_directories(resources_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(resources_test
  PRIVATE JIKABAN_RESOURCE_DIR="${PROJECT_SOURCE_DIR}/resources")
target_link_libraries(resources_test PRIVATE GTest::gtest_main PNG::PNG)
gtest_discover_tests(resources_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
