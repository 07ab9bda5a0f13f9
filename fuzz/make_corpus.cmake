# Writes the seed corpus of the example board: the whole board under every output switch and
# under the default ones, and each of its control files as a main file of its own.
# cmake -DOUT=DIR -DBOARD=examples/board -P make_corpus.cmake
file(MAKE_DIRECTORY ${OUT})
file(READ ${BOARD}/board.ctl main)
string(ASCII 128 all_outputs)
string(ASCII 1 prm_only)
file(WRITE ${OUT}/example-x "${all_outputs}${main}")
file(WRITE ${OUT}/example-p "${prm_only}${main}")
file(WRITE ${OUT}/example-options "${all_outputs}%%%! --check --strict --diff\n${main}")
file(WRITE ${OUT}/example-switches "${prm_only}%%%! /AY -q -s1 --unknown\n${main}")
file(GLOB ctl_files ${BOARD}/*.ctl)
foreach(ctl ${ctl_files})
  get_filename_component(name ${ctl} NAME_WE)
  file(READ ${ctl} text)
  file(WRITE ${OUT}/example-${name} "${all_outputs}${text}")
endforeach()
