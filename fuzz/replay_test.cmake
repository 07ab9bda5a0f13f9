# The fuzz target over its seed corpus, in any build: each seed must run and leave the sandbox
# as it found it. cmake -DREPLAY=control_file_replay -DBOARD=examples/board -DOUT=DIR -P ...
file(REMOVE_RECURSE ${OUT})
include(${CMAKE_CURRENT_LIST_DIR}/make_corpus.cmake)
execute_process(COMMAND ${REPLAY} --check-sandbox ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the fuzz target's replay of its seeds failed (${status})")
endif()
