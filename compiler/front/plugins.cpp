/* plugins.cpp: plug-in libraries of a project and their descriptions (see plugins.h). A
** description lists, one per line: "control Name Size" or "class Name Size" (instance bytes,
** header included; a control inherits from RectControl), then that class's members:
** "property Name Type Param [readonly|writeonly]", "method Declaration", "assignable Declaration",
** "event Declaration" and "implements Interface, ..."; and, anywhere, "function Declaration" for a
** global method of the library, called like a module's method. Declarations are written as in the
** language ("Add(n As Integer) As Integer"); "#" starts a comment line. A declaration that does not
** parse, or names a type nobody defines, is left out, as the runtime leaves it out when the
** library registers it. Members are reached at run time through "!" references naming the class
** and the member (global methods: their declaration), resolved against what the library
** registered. */
#include "compiler/front/plugins.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler/front/codepage.h"
#include "loader/plugin_list.h"

namespace velt::lang {

namespace fs = std::filesystem;

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

/* The first word of s, and s after it. */
std::string_view word(std::string_view& s) {
  s = trim(s);
  size_t end = s.find_first_of(" \t(");
  std::string_view w = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view() : trim(s.substr(end));
  return w;
}

bool typeNamed(std::string_view name, const Program& program, Type& out) {
  static const std::pair<const char*, Base> kSimple[] = {{"Integer", Base::Integer}, {"String", Base::String},
                                                         {"Single", Base::Single},   {"Double", Base::Double},
                                                         {"Boolean", Base::Boolean}, {"Color", Base::Color}};
  for (auto [text, base] : kSimple)
    if (sameName(text, name)) return out = Type{base}, true;
  ClassInfo* cls = program.find(std::string(name));
  if (!cls) return false;
  out = sameName(name, "Variant") ? Type{Base::Variant, cls} : Type{Base::Object, cls};
  return true;
}

/* "Name(ByRef a As T, b As T) As T": the name, parameters and result. */
bool parseDeclaration(std::string_view text, const Program& program, MethodInfo& m, std::string& why) {
  std::string_view rest = text;
  m.name = std::string(word(rest));
  if (m.name.empty()) return why = "a declaration without a name", false;
  if (!rest.empty() && rest.front() == '(') {
    size_t close = rest.find(')');
    if (close == std::string_view::npos) return why = "a parameter list without ')'", false;
    std::string_view list = rest.substr(1, close - 1);
    rest = trim(rest.substr(close + 1));
    while (!trim(list).empty()) {
      size_t comma = list.find(',');
      std::string_view item = list.substr(0, comma);
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
      ParamInfo p;
      std::string_view first = word(item);
      if (sameName(first, "ByRef") || sameName(first, "ByVal")) p.byRef = sameName(first, "ByRef"), first = word(item);
      p.name = std::string(first);
      std::string_view as = word(item), type = word(item);
      if (!sameName(as, "As") || !item.empty() || !typeNamed(type, program, p.type))
        return why = "the parameter '" + p.name + "' needs 'As' and a known type", false;
      m.params.push_back(p);
    }
  }
  if (!rest.empty()) {
    std::string_view as = word(rest), type = word(rest);
    if (!sameName(as, "As") || !rest.empty() || !typeNamed(type, program, m.result))
      return why = "expected 'As' and a known result type after the parameters", false;
  }
  return true;
}

/* The module that holds the global methods of every library, made on first use. */
ClassInfo& pluginGlobals(Program& program) {
  static const std::string kName = "(plug-in methods)";
  if (ClassInfo* c = program.find(kName)) return *c;
  auto cls = std::make_unique<ClassInfo>();
  cls->name = kName;
  cls->kind = ClassKind::Module;
  cls->creatable = false;
  ClassInfo& globals = *cls;
  program.byName[foldName(kName)] = &globals;
  program.classes.push_back(std::move(cls));
  return globals;
}

} // namespace

