/* note_player.h: the "NotePlayer" control: an invisible control that plays single notes on the
** MIDI channel it took from the shared output when it was made (media/note_channels.h). */
#pragma once
#include <cstdint>

#include "objects/objects.h"
#include "ui/runtime_view.h"

struct NotePlayerObject : velt::ui::RuntimeControl {
  int32_t channel;     // 0 .. 15, meaningful when ownsChannel
  int32_t instrument;  // the Instrument property
  uint8_t ownsChannel;
};
static_assert(sizeof(void*) != 4 || sizeof(NotePlayerObject) == 100, "the instance layout of \"NotePlayer\"");

/* Registers "NotePlayer" (after the window classes). */
void defineNotePlayerClass();

extern "C" {
/* Note on (velocity 0: note off) on the player's channel; nothing for a player without one. */
void VELT_CDECL notePlayerPlayNote(ObjectBase* player, int32_t note, int32_t velocity);
/* Stores a new instrument and sends its program change; nothing when the value is unchanged. */
void VELT_CDECL notePlayerInstrumentSetter(ObjectBase* player, int32_t param, int32_t instrument);
}
