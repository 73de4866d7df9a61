/*
 * Passes the arguments after the program name to TIdeHost and returns its status.
 */
#include <iostream>
#include "idehost/IdeHost.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  idehost::TIdeHost host(std::cout, std::cerr);
  return host.Run(args);
}
