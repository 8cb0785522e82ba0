/* note_player.cpp: the "NotePlayer" control (see note_player.h). A player takes its channel when
** it is made and frees it when it goes; the output lives while a player does. */
#include "media/note_player.h"

#include "media/note_channels.h"
#include "objects/classes/class_library.h"

namespace {

ObjectDefinition notePlayerClass;

NotePlayerObject* asNotePlayer(ObjectBase* o) { return static_cast<NotePlayerObject*>(o); }

void VELT_CDECL notePlayerConstructor(ObjectBase* o, ObjectDefinition*) {
  NotePlayerObject* p = asNotePlayer(o);
  p->ownsChannel = velt::media::noteChannelTaken(p->channel);
}

void VELT_CDECL notePlayerDestructor(ObjectBase* o, ObjectDefinition*) {
  NotePlayerObject* p = asNotePlayer(o);
  velt::media::noteChannelFreed(p->channel, p->ownsChannel);
  p->ownsChannel = 0;
}

} // namespace

void defineNotePlayerClass() {
  notePlayerClass.super = getIntrinsicClass("Control");
  notePlayerClass.constructor = notePlayerConstructor;
  notePlayerClass.destructor = notePlayerDestructor;
  DefineLibraryClass(&notePlayerClass, "NotePlayer");
}

extern "C" {

void VELT_CDECL notePlayerPlayNote(ObjectBase* player, int32_t note, int32_t velocity) {
  NotePlayerObject* p = asNotePlayer(player);
  if (p && p->ownsChannel) velt::media::sendNote(p->channel, note, velocity);
}

void VELT_CDECL notePlayerInstrumentSetter(ObjectBase* player, int32_t, int32_t instrument) {
  NotePlayerObject* p = asNotePlayer(player);
  if (!p || p->instrument == instrument) return;
  p->instrument = instrument;
  if (p->ownsChannel) velt::media::sendProgram(p->channel, instrument);
}

} // extern "C"
