# Packs files into an Allegro data file with the dat tool and names every
# object after its file without the extension (dat itself would call
# "BOX.bmp" "BOX_BMP"). The file is built beside the target and moved into
# place only when it is complete.
#
#   cmake -DDAT=<dat> -DOUTPUT=<file.dat> [-DBITMAPS=a.bmp|b.bmp]
#         [-DTEXTS=NAME|...] [-DSAMPLES=a.wav|...] -P pack_datafile.cmake
#
# Lists are separated by "|". Bitmaps are stored at 16 bits; texts are raw
# DATA objects (their file names have no extension); samples are detected by
# dat from their .wav extension. dat strips its own bookkeeping (-s1) and
# keeps the objects sorted by name.

foreach(_list BITMAPS TEXTS SAMPLES)
  string(REPLACE "|" ";" ${_list} "${${_list}}")
endforeach()

set(_work "${OUTPUT}.part")
file(REMOVE "${_work}")

function(run_dat)
  execute_process(COMMAND ${DAT} "${_work}" -s1 ${ARGN}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _result EQUAL 0)
    file(REMOVE "${_work}")
    message(FATAL_ERROR "dat ${ARGN} failed (${_result}):\n${_out}\n${_err}")
  endif()
endfunction()

if(BITMAPS)
  run_dat(-bpp 16 -t BMP -a ${BITMAPS})
endif()
if(TEXTS)
  run_dat(-t DATA -a ${TEXTS})
endif()
if(SAMPLES)
  run_dat(-a ${SAMPLES})
endif()

# dat names an object after its file: upper case, "." turned into "_".
set(_expected)
foreach(_file ${BITMAPS} ${TEXTS} ${SAMPLES})
  get_filename_component(_base "${_file}" NAME)
  get_filename_component(_stem "${_file}" NAME_WE)
  string(TOUPPER "${_base}" _given)
  string(REPLACE "." "_" _given "${_given}")
  string(TOUPPER "${_stem}" _wanted)
  if(NOT _given STREQUAL _wanted)
    run_dat(${_given} NAME=${_wanted})  # one rename per call
  endif()
  list(APPEND _expected ${_wanted})
endforeach()

# Every object must be there under its name.
execute_process(COMMAND ${DAT} "${_work}" -l OUTPUT_VARIABLE _listing ERROR_VARIABLE _err
  RESULT_VARIABLE _result)
foreach(_name ${_expected})
  if(NOT _listing MATCHES "- ${_name} ")
    file(REMOVE "${_work}")
    message(FATAL_ERROR "${OUTPUT}: object ${_name} missing after packing:\n${_listing}")
  endif()
endforeach()

file(RENAME "${_work}" "${OUTPUT}")
