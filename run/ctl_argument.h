#pragma once
// The control-file argument of the command line. The system adds ".Ctl" to it; a sysop who
// types the file's whole name (`kelp harbor.ctl`) means that file, so a name that ends in
// ".ctl" in any letter case names the file itself when the name with ".Ctl" added does not
// exist.
#include <string>

// The control-file name without its extension: the run reads it with ".Ctl" added and writes
// the parameter file with ".Prm" added.
std::string control_file_stem(const std::string& argument);
