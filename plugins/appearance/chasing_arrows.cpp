/* chasing_arrows.cpp: ChasingArrows, a 16 x 16 busy indicator at the control's top-left corner:
** two arrows chasing each other round a circle, one of eight phases; every idle call while the
** control is visible advances the phase and draws it at once. */
#include <windows.h>

#include "plugins/appearance/controls.h"
#include "plugins/appearance/services.h"

namespace {

using namespace appearance;

struct Figure {
  POINT head[3];
  POINT line[7];
  int32_t lineCount;
};

/* Points relative to the top-left corner; each figure is drawn again turned by half a turn. */
constexpr Figure kPhases[8] = {
    {{{11, 7}, {14, 9}, {15, 7}}, {{5, 3}, {6, 2}, {9, 2}, {11, 3}, {13, 6}, {13, 9}}, 6},
    {{{11, 8}, {12, 11}, {14, 9}}, {{7, 2}, {9, 2}, {11, 3}, {13, 6}, {12, 11}}, 5},
    {{{11, 10}, {10, 12}, {13, 12}}, {{9, 2}, {11, 3}, {13, 6}, {12, 11}, {10, 12}}, 5},
    {{{9, 11}, {8, 13}, {11, 14}}, {{11, 3}, {13, 6}, {12, 11}, {10, 12}, {8, 13}}, 5},
    {{{8, 11}, {6, 13}, {8, 15}}, {{12, 5}, {13, 6}, {12, 11}, {10, 12}, {8, 13}, {6, 13}}, 6},
    {{{6, 14}, {4, 12}, {7, 11}}, {{13, 7}, {12, 11}, {10, 12}, {8, 13}, {6, 13}, {4, 12}}, 6},
    {{{3, 13}, {3, 10}, {5, 11}}, {{12, 11}, {10, 12}, {8, 13}, {6, 13}, {4, 12}, {3, 10}}, 6},
    {{{1, 11}, {2, 8}, {4, 9}}, {{12, 11}, {10, 12}, {8, 13}, {6, 13}, {4, 12}, {3, 10}, {2, 8}}, 7},
};

int32_t& phaseOf(void* control) { return field<int32_t>(control, 0); }

/* One figure at (L, T); turned, each point (x, y) becomes (15 - x, 15 - y). */
void drawFigure(HDC dc, const Figure& f, int32_t L, int32_t T, bool turned) {
  auto at = [&](POINT p) { return turned ? POINT{L + 15 - p.x, T + 15 - p.y} : POINT{L + p.x, T + p.y}; };
  triangle(dc, RGB(0, 0, 0), at(f.head[0]), at(f.head[1]), at(f.head[2]));
  POINT line[7];
  for (int32_t i = 0; i < f.lineCount; ++i) line[i] = at(f.line[i]);
  Polyline(dc, line, f.lineCount);
}

void draw(HDC dc, void* control) {
  RECT b = controlBounds(control);
  fill(dc, RECT{b.left, b.top, b.left + 16, b.top + 16}, specialBackground(control));
  const Figure& f = kPhases[phaseOf(control) & 7];
  drawFigure(dc, f, b.left, b.top, false);
  drawFigure(dc, f, b.left, b.top, true);
}

void redraw(void* control, void* graphics) {
  drawWith(control, graphics, [&](HDC dc) { draw(dc, control); });
}

void idle(void* control) {
  if (!controlVisible(control)) return;
  phaseOf(control) = (phaseOf(control) + 1) % 8;
  redraw(control, nullptr);
}

void close(void*) {}

} // namespace

VELTcontrolBehaviour gChasingArrowsBehaviour = {nullptr, nullptr, redraw, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, close,  idle,    redraw,  nullptr, nullptr, nullptr};
