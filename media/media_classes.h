/* media_classes.h: registering the media classes of the class library ("Movie", "Sound",
** "MoviePlayer", "NotePlayer"); after the window classes, whose control classes they extend. */
#pragma once

/* Fills in and registers the media classes, once. */
void CreateMediaClasses();
