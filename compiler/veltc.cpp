/* veltc.cpp: the command line of the Velt toolchain: one program, one subcommand per job.
**   veltc build PROJECT -o OUT.exe       compile a project into a standalone program
**   veltc build PROJECT --loose DIR      compile a project into loose payload files
**   veltc routines                       list the runtime routine table and what is built
**   veltc pack DIR -o OUT.exe [options]  pack loose payload files into a standalone program
**   veltc dump PATH                      list a payload (packed program or folder of loose files) */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "abi/routines.h"
#include "compiler/compile.h"
#include "compiler/dump.h"
#include "compiler/pack.h"

namespace {

int usage() {
  std::cerr << "usage: veltc build PROJECT (-o OUT.exe [--runtime velt.exe] | --loose DIR)\n"
               "       veltc routines\n"
               "       veltc pack DIR -o OUT.exe [--runtime velt.exe]\n"
               "       veltc dump PATH\n";
  return 2;
}

/* velt.exe beside veltc itself (both live in out/). */
std::string defaultRuntime() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "velt.exe" : (self.parent_path() / "velt.exe").string();
}

int routines() {
  size_t built = 0;
  for (const velt::RoutineInfo& r : velt::kRoutineNames) {
    std::cout << r.name << '\t' << (r.built ? "built" : "pending") << '\n';
    built += r.built;
  }
  std::cout << built << " of " << velt::kRoutineCount << " runtime routines built\n";
  return 0;
}

/* Packs blocks (and the file resources) into the runtime, written to output as a whole or not at all. */
int writeProgram(const velt::PayloadBlocks& blocks, const std::string& fileResources, const std::string& runtime,
                 const std::string& output) {
  std::string exe, packed, error;
  if (!velt::readFile(runtime, exe)) {
    std::cerr << "veltc: cannot read the runtime " << runtime << '\n';
    return 1;
  }
  if (!velt::packExecutable(exe, blocks, fileResources, packed, error)) {
    std::cerr << "veltc: " << runtime << ": " << error << '\n';
    return 1;
  }
  std::string temp = output + ".tmp";
  std::ofstream f(temp, std::ios::binary | std::ios::trunc);
  f.write(packed.data(), std::streamsize(packed.size()));
  f.close();
  if (!f) {
    std::cerr << "veltc: cannot write " << output << '\n';
    std::filesystem::remove(temp);
    return 1;
  }
  std::filesystem::rename(temp, output);
  std::filesystem::permissions(output, std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  return 0;
}

int pack(const std::vector<std::string>& args) {
  std::string dir, output, runtime = defaultRuntime();
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) output = args[++i];
    else if (args[i] == "--runtime" && i + 1 < args.size()) runtime = args[++i];
    else if (dir.empty() && args[i][0] != '-') dir = args[i];
    else return usage();
  }
  if (dir.empty() || output.empty()) return usage();
  velt::PayloadBlocks blocks;
  std::string where, error, fileResources;
  if (!velt::loadPayloadFrom(dir, blocks, where, error) || !std::filesystem::is_directory(dir)) {
    std::cerr << "veltc: " << (error.empty() ? dir + " is not a folder of loose payload files" : error) << '\n';
    return 1;
  }
  velt::readFile(dir + "/" + velt::payload::kLooseFileResources, fileResources);  // optional
  return writeProgram(blocks, fileResources, runtime, output);
}

int build(const std::vector<std::string>& args) {
  std::string project, output, loose, runtime = defaultRuntime();
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) output = args[++i];
    else if (args[i] == "--loose" && i + 1 < args.size()) loose = args[++i];
    else if (args[i] == "--runtime" && i + 1 < args.size()) runtime = args[++i];
    else if (project.empty() && args[i][0] != '-') project = args[i];
    else return usage();
  }
  if (project.empty() || output.empty() == loose.empty()) return usage();
  velt::PayloadBlocks blocks;
  if (!velt::lang::compileProject(project, blocks, std::cerr)) return 1;
  if (output.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(loose, ec);
    if (!velt::writeLooseFiles(blocks, loose)) {
      std::cerr << "veltc: cannot write the payload files into " << loose << '\n';
      return 1;
    }
    return 0;
  }
  return writeProgram(blocks, "", runtime, output);
}

int dump(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage();
  velt::PayloadBlocks blocks;
  std::string where, error;
  if (!velt::loadPayloadFrom(args[0], blocks, where, error)) {
    std::cerr << "veltc: " << error << '\n';
    return 1;
  }
  std::cout << where << '\n';
  velt::dumpPayload(blocks, std::cout);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "routines" && args.empty()) return routines();
  if (command == "build") return build(args);
  if (command == "pack") return pack(args);
  if (command == "dump") return dump(args);
  return usage();
}
