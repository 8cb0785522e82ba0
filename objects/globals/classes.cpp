/* classes.cpp: the descriptors of the classes in globals.h, filled from the class library and
** registered once. */
#include "objects/classes/class_library.h"
#include "objects/globals/globals.h"

// Holds the descriptors that the rest of the program passes by address to CreateInstance; one
// function fills each by its library name, then runs the memory block and thread definitions.
ObjectDefinition systemClass, resourceForkClass, screenClass, mouseCursorClass, keyboardClass, threadClass,
    semaphoreClass, criticalSectionClass, memoryBlockClass, textEncodingClass, textConverterClass;

void defineMemoryBlockClass();
void defineThreadClasses();

void CreateGlobalClasses() {
  static bool created = false;
  if (created) return;
  // Set before the work starts, so even a call made during it returns at once.
  created = true;
  const std::pair<ObjectDefinition*, const char*> classes[] = {
      {&systemClass, "SystemClass"},       {&resourceForkClass, "ResourceFork"},
      {&screenClass, "Screen"},            {&mouseCursorClass, "MouseCursor"},
      {&threadClass, "Thread"},            {&memoryBlockClass, "MemoryBlock"},
      {&semaphoreClass, "Semaphore"},      {&criticalSectionClass, "CriticalSection"},
      {&textEncodingClass, "TextEncoding"}, {&textConverterClass, "TextConverter"},
      {&keyboardClass, "Sys$Keyboard"},
  };
  for (auto [cls, name] : classes) DefineLibraryClass(cls, name);
  // Sets the destructor that frees a block's owned data; it follows the loop so that filling the
  // descriptor cannot overwrite it.
  defineMemoryBlockClass();
  defineThreadClasses();
}
