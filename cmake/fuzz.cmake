# Fuzz build: libFuzzer targets over the portable code, with ASan and UBSan.
set(VELT_FUZZ_FLAGS -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
foreach(fuzzer payload tokenizer frontend descriptions streams)
  add_executable(${fuzzer}_fuzz tests/fuzz/${fuzzer}_fuzz.cpp ${VELT_PORTABLE_SOURCES})
  target_include_directories(${fuzzer}_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${fuzzer}_fuzz PRIVATE ${VELT_FUZZ_FLAGS})
  target_link_options(${fuzzer}_fuzz PRIVATE ${VELT_FUZZ_FLAGS})
endforeach()
# The front end's fuzzer compiles whole programs: it needs the compiler.
target_sources(frontend_fuzz PRIVATE ${VELT_COMPILER_SOURCES})
