#include "common/bad_arguments.h"

#include <cstdio>

int RefuseArguments(const char* program, const std::string& reason, const char* usage) {
  std::fprintf(stderr, "%s: %s\n", program, reason.c_str());
  std::fputs(usage, stderr);
  return 2;
}
