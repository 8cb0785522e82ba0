/* movie_object.cpp: the "Movie" class (see movie_object.h): opening from a URL, obtaining a stored
** movie from the application's file resources, and the size properties. A stored movie's resource
** holds a big-endian offset in the same file, where the movie data starts. */
#include "media/movie_object.h"

#include <cstring>

#include "media/media_hooks.h"
#include "media/quicktime.h"
#include "objects/classes/class_library.h"

using namespace velt::qtml;

ObjectDefinition movieClass;

namespace velt::media {
bool (*gFindQTFileResource)(int32_t index, int16_t* fileRef, uint32_t* offset) = nullptr;
}

namespace {

MovieObject* asMovie(ObjectBase* o) { return static_cast<MovieObject*>(o); }

// Works in two steps: the resource yields four bytes, and these give the place in the same file
// from which the toolkit builds the movie. A failure at either step gives null.
Movie storedMovie(int32_t index) {
  int16_t fileRef = 0;
  uint32_t at = 0;
  if (!velt::media::gFindQTFileResource || !velt::media::gFindQTFileResource(index, &fileRef, &at)) return nullptr;
  uint8_t word[4];
  int32_t count = 4;
  if (SetFPos(fileRef, kFromStart, int32_t(at)) != kNoErr || FSRead(fileRef, &count, word) != kNoErr) return nullptr;
  // The bytes 00 01 20 00 give 0x00012000, which is 73728. Widening to unsigned first keeps a high
  // top byte from being shifted into a sign bit.
  int32_t offset = int32_t(uint32_t(word[0]) << 24 | uint32_t(word[1]) << 16 | uint32_t(word[2]) << 8 | word[3]);
  Movie movie = nullptr;
  if (NewMovieFromDataFork(&movie, fileRef, offset, kNewMovieActive, nullptr) != kNoErr) return nullptr;
  return movie;
}

/* The movie's box, under its own matrix or (base) under the identity matrix; 0 x 0 without one. */
Rect boxOf(ObjectBase* object, bool base) {
  Rect box{};
  bool owned = false;
  Movie movie = object ? GetMovieObjectMovie(object, &owned) : nullptr;
  if (!movie) return box;
  // The box is measured under the movie's current matrix, so that matrix is swapped out for the
  // measurement and put back afterwards. Without the restore, reading a base size would change how
  // a held movie is displayed.
  if (base) {
    MatrixRecord saved, identity;
    GetMovieMatrix(movie, &saved);
    SetIdentityMatrix(&identity);
    SetMovieMatrix(movie, &identity);
    GetMovieBox(movie, &box);
    SetMovieMatrix(movie, &saved);
  } else {
    GetMovieBox(movie, &box);
  }
  // A stored movie is made for this one measurement, so each size read opens it anew and must
  // dispose of it here.
  if (owned) DisposeMovie(movie);
  return box;
}

int32_t extent(const Rect& r, bool width) { return width ? r.right - r.left : r.bottom - r.top; }

void VELT_CDECL movieDestructor(ObjectBase* object, ObjectDefinition*) {
  MovieObject* m = asMovie(object);
  if (m->movie) DisposeMovie(m->movie);
  m->movie = nullptr;
}

} // namespace

void defineMovieClass() {
  movieClass.destructor = movieDestructor;
  DefineLibraryClass(&movieClass, "Movie");
}

ObjectBase* NewMovieObject(Movie movie, int32_t resId) {
  MovieObject* m = asMovie(CreateInstance(&movieClass));
  m->movie = movie;
  m->resId = resId;
  return m;
}

// object must not be null; boxOf and AddMovie check before calling. A movie made from the resource
// is not kept in the object, so two calls make two movies, each to be disposed of by its caller.
Movie GetMovieObjectMovie(ObjectBase* object, bool* owned) {
  MovieObject* m = asMovie(object);
  *owned = false;
  if (m->movie) return m->movie;
  if (m->resId <= 0) return nullptr;
  Movie movie = storedMovie(m->resId);
  *owned = movie != nullptr;
  return movie;
}

ObjectBase* OpenMovieFromPath(const std::string& path) {
  FSSpec fileSpec{};
  int16_t fileRef = 0;
  if (FSMakeFSSpec(0, 0, path.c_str(), &fileSpec) != kNoErr || OpenMovieFile(&fileSpec, &fileRef, 1) != kNoErr)
    return nullptr;
  Movie movie = nullptr;
  int16_t resId = 0;
  OSErr err = NewMovieFromFile(&movie, fileRef, &resId, nullptr, kNewMovieActive, nullptr);
  // Closed whether or not a movie was made, before the result is judged, so neither outcome leaves
  // the file open.
  CloseMovieFile(fileRef);
  return err == kNoErr && movie ? NewMovieObject(movie, resId) : nullptr;
}

extern "C" {

ObjectBase* VELT_CDECL openURLMovie(stringStorage* url) {
  if (!IsQuicktimeLoaded()) return nullptr;
  uint32_t length = velt::stringLength(url);
  // The data reference is the URL as a zero-terminated string, hence one byte more than its
  // length: 20 characters need 21 bytes.
  Handle h = NewHandle(int32_t(length + 1));
  if (!h) return nullptr;
  std::memcpy(*h, velt::stringText(url), length);
  (*h)[length] = 0;
  Movie movie = nullptr;
  int16_t id = 0;
  OSErr err = NewMovieFromDataRef(&movie, 7, &id, h, kUrlDataRef);
  // The handle is only needed for the call above, so it is released on success and failure alike.
  DisposeHandle(h);
  // Resource 0 means there is no stored movie to fall back on.
  return err == kNoErr && movie ? NewMovieObject(movie, 0) : nullptr;
}

int32_t VELT_CDECL movieWidthGetter(ObjectBase* movie, int32_t) { return extent(boxOf(movie, false), true); }
int32_t VELT_CDECL movieHeightGetter(ObjectBase* movie, int32_t) { return extent(boxOf(movie, false), false); }
int32_t VELT_CDECL movieBaseWidthGetter(ObjectBase* movie, int32_t) { return extent(boxOf(movie, true), true); }
int32_t VELT_CDECL movieBaseHeightGetter(ObjectBase* movie, int32_t) { return extent(boxOf(movie, true), false); }

int32_t VELT_CDECL movieHandleGetter(ObjectBase* movie, int32_t) {
  // Reports only a movie the object already holds. A stored movie reads 0, since one made here
  // would have no owner to dispose of it.
  return movie ? int32_t(uintptr_t(asMovie(movie)->movie)) : 0;
}

} // extern "C"
