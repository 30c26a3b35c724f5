// zarvo-contract-ts: writes the page's contract types (PageContract.h as TypeScript) to the file it is given.
// scripts/build-web.sh runs it under node before the page is checked and bundled.
#include <cstdio>
#include <fstream>

#include "PageContract.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zarvo-contract-ts OUTPUT.ts\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << zarvo::contract::TypeScript();
  out.close();
  if (!out) {
    std::fprintf(stderr, "zarvo-contract-ts: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
