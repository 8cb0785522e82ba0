# Fuzz build: libFuzzer targets over the portable code, with ASan and UBSan.
set(VELT_FUZZ_FLAGS -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
add_executable(payload_fuzz tests/fuzz/payload_fuzz.cpp ${VELT_PORTABLE_SOURCES})
target_include_directories(payload_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(payload_fuzz PRIVATE ${VELT_FUZZ_FLAGS})
target_link_options(payload_fuzz PRIVATE ${VELT_FUZZ_FLAGS})
