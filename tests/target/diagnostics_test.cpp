// The live-object report: heap bytes in use, the number of live instances, then one line per
// instance, newest first, named by the first named class of its chain.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "library/allocator.h"
#include "library/strings/strings.h"
#include "objects/objects.h"

extern "C" void debugDumpObjects(stringStorage* path);

namespace {

std::string readAll(const char* path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

} // namespace

TEST(DebugDumpObjects, ReportsHeapAndLiveInstancesNewestFirst) {
  CreateApplicationClass();
  ObjectDefinition* anonymous = newObjectDefinition();  // no name: the super class's name shows
  anonymous->super = &nilObjectExceptionClass;
  ObjectBase* older = CreateInstance(&endExceptionClass);
  ObjectBase* newer = CreateInstance(anonymous);

  velt::string path("objects.txt");
  stringStorage* storage = path.ExtractStringStorage();
  int32_t liveBefore = gActiveObjectCount;
  long long heap = velt::allocatorUsage().bytes;
  debugDumpObjects(storage);
  std::string report = readAll("objects.txt");

  std::ostringstream want;
  want << heap << " used in heap1\r\n" << liveBefore << " objects\r\n";
  EXPECT_EQ(report.substr(0, want.str().size()), want.str());
  size_t first = report.find("NilObjectException\r\n"), second = report.find("EndException\r\n");
  ASSERT_NE(first, std::string::npos) << report;
  ASSERT_NE(second, std::string::npos) << report;
  EXPECT_LT(first, second);

  RuntimeUnlockObject(newer);
  RuntimeUnlockObject(older);
  storage->RemoveReference();
  EXPECT_EQ(gActiveObjectCount, liveBefore - 2);
}
