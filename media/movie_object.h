/* movie_object.h: the "Movie" class: a movie of the toolkit, opened from a file or a URL, or one
** stored with the application and obtained only when needed. Its sizes read 0 whenever no movie
** can be obtained (the toolkit missing, or the stored movie absent). */
#pragma once
#include <cstdint>
#include <string>

#include "library/strings/string_storage.h"
#include "media/engine/engine_api.h"
#include "objects/objects.h"

struct MovieObject : ObjectBase {
  int32_t resId;               // a stored movie's file resource, used only while no movie is open
  velt::media::Movie movie;    // owned; null until opened
  void* reference;             // not used on this system
  int32_t reserved;
};
static_assert(sizeof(void*) != 4 || sizeof(MovieObject) == 40, "the instance layout of \"Movie\"");

extern ObjectDefinition movieClass;

/* A new "Movie" holding movie (owned from now on) or, with movie null, stored movie resId. */
ObjectBase* NewMovieObject(velt::media::Movie movie, int32_t resId);

/* The toolkit's movie to work with: the one the object holds (owned false), or one made now from
** its stored movie (owned true: the caller disposes of it); null when there is none. */
velt::media::Movie GetMovieObjectMovie(ObjectBase* movie, bool* owned);

/* A movie of the file at path (an absolute path), as a folder item opens one; nil without the
** toolkit or when the file is no movie it can read. */
ObjectBase* OpenMovieFromPath(const std::string& path);

extern "C" {
/* A movie from the local file a URL names; nil without the toolkit or when it cannot be opened. */
ObjectBase* VELT_CDECL openURLMovie(stringStorage* url);
int32_t VELT_CDECL movieWidthGetter(ObjectBase* movie, int32_t param);
int32_t VELT_CDECL movieHeightGetter(ObjectBase* movie, int32_t param);
int32_t VELT_CDECL movieBaseWidthGetter(ObjectBase* movie, int32_t param);
int32_t VELT_CDECL movieBaseHeightGetter(ObjectBase* movie, int32_t param);
int32_t VELT_CDECL movieHandleGetter(ObjectBase* movie, int32_t param);
}
