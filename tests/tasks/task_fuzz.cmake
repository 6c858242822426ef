# Fuzz targets of the task link's reply reader and the task server's statement parser, built
# like nrbf_fuzz: one clang++ command over the few sources each needs, when clang can link
# libFuzzer (save_tests.cmake finds out). Included from tests/CMakeLists.txt after it.
if(NOT GRIDLOCK_LIBFUZZER)
  return()
endif()

# gridlock_task_fuzz(NAME SOURCES ... SEEDS dir [FLAGS ...])
function(gridlock_task_fuzz name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;FLAGS" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}.d)
  file(MAKE_DIRECTORY ${dir}/corpus)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/tasks/*.h
       ${PROJECT_SOURCE_DIR}/src/platform/io/*.h ${PROJECT_SOURCE_DIR}/server/*.h)
  add_custom_command(OUTPUT ${dir}/${name}
    COMMAND ${GRIDLOCK_CLANGXX} -std=c++20 -g -O1 -Wall -Wextra
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
            -I${PROJECT_SOURCE_DIR}/src -I${PROJECT_SOURCE_DIR}/server ${ARG_FLAGS}
            ${ARG_SOURCES} -o ${dir}/${name}
    DEPENDS ${ARG_SOURCES} ${headers}
    COMMENT "Building ${name} with clang++ and libFuzzer"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${dir}/${name})
  # New inputs go to the build tree's corpus; the seeds are read-only.
  add_test(NAME ${name}
    COMMAND ${dir}/${name} -runs=20000 -seed=1 -max_len=4096 -artifact_prefix=${dir}/crash-
            ${dir}/corpus ${ARG_SEEDS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

set(fuzz_dir ${CMAKE_CURRENT_SOURCE_DIR}/tasks/fuzz)
gridlock_task_fuzz(task_reply_fuzz
  SOURCES ${fuzz_dir}/task_reply_fuzz.cpp
          ${PROJECT_SOURCE_DIR}/src/tasks/task_reply.cpp
          ${PROJECT_SOURCE_DIR}/src/tasks/events_json.cpp
          ${PROJECT_SOURCE_DIR}/src/platform/io/json_value.cpp
          ${PROJECT_SOURCE_DIR}/src/platform/io/json_record.cpp
          ${PROJECT_SOURCE_DIR}/src/platform/core/log.cpp
  FLAGS -DSPDLOG_COMPILED_LIB -DSPDLOG_FMT_EXTERNAL -DSPDLOG_SHARED_LIB -DFMT_SHARED
        -lspdlog -lfmt
  SEEDS ${fuzz_dir}/reply_seeds)
gridlock_task_fuzz(task_statement_fuzz
  SOURCES ${fuzz_dir}/task_statement_fuzz.cpp
          ${PROJECT_SOURCE_DIR}/server/statement.cpp
          ${PROJECT_SOURCE_DIR}/src/tasks/task_statements.cpp
  SEEDS ${fuzz_dir}/statement_seeds)
