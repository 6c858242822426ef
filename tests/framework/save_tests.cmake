# Tests of the save file codec, its inspector tool and the format peer. The codec's libFuzzer
# target is built with the other fuzz targets (tests/fuzz).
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