bool readPluginDescription(std::string_view text, Program& program, std::string& why) {
  ClassInfo* current = nullptr;
  int line = 0;
  std::istringstream in{std::string(text)};
  std::string raw;
  auto fail = [&](const std::string& reason) {
    why = "line " + std::to_string(line) + ": " + reason;
    return false;
  };
  while (std::getline(in, raw)) {
    ++line;
    std::string_view rest = trim(raw);
    if (rest.empty() || rest.front() == '#') continue;
    std::string_view kind = word(rest);
    if (kind == "function") {  // a global method, found at run time by its declaration text
      auto m = std::make_unique<MethodInfo>();
      std::string reason;
      if (!parseDeclaration(rest, program, *m, reason)) continue;  // the runtime skips it too
      ClassInfo& globals = pluginGlobals(program);
      m->owner = &globals;
      m->shared = true;
      m->routine = "!M" + std::string(rest);
      globals.methods.push_back(std::move(m));
      continue;
    }
    if (kind == "control" || kind == "class") {
      std::string name(word(rest));
      int32_t size = std::atoi(std::string(word(rest)).c_str());
      if (name.empty() || size < 24 || !rest.empty()) return fail("expected a name and an instance size");
      if (program.find(name)) return fail("'" + name + "' is already defined");
      auto cls = std::make_unique<ClassInfo>();
      cls->name = name;
      cls->kind = ClassKind::BuiltIn;
      cls->size = size;
      cls->creatable = kind == "class";
      cls->super = kind == "control" ? program.find("RectControl") : nullptr;
      current = cls.get();
      program.byName[foldName(name)] = current;
      program.classes.push_back(std::move(cls));
      continue;
    }
    if (!current) return fail("a member before any class or control");
    const std::string prefix = "!" + current->name + "!";
    if (kind == "property") {
      PropertyInfo p;
      p.name = std::string(word(rest));
      std::string_view type = word(rest), param = word(rest), access = word(rest);
      if (p.name.empty() || !typeNamed(type, program, p.type) || param.empty() || !rest.empty() ||
          !(access.empty() || access == "readonly" || access == "writeonly"))
        return fail("expected 'property Name Type Param [readonly|writeonly]'");
      p.param = std::atoi(std::string(param).c_str());
      p.getter = access == "writeonly" ? "" : "!G" + current->name + "!" + p.name;
      p.setter = access == "readonly" ? "" : "!S" + current->name + "!" + p.name;
      current->properties.push_back(p);
    } else if (kind == "method" || kind == "assignable") {
      auto m = std::make_unique<MethodInfo>();
      std::string reason;
      if (!parseDeclaration(rest, program, *m, reason)) continue;  // the runtime skips it too
      m->owner = current;
      m->routine = "!M" + current->name + "!" + std::string(rest);
      if (kind == "assignable") m->writer = "!W" + current->name + "!" + std::string(rest);
      current->methods.push_back(std::move(m));
    } else if (kind == "implements") {
      std::string_view names = rest;
      while (!trim(names).empty()) {
        size_t comma = names.find(',');
        std::string name(trim(names.substr(0, comma)));
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        ClassInfo* iface = program.find(name);
        if (!iface || iface->kind != ClassKind::Interface) return fail("'" + name + "' is no interface");
        current->interfaces.push_back(iface);
      }
    } else if (kind == "event") {
      MethodInfo m;
      std::string reason;
      if (!parseDeclaration(rest, program, m, reason)) continue;
      current->events.push_back({m.name, m.params, m.result});
    } else {
      return fail("unknown line '" + std::string(kind) + "'");
    }
  }
  return true;
}

void addPlugins(const Project& project, Program& program, Diagnostics& diags) {
  for (const PluginDecl& plugin : project.plugins) {
    if (!velt::pluginNameAllowed(fs::path(plugin.file).filename().string())) {
      diags.error(plugin.pos, "the plug-in library name " + plugin.file + " is not a plain file name");
      continue;
    }
    std::ifstream library(plugin.path, std::ios::binary);
    if (!library) {
      diags.error(plugin.pos, "the plug-in library " + plugin.file + " cannot be found");
      continue;
    }
    std::string bytes((std::istreambuf_iterator<char>(library)), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > (1u << 26)) {
      diags.error(plugin.pos, "the plug-in library " + plugin.file + " is empty or too large");
      continue;
    }
    fs::path description = fs::path(plugin.path).replace_extension(".vpd");
    std::error_code ec;
    fs::path besideVeltc = fs::read_symlink("/proc/self/exe", ec).parent_path() / description.filename();
    if (!fs::exists(description) && !ec && fs::exists(besideVeltc)) description = besideVeltc;
    std::ifstream in(description, std::ios::binary);
    if (!in) {
      diags.error(plugin.pos, "the plug-in library " + plugin.file + " has no description " +
                                  description.filename().string() + " beside it");
      continue;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (!readPluginDescription(text, program, why)) {
      diags.error(plugin.pos, "the description of " + plugin.file + " cannot be read: " + why);
      continue;
    }
    program.plugins.push_back({fs::path(plugin.file).filename().string(), std::move(bytes)});
  }
}

} // namespace velt::lang
