# Copies a description file without its comment lines and blank lines: the
# installed file is read key by key through Allegro's configuration lookups,
# which walk every line for every key, and the committed file stays as
# commented as its readers need.
#
#   cmake -DINPUT=<file.ini> -DOUTPUT=<file.ini> -P strip_comments.cmake

file(READ "${INPUT}" _text)
string(REPLACE "\r" "" _text "${_text}")
# A leading line feed lets the first line match like every other.
set(_text "\n${_text}\n")
string(REGEX REPLACE "\n[ \t]*#[^\n]*" "\n" _text "${_text}")
string(REGEX REPLACE "\n([ \t]*\n)+" "\n" _text "${_text}")
string(REGEX REPLACE "^\n" "" _text "${_text}")
file(WRITE "${OUTPUT}.part" "${_text}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
