# Tests of the save file codec, its inspector tool, the format peer and the codec fuzzer.
# Included from tests/CMakeLists.txt: paths are relative to tests/.
set(GRIDLOCK_SAVE_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/framework/data/save)

gridlock_test_dir(framework/save DEPS gridlock_framework)
target_compile_definitions(test_framework_save PRIVATE
  SAVE_FIXTURE_DIR="${GRIDLOCK_SAVE_FIXTURES}")

gridlock_test_dir(framework/savetool DEPS savetool_lib)
add_dependencies(test_framework_savetool savetool)
target_compile_definitions(test_framework_savetool PRIVATE
  SAVE_FIXTURE_DIR="${GRIDLOCK_SAVE_FIXTURES}"
  SAVETOOL_PATH="$<TARGET_FILE:savetool>"
  SAVETOOL_SCRATCH="${CMAKE_CURRENT_BINARY_DIR}/savetool_scratch")

# The peer is compiled with mcs when the test runs, into the build tree.
gridlock_test_dir(framework/peer DEPS gridlock_framework)
target_compile_definitions(test_framework_peer PRIVATE
  SAVE_FIXTURE_DIR="${GRIDLOCK_SAVE_FIXTURES}"
  PEER_SOURCE="${CMAKE_CURRENT_SOURCE_DIR}/framework/peer/SaveFormatPeer.cs"
  PEER_SCRATCH="${CMAKE_CURRENT_BINARY_DIR}/save_peer")

# The robustness check that always runs: corpus replay and deterministic mutations.
gridlock_test_dir(framework/fuzz DEPS gridlock_framework)
target_compile_definitions(test_framework_fuzz PRIVATE
  SAVE_FIXTURE_DIR="${GRIDLOCK_SAVE_FIXTURES}")

# libFuzzer needs clang; the main build uses g++, so the fuzzer is one clang++ command over the
# codec sources (they depend on nothing else). Built only when clang can link libFuzzer.
find_program(GRIDLOCK_CLANGXX NAMES clang++ clang++-14)
if(GRIDLOCK_CLANGXX)
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/libfuzzer_probe.cpp)
  file(WRITE ${probe}
    "#include <cstddef>\n#include <cstdint>\n"
    "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${GRIDLOCK_CLANGXX} -fsanitize=fuzzer ${probe}
                  -o ${CMAKE_CURRENT_BINARY_DIR}/libfuzzer_probe
                  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(GRIDLOCK_LIBFUZZER ON)
  else()
    message(STATUS "clang++ cannot link libFuzzer (package libclang-rt-14-dev): no nrbf_fuzz")
  endif()
endif()
if(GRIDLOCK_LIBFUZZER)
  set(fuzz_sources
    ${CMAKE_CURRENT_SOURCE_DIR}/framework/fuzz/nrbf_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/src/framework/save/nrbf_reader.cpp
    ${PROJECT_SOURCE_DIR}/src/framework/save/nrbf_writer.cpp)
  file(GLOB fuzz_headers CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/framework/save/*.h ${CMAKE_CURRENT_SOURCE_DIR}/framework/fuzz/*.h)
  set(fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/nrbf_fuzz.d)
  file(MAKE_DIRECTORY ${fuzz_dir})
  set(fuzz_binary ${fuzz_dir}/nrbf_fuzz)
  add_custom_command(OUTPUT ${fuzz_binary}
    COMMAND ${GRIDLOCK_CLANGXX} -std=c++20 -g -O1 -Wall -Wextra
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
            -I${PROJECT_SOURCE_DIR}/src -I${CMAKE_CURRENT_SOURCE_DIR}
            ${fuzz_sources} -o ${fuzz_binary}
    DEPENDS ${fuzz_sources} ${fuzz_headers}
    COMMENT "Building nrbf_fuzz with clang++ and libFuzzer"
    VERBATIM)
  add_custom_target(nrbf_fuzz ALL DEPENDS ${fuzz_binary})
  # New inputs go to the build tree's corpus; the fixtures are read-only seeds.
  set(fuzz_corpus ${fuzz_dir}/corpus)
  file(MAKE_DIRECTORY ${fuzz_corpus})
  add_test(NAME nrbf_fuzz
    COMMAND ${fuzz_binary} -runs=20000 -seed=1 -max_len=4096
            -artifact_prefix=${fuzz_dir}/crash-
            ${fuzz_corpus} ${GRIDLOCK_SAVE_FIXTURES})
  set_tests_properties(nrbf_fuzz PROPERTIES TIMEOUT 300)
endif()
