/* parser_file_types.cpp: the FileType block, one entry of the application's file-type table:
**   FileType Wave
**     Name = "WAVE"            the name filters and drop lists use (the block's name when left out)
**     MacCreator = "????"      four-character codes, at most four bytes each
**     MacType = "WAVE"
**     Extensions = ".wav;.wave"
**   End FileType
** Every line is a property and a string; a property given twice keeps the later value. */
#include "compiler/front/parser_impl.h"

#include "library/strings/upper_map.h"

namespace velt::lang::parsing {

void Parser::parseFileType() {
  FileTypeDecl decl;
  decl.pos = take().pos;
  guarded([&] {
    decl.name = expectName("expected a name after 'FileType'");
    endOfLine();
  });
  consumeLine();
  std::string unclosed = "'FileType " + decl.name + "' has no End FileType";
  for (;;) {
    if (!nextLine()) {
      diags_.error(decl.pos, unclosed);
      break;
    }
    if (isEndOf("FileType")) {
      closeLine(2);
      break;
    }
    if (lineKind() == LineKind::UnitStart) {
      diags_.error(decl.pos, unclosed);
      break;
    }
    guarded([&] { fileTypeLine(decl); });
    consumeLine();
  }
  project_.fileTypes.push_back(std::move(decl));
}

void Parser::fileTypeLine(FileTypeDecl& decl) {
  struct Property {
    std::string_view key;
    std::string FileTypeDecl::*field;
    size_t limit;
  };
  static const Property properties[] = {{"Name", &FileTypeDecl::name, 255},
                                        {"MacCreator", &FileTypeDecl::macCreator, 4},
                                        {"MacType", &FileTypeDecl::macType, 4},
                                        {"Extensions", &FileTypeDecl::extensions, 255}};
  Pos at = peek().pos;
  std::string key = expectName("expected a file type property: Name, MacCreator, MacType or Extensions");
  const Property* property = nullptr;
  for (const Property& p : properties)
    if (namesEqual(p.key, key)) property = &p;
  if (!property) fail(at, "'" + key + "' is not a file type property: Name, MacCreator, MacType or Extensions");
  expectSym("=", "expected '=' after '" + key + "'");
  Pos valueAt = peek().pos;
  std::string value = expectString("expected a string after '='");
  endOfLine();
  if (value.size() > property->limit)
    fail(valueAt, std::string(property->key) + " has at most " + std::to_string(property->limit) + " characters");
  decl.*property->field = std::move(value);
}

} // namespace velt::lang::parsing
