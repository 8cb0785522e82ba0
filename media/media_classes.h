/* media_classes.h: registering the media classes of the class library ("Movie", "Sound",
** "MoviePlayer", "NotePlayer"); the players extend the window layer's control classes. */
#pragma once

/* Fills in and registers the media classes (and the window classes first), once. */
void CreateMediaClasses();
