# Host build: veltc, the host tools and tests (plain and under ASan+UBSan), and the drivers of the
# target and fuzz sub-builds. ctest runs every test of all three.
include(ExternalProject)
enable_testing()
add_compile_options(-Wall -Wextra)

set(VELT_SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)

add_library(velt_portable STATIC ${VELT_PORTABLE_SOURCES})
target_include_directories(velt_portable PUBLIC ${CMAKE_SOURCE_DIR})
add_library(velt_portable_san STATIC ${VELT_PORTABLE_SOURCES})
target_include_directories(velt_portable_san PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(velt_portable_san PUBLIC ${VELT_SANITIZE})
target_link_options(velt_portable_san PUBLIC ${VELT_SANITIZE})

add_library(velt_compiler STATIC ${VELT_COMPILER_SOURCES})
target_link_libraries(velt_compiler PUBLIC velt_portable)

add_executable(veltc compiler/veltc.cpp)
target_link_libraries(veltc velt_compiler)
target_compile_definitions(veltc PRIVATE VELT_VERSION="${PROJECT_VERSION}")

# The descriptions veltc reads for our plug-in libraries, printed from the member lists the
# libraries register (tools/plugin_describe.cpp); the refused test libraries describe nothing.
function(velt_plugin_description name members)
  add_executable(${name}_describe tools/plugin_describe.cpp)
  target_compile_definitions(${name}_describe PRIVATE VELT_PLUGIN_MEMBERS="${members}")
  target_include_directories(${name}_describe PRIVATE ${CMAKE_SOURCE_DIR})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.vpd COMMAND ${name}_describe > ${CMAKE_BINARY_DIR}/${name}.vpd
                     DEPENDS ${name}_describe)
  add_custom_target(${name}_description ALL DEPENDS ${CMAKE_BINARY_DIR}/${name}.vpd)
endfunction()
velt_plugin_description(velt_testplugin tests/plugin/test_plugin.def)
velt_plugin_description(veltbap1 plugins/appearance/appearance.def)
file(WRITE ${CMAKE_BINARY_DIR}/velt_noentry.vpd "")
file(WRITE ${CMAKE_BINARY_DIR}/velt_badrecord.vpd "")

# Builds the test payloads that the target tests load (see tests/payloads).
add_executable(mkpayload tests/payloads/mkpayload.cpp tests/payloads/scenarios.cpp tests/payloads/startup_scenarios.cpp
               tests/payloads/exception_scenarios.cpp)
target_link_libraries(mkpayload velt_compiler)

add_executable(load_bench bench/load_bench.cpp)
target_link_libraries(load_bench velt_compiler)
add_executable(alloc_bench bench/alloc_bench.cpp)
target_link_libraries(alloc_bench velt_portable)
add_executable(concat_bench bench/concat_bench.cpp)
target_link_libraries(concat_bench velt_portable)
add_executable(array_bench bench/array_bench.cpp)
target_link_libraries(array_bench velt_portable)
add_executable(string_bench bench/string_bench.cpp)
target_link_libraries(string_bench velt_portable)

# Host unit tests, twice: plain, and under the address and undefined-behaviour sanitizers.
add_subdirectory(${GTEST_SOURCE} gtest EXCLUDE_FROM_ALL)
include(GoogleTest)
set(VELT_HOST_TESTS
  tests/host/encoded_test.cpp
  tests/host/window_description_test.cpp
  tests/host/menu_description_test.cpp
  tests/host/picture_record_test.cpp
  tests/host/relocation_test.cpp
  tests/host/settings_test.cpp
  tests/host/payload_test.cpp
  tests/host/allocator_test.cpp
  tests/host/string_storage_test.cpp
  tests/host/objects_test.cpp
  tests/host/class_table_test.cpp
  tests/host/unwind_tables_test.cpp
  tests/host/runtime_cleanup_test.cpp
  tests/host/exception_message_test.cpp
  tests/host/numbers_test.cpp
  tests/host/tokenizer_test.cpp
  tests/host/accessors_test.cpp
  tests/host/variant_test.cpp
  tests/host/dates_test.cpp
  tests/host/string_functions_test.cpp
  tests/host/string_dbcs_test.cpp
  tests/host/string_fields_test.cpp
  tests/host/array_test.cpp
  tests/host/runtime_array_test.cpp
  tests/host/fast_bool_array_test.cpp
  tests/host/string_map_test.cpp
  tests/host/collection_test.cpp
  tests/host/parser_test.cpp
  tests/host/dump_test.cpp
  tests/host/compile_test.cpp
  tests/host/paths_test.cpp
  tests/host/file_types_test.cpp
  tests/host/file_type_block_test.cpp
  tests/host/settings_block_test.cpp
  tests/host/streams_test.cpp
  tests/host/data_file_test.cpp
  tests/host/folder_item_test.cpp
  tests/host/drag_item_test.cpp
  tests/host/globals_test.cpp
  tests/host/sound_formats_test.cpp
  tests/host/picture_data_test.cpp
)
add_executable(velt_host_tests ${VELT_HOST_TESTS})
target_link_libraries(velt_host_tests velt_compiler gtest_main)
gtest_discover_tests(velt_host_tests TEST_PREFIX "host." DISCOVERY_TIMEOUT 60)

add_library(velt_compiler_san STATIC ${VELT_COMPILER_SOURCES})
target_link_libraries(velt_compiler_san PUBLIC velt_portable_san)
add_executable(velt_host_tests_san ${VELT_HOST_TESTS})
target_link_libraries(velt_host_tests_san velt_compiler_san gtest_main)
gtest_discover_tests(velt_host_tests_san TEST_PREFIX "asan." DISCOVERY_TIMEOUT 60)

# The target build: velt.exe and the tests that run under Wine.
ExternalProject_Add(target
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/target
  CMAKE_ARGS -DVELT_PART=target -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake
             -DGTEST_SOURCE=${GTEST_SOURCE}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON
  BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/target/velt.exe
)
set(VELT_TARGET_DIR ${CMAKE_BINARY_DIR}/target)

# The drum-kit editor: the project app/kx9 compiled by veltc onto velt.exe, as KX9.exe.
file(GLOB VELT_KX9_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/kx9/*.velt ${CMAKE_SOURCE_DIR}/app/kx9/*.bmp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/KX9.exe
  COMMAND veltc build ${CMAKE_SOURCE_DIR}/app/kx9 -o ${CMAKE_BINARY_DIR}/KX9.exe
          --runtime ${VELT_TARGET_DIR}/velt.exe
  DEPENDS veltc target veltbap1_description ${VELT_TARGET_DIR}/velt.exe ${VELT_KX9_SOURCES}
  COMMENT "Compiling the drum-kit editor")
add_custom_target(kx9 ALL DEPENDS ${CMAKE_BINARY_DIR}/KX9.exe)

# The fuzz build, with clang's libFuzzer.
find_program(VELT_CLANGXX clang++)
if(VELT_CLANGXX)
  ExternalProject_Add(fuzz
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
    CMAKE_ARGS -DVELT_PART=fuzz -DCMAKE_CXX_COMPILER=${VELT_CLANGXX} -DCMAKE_C_COMPILER=clang
               -DCMAKE_BUILD_TYPE=RelWithDebInfo
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
  )
endif()

include(cmake/tests.cmake)
