// The end-to-end road: idehost runs the "WSDL Importer" gallery wizard on a
// generated document, as a user runs it from the command line, beside a bare
// libxml2 DOM parse of the same file in the same run.
#pragma once
#include <string>
#include <vector>

namespace bench {

// Runs the road for the sizes (Repeat paired runs each, medians), prints the
// table and the targets; answers 0 when the targets are met, 1 when not, 2
// when a run failed.
int RunHostRoad(const std::vector<int>& Sizes, int Repeat, const std::string& Dir);

}  // namespace bench
