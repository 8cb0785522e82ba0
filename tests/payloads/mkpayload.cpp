/* mkpayload.cpp: writes one hand-assembled test payload as loose files, with its expectations.
**   mkpayload --list        the scenario names, one per line
**   mkpayload NAME DIR      DIR/code1.dat ... data2.dat and DIR/expect.txt
**   mkpayload --seeds DIR   every scenario as one payload stream: the fuzzer's starting corpus */
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/payloads/scenario.h"

using namespace velt;

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const test::Scenario& s : test::scenarios()) std::cout << s.name << '\n';
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--seeds") {
    std::filesystem::create_directories(argv[2]);
    for (const test::Scenario& s : test::scenarios()) {
      std::ofstream f(std::string(argv[2]) + "/" + s.name, std::ios::binary);
      f << payloadStream(s.build());
    }
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: mkpayload --list | mkpayload NAME DIR | mkpayload --seeds DIR\n";
    return 2;
  }
  for (const test::Scenario& s : test::scenarios()) {
    if (s.name != std::string(argv[1])) continue;
    std::string dir = argv[2];
    std::filesystem::create_directories(dir);
    if (!writeLooseFiles(s.build(), dir)) {
      std::cerr << "mkpayload: cannot write into " << dir << '\n';
      return 1;
    }
    const test::Expect& x = s.expect;
    if (!x.removeFile.empty()) std::filesystem::remove(dir + "/" + x.removeFile);
    std::ofstream f(dir + "/expect.txt");
    f << "modes" << (x.loose ? " loose" : "") << (x.packed ? " packed" : "") << '\n';
    f << "exit " << x.exitCode << '\n';
    if (x.truncate) f << "truncate " << x.truncate << '\n';
    for (const std::string& line : x.trace) f << "trace " << line << '\n';
    for (const std::string& line : x.messages) f << "message " << line << '\n';
    return f ? 0 : 1;
  }
  std::cerr << "mkpayload: no scenario " << argv[1] << '\n';
  return 2;
}
