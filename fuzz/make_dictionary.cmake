# Writes the fuzzer's dictionary: every keyword and value word of the compiler's tables (the
# quoted first field of each table row in the sources), and the fuzzer's own words.
# cmake -DOUT=FILE -DSOURCES=a.cpp,b.cpp -P make_dictionary.cmake
set(words)
string(REPLACE "," ";" SOURCES "${SOURCES}")
foreach(source ${SOURCES})
  file(STRINGS ${source} lines REGEX "{\"[^\"]+\",")
  foreach(line ${lines})
    string(REGEX MATCHALL "{\"[^\"\\\\]+\"," rows "${line}")
    foreach(row ${rows})
      string(REGEX REPLACE "^{(\"[^\"]+\"),$" "\\1" word "${row}")
      list(APPEND words "${word}")
    endforeach()
  endforeach()
endforeach()
list(APPEND words "\"%%% \"" "\"%%%! \"" "\"--\"" "\"include \"" "\"end\\x0a\"")
# The harness's own words: each run's arguments, kelp's settings, the board's root on the host.
list(APPEND words "\" | \"" "\"$BOARD$\"" "\"KELP_CHARSET=\"" "\"KELP_DIAGNOSTICS=1\""
     "\"KELP_FLUSH=1\"" "\"KELP_KEEP_BACKUPS=\"" "\"KELP_LOCK_TIMEOUT=\"" "\"KELP_LONG_NAMES=1\"")
list(REMOVE_DUPLICATES words)
list(SORT words)
list(JOIN words "\n" text)
file(WRITE ${OUT} "${text}\n")
