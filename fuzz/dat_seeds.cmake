# More data-file seeds, written by dat itself: a font object grabbed from
# the picture font, and a data file stored with per-object and with
# whole-file compression.
#
#   cmake -DDAT=<dat> -DSEEDS=<seed dir> -P dat_seeds.cmake

set(_work ${SEEDS}/dat-work)
file(MAKE_DIRECTORY ${_work})

function(run_dat file)
  execute_process(COMMAND ${DAT} ${file} ${ARGN} WORKING_DIRECTORY ${_work}
    RESULT_VARIABLE _result OUTPUT_QUIET ERROR_VARIABLE _err)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "dat ${file} ${ARGN} failed: ${_err}")
  endif()
endfunction()

run_dat(font.dat -s1 -a -t FONT picture.pcx)
file(COPY ${SEEDS}/datafile/RODUdovu-cursors.dat DESTINATION ${_work})
file(RENAME ${_work}/RODUdovu-cursors.dat ${_work}/objects-packed.dat)
run_dat(objects-packed.dat -s1 -c1)
file(COPY ${SEEDS}/datafile/RODUdovu-sounds.dat DESTINATION ${_work})
file(RENAME ${_work}/RODUdovu-sounds.dat ${_work}/file-packed.dat)
run_dat(file-packed.dat -s1 -c2)
foreach(_seed font.dat objects-packed.dat file-packed.dat)
  file(COPY ${_work}/${_seed} DESTINATION ${SEEDS}/datafile)
endforeach()
file(REMOVE_RECURSE ${_work})
