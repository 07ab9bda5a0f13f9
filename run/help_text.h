#pragma once
// What kelp --help adds after the usage text and the long options: the switches the usage
// text leaves out, and the settings kelp reads from the environment, one line each.
#include <string>

std::string other_switches_help();
std::string environment_help();
