// A Win32 console program that runs profile operations through the
// platform's own private-profile functions, so that the engine's results can
// be compared with them (built with mingw-w64, run under Wine).
//
//   win32_probe <path> get <section> <key>          prints the text, default "<d>"
//   win32_probe <path> int <section> <key>          prints the integer, default -1
//   win32_probe <path> set <section> <key> <value>  prints 1 or 0
//   win32_probe <path> del <section> <key>          deletes the key, prints 1 or 0
//
// Arguments are taken as bytes in code page 932; a "\xHH" in an argument
// stands for the byte HH.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Unescape(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '\\' && p[1] == 'x' && p[2] != '\0' && p[3] != '\0') {
      const char hex[3] = {p[2], p[3], '\0'};
      out += static_cast<char>(std::strtol(hex, nullptr, 16));
      p += 3;
    } else {
      out += *p;
    }
  }
  return out;
}

void PrintEscaped(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p < 0x20 || *p >= 0x7F || *p == '\\') {
      std::printf("\\x%02X", *p);
    } else {
      std::putchar(*p);
    }
  }
  std::putchar('\n');
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("usage: win32_probe <path> get|int|set|del <section> <key> [<value>]\n", stderr);
    return 2;
  }
  const std::string path = Unescape(argv[1]);
  const std::string op = argv[2];
  const std::string section = Unescape(argv[3]);
  const std::string key = Unescape(argv[4]);
  if (op == "get") {
    char buffer[4096];
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "<d>", buffer, sizeof buffer,
                             path.c_str());
    PrintEscaped(buffer);
  } else if (op == "int") {
    std::printf("%d\n", static_cast<int>(
                            GetPrivateProfileIntA(section.c_str(), key.c_str(), -1, path.c_str())));
  } else if (op == "set" && argc == 6) {
    const std::string value = Unescape(argv[5]);
    std::printf(
        "%d\n",
        WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str()) ? 1
                                                                                              : 0);
  } else if (op == "del") {
    std::printf(
        "%d\n",
        WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, path.c_str()) ? 1 : 0);
  } else {
    return 2;
  }
  return 0;
}
