// Prints the ANSI code page that a Windows program gets on this machine, so that a test can check
// which code page Wine was made to give before it trusts what it sees.
#include <windows.h>

#include <cstdio>

int main() {
  std::printf("%u\n", GetACP());
  return 0;
}
