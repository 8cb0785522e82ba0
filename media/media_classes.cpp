/* media_classes.cpp: registering the media classes, each defined in its own file. */
#include "media/media_classes.h"

#include "ui/runtime_view.h"

void defineMovieClass();
void defineSoundClass();
void defineMoviePlayerClass();
void defineMoviePlayerActionClass();
void defineNotePlayerClass();

void CreateMediaClasses() {
  static bool created = false;
  if (created) return;
  created = true;
  velt::ui::CreateWindowClasses();  // the players extend its control classes
  defineMovieClass();
  defineSoundClass();
  defineMoviePlayerClass();
  defineMoviePlayerActionClass();
  defineNotePlayerClass();
}
