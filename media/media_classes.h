/* media_classes.h: registering the media classes of the class library ("Movie", "Sound"). */
#pragma once

/* Fills in and registers the media classes, once. */
void CreateMediaClasses();
