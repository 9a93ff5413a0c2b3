#pragma once
// A small child program for the runner tests, started for real.
//   sonde lignes N M CODE [crlf] [blancs]: N lines on standard output and M
//     on standard error, interleaved and flushed one by one, then exit CODE;
//   sonde entree: reads standard input to its end and tells how many bytes;
//   sonde octets HEX [HEX]: the bytes written in hexadecimal, as they are,
//     on standard output, then those of the second on standard error;
//   anything else (and under any name, such as a stand-in powershell.exe):
//     each argument in brackets on a line of its own, then the exit code
//     given by SONDE_CODE (0 when unset).
#include <string>
#include <vector>

int sonde(const std::vector<std::string>& arguments);
