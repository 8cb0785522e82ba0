/* veltc.cpp: the command line of the Velt toolchain: one program, one subcommand per job.
**   veltc build PROJECT [-o OUT.exe]     compile a project into a standalone program (by default
**                                        PROJECT's name with .exe, beside it)
**   veltc build PROJECT --loose DIR      compile a project into loose payload files
**   veltc run PROJECT [ARGS...]          compile into a temporary program, run it, pass its exit code
**   veltc routines                       list the runtime routine table and what is built
**   veltc pack DIR -o OUT.exe [options]  pack loose payload files into a standalone program
**   veltc dump PATH                      list a payload (packed program or folder of loose files)
**   veltc --version */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "abi/routines.h"
#include "compiler/compile.h"
#include "compiler/payload/dump.h"
#include "compiler/payload/pack.h"

namespace {

namespace fs = std::filesystem;

int usage() {
  std::cerr << "usage: veltc build PROJECT [-o OUT.exe] [--runtime velt.exe]\n"
               "       veltc build PROJECT --loose DIR\n"
               "       veltc run PROJECT [ARGS...]\n"
               "       veltc routines\n"
               "       veltc pack DIR -o OUT.exe [--runtime velt.exe]\n"
               "       veltc dump PATH\n"
               "       veltc --version\n";
  return 2;
}

/* The folder veltc itself lives in (out/ or the build folder). */
fs::path selfFolder() {
  std::error_code ec;
  auto self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path(".") : self.parent_path();
}

/* velt.exe beside veltc itself (both live in out/), or in target/ beside it (the build folder). */
std::string defaultRuntime() {
  fs::path beside = selfFolder() / "velt.exe", built = selfFolder() / "target" / "velt.exe";
  return (fs::exists(beside) || !fs::exists(built) ? beside : built).string();
}

/* PROJECT's program when no -o names one: a file's name, or a folder's, with .exe, beside it. */
std::string defaultProgram(const std::string& project) {
  fs::path p = fs::path(project).lexically_normal();
  if (!p.has_filename()) p = p.parent_path();  // "kit/" is the folder kit
  if (fs::is_directory(p) && (p.filename() == "." || p.filename() == "..")) p = fs::absolute(p).lexically_normal();
  fs::path program = p;
  program.replace_extension(".exe");
  return program.string();
}

int version() {
  size_t built = 0;
  for (const velt::RoutineInfo& r : velt::kRoutineNames) built += r.built;
  std::cout << "veltc " << VELT_VERSION << " (" << built << " of " << velt::kRoutineCount
            << " runtime routines built)\n";
  return 0;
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
    fs::remove(temp);
    return 1;
  }
  fs::rename(temp, output);
  fs::permissions(output, fs::perms::owner_exec | fs::perms::group_exec |
                                           fs::perms::others_exec,
                               fs::perm_options::add);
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
  if (!velt::loadPayloadFrom(dir, blocks, where, error) || !fs::is_directory(dir)) {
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
  if (project.empty() || (!output.empty() && !loose.empty())) return usage();
  if (output.empty() && loose.empty()) output = defaultProgram(project);
  velt::PayloadBlocks blocks;
  if (!velt::lang::compileProject(project, blocks, std::cerr)) return 1;
  if (output.empty()) {
    std::error_code ec;
    fs::create_directories(loose, ec);
    if (!velt::writeLooseFiles(blocks, loose)) {
      std::cerr << "veltc: cannot write the payload files into " << loose << '\n';
      return 1;
    }
    return 0;
  }
  return writeProgram(blocks, "", runtime, output);
}

/* Runs command (a program and its arguments) and returns its exit code: 128 + the signal when a
** signal ended it, 127 when it could not be started. Ctrl-C goes to the program; veltc waits. */
int runCommand(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  struct sigaction ignore {}, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    execvp(argv[0], argv.data());
    std::cerr << "veltc: cannot start " << command[0] << '\n';
    _exit(127);
  }
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (pid < 0) return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/* How a Windows program runs here: under Wine, on the user's display; without one, inside the
** Wine session the tests use (its own X server and Wine prefix, kept in the user's cache folder). */
std::vector<std::string> windowsRunner(std::string& error) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return {"wine"};
  fs::path session = selfFolder() / ".." / "tests" / "wine" / "session.sh";
  if (!fs::exists(session)) {
    error = "there is no display, and the Wine session script " + session.lexically_normal().string() +
            " that would provide one is not there";
    return {};
  }
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  fs::path state = cache && *cache ? fs::path(cache) / "velt" / "wine"
                   : home && *home ? fs::path(home) / ".cache" / "velt" / "wine"
                                   : fs::temp_directory_path() / "velt-wine";
  return {session.lexically_normal().string(), state.string(), "wine"};
}

int run(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty() || args[0][0] == '-') return usage();
  std::string error;
  std::vector<std::string> command = windowsRunner(error);
  if (command.empty()) {
    std::cerr << "veltc: " << error << '\n';
    return 1;
  }
  std::string folder = (fs::temp_directory_path() / "velt-run-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    std::cerr << "veltc: cannot make a temporary folder in " << fs::temp_directory_path().string() << '\n';
    return 1;
  }
  std::string name = fs::path(defaultProgram(args[0])).filename().string();
  std::string program = (fs::path(folder) / name).string();
  int code = build({args[0], "-o", program});
  if (code == 0) {
    command.push_back(program);
    command.insert(command.end(), args.begin() + 1, args.end());
    code = runCommand(command);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return code;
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
  if (command == "--version" && args.empty()) return version();
  if (command == "build") return build(args);
  if (command == "run") return run(args);
  if (command == "pack") return pack(args);
  if (command == "dump") return dump(args);
  return usage();
}
