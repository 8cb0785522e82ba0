/* file_classes.h: the built-in classes of files and data exchange, made at start-up. */
#pragma once

/* Fills in and registers "FolderItem", the stream classes, "Clipboard" and "DragItem", once. */
void CreateFileClasses();
