/* colours.cpp: colours as the language holds them, 0x00RRGGBB: RGB and its channels, the
** appearance colours of self-drawn controls and the selection colour, the system's colours
** converted to that form. */
#include "objects/globals/globals.h"
#include "platform/system.h"

namespace {
int32_t channel(int32_t value) { return value < 0 ? 0 : value > 255 ? 255 : value; }
int32_t system(velt::SystemColour which) { return int32_t(velt::hostSystemColour(which)); }
} // namespace

extern "C" {

int32_t VELT_CDECL RuntimeRGB(int32_t red, int32_t green, int32_t blue) {
  return channel(red) * 65536 + channel(green) * 256 + channel(blue);
}

/* The colour shifted right by 16 bits, unsigned and unmasked: bits above 23 stay in the result. */
int32_t VELT_CDECL readColorRed(int32_t colour) { return int32_t(uint32_t(colour) >> 16); }
int32_t VELT_CDECL readColorGreen(int32_t colour) { return colour >> 8 & 0xFF; }
int32_t VELT_CDECL readColorBlue(int32_t colour) { return colour & 0xFF; }

int32_t VELT_CDECL getFrameColor() { return 0x000000; }
int32_t VELT_CDECL getFillColor() { return system(velt::SystemColour::kButtonFace); }
int32_t VELT_CDECL getTextColor() { return system(velt::SystemColour::kButtonText); }
int32_t VELT_CDECL getLightTingeColor() { return 0xFFFFFF; }
int32_t VELT_CDECL getDarkTingeColor() { return 0xAAAAAA; }
int32_t VELT_CDECL getLightBevelColor() { return system(velt::SystemColour::kButtonHighlight); }
int32_t VELT_CDECL getDarkBevelColor() { return system(velt::SystemColour::kButtonShadow); }
int32_t VELT_CDECL getHilightColor() { return system(velt::SystemColour::kHighlight); }

} // extern "C"
