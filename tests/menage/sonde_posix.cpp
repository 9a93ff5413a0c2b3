/*
 * Passes the arguments on to the probe without the program's name.
 */
#include "sonde.hpp"

int main(int argc, char** argv) { return sonde(std::vector<std::string>(argv + 1, argv + argc)); }
